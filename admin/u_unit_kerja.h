#pragma once
// TFUnitKerja, "Data Unit Kerja": the list of the work units, for the administrator.
//
// The list is empty until "Refresh" (F5) reads it; a letter or digit typed in it opens
// its search panel. "Add" (Insert) shows the panel "Setup Unit Kerja" with empty rows
// (a pending entry is dropped); its close button drops the entry and hides the panel.
// Units are set up with the database: nothing typed into the panel is stored, and the
// window offers no save, edit or delete. "Close" (Ctrl+F4) closes the window.

#include "core/forms/list_window.h"

#include <QImage>

class QLabel;
class QLineEdit;

class TFUnitKerja : public ListWindow
{
    Q_OBJECT
public:
    explicit TFUnitKerja(QWidget *parent = nullptr);

    void addClicked();
    void closePanelClicked();
    void logoClicked();  // the panel's logo in the picture dialog

    QImage panelLogo() const { return m_panelLogo; }

protected:
    SqlCondition listQuery() const override;

private:
    QWidget *buildPanel();
    void clearPanel();
    void showPanelLogo();

    QWidget *m_panel = nullptr;
    QList<QLineEdit *> m_panelEdits;
    QLabel *m_panelLogoView = nullptr;
    QImage m_panelLogo;
};

// Opens the window as a child of the main window, maximised.
TFUnitKerja *OpenUnitKerja();
