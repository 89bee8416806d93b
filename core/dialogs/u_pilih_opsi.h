#pragma once
// TFPilihOpsi: one of a few options in a list. "OK", Enter or a double click on an
// option accepts; "Batal" or Escape cancels.

#include "platform/widgets/modal_dialog.h"

#include <QStringList>

class QListWidget;
class QPushButton;

class TFPilihOpsi : public TagDialog
{
    Q_OBJECT
public:
    explicit TFPilihOpsi(QWidget *parent = nullptr);

    // The default is selected only when it is an index of the list.
    void prepare(const QString &caption, const QStringList &options, int defaultIndex);
    int selectedIndex() const;  // -1 when nothing is selected

    void okClicked() { done(TagAccepted); }

private:
    QListWidget *m_list = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_batalButton = nullptr;
};

// The index of the option chosen; -1 when cancelled or nothing was selected.
int PilihOpsi(const QString &caption, const QStringList &options, int defaultIndex, QWidget *parent = nullptr);
