/*
 * Builds the single-date dialog and InputDate, which loads it with the caller's date and caption
 * and runs it through ExecModal. InputDate copies the edited date back only when the result is
 * TagAccepted, which saveClicked sets. Batal, Escape and closing the window leave the caller's
 * date untouched.
 */
#include "core/dialogs/u_input_date.h"

#include "platform/widgets/date_edit.h"

#include <QDateEdit>
#include <QPushButton>

TFInputDate::TFInputDate(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FInputDate"));
    m_date = new DateEdit(this);
    m_date->setObjectName(QStringLiteral("date"));
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_date->setCalendarPopup(true);
    m_saveButton = new QPushButton(QStringLiteral("Save"), this);
    m_saveButton->setObjectName(QStringLiteral("btnSave"));
    // As the default button, Save takes Enter from the date field.
    m_saveButton->setDefault(true);
    m_batalButton = new QPushButton(QStringLiteral("Batal"), this);
    m_batalButton->setObjectName(QStringLiteral("btnBatal"));
    connect(m_saveButton, &QPushButton::clicked, this, &TFInputDate::saveClicked);
    connect(m_batalButton, &QPushButton::clicked, this, &TFInputDate::cancelClicked);

    layOut({m_date}, {}, {m_saveButton, m_batalButton});
}

void TFInputDate::prepare(const QDate &date, const QString &caption)
{
    setWindowTitle(caption);
    m_date->setAccessibleName(caption);  // the only field: the caption of the dialog names it
    m_date->setDate(date);
    m_date->setFocus();
}

QDate TFInputDate::date() const
{
    return m_date->date();
}

bool InputDate(QDate &date, const QString &caption, QWidget *parent)
{
    TFInputDate dialog(parent);
    dialog.prepare(date, caption);
    // ExecModal presets TagClosed, so closing the window by its frame counts as not accepted, the
    // same as Batal.
    if (ExecModal(dialog) != TagAccepted)
        return false;
    date = dialog.date();
    return true;
}
