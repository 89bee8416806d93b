#pragma once
// TFInputDate: one date ("dd/MM/yyyy") with the buttons "Save" (default) and "Batal"
// (and Escape).

#include "platform/widgets/modal_dialog.h"

#include <QDate>

class QDateEdit;
class QPushButton;

class TFInputDate : public TagDialog
{
    Q_OBJECT
public:
    explicit TFInputDate(QWidget *parent = nullptr);

    void prepare(const QDate &date, const QString &caption);
    QDate date() const;

    void saveClicked() { done(TagAccepted); }

private:
    QDateEdit *m_date = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_batalButton = nullptr;
};

// True when "Save" closed it, with the date chosen; otherwise false and the date as it was.
bool InputDate(QDate &date, const QString &caption, QWidget *parent = nullptr);
