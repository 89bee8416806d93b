#include "core/dialogs/u_input_date.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFInputDate::TFInputDate(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FInputDate"));
    m_date = new QDateEdit(this);
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_date->setCalendarPopup(true);
    m_saveButton = new QPushButton(QStringLiteral("Save"), this);
    m_saveButton->setDefault(true);
    m_batalButton = new QPushButton(QStringLiteral("Batal"), this);
    connect(m_saveButton, &QPushButton::clicked, this, &TFInputDate::saveClicked);
    connect(m_batalButton, &QPushButton::clicked, this, &TFInputDate::cancelClicked);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_batalButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_date);
    layout->addLayout(buttons);
}

void TFInputDate::prepare(const QDate &date, const QString &caption)
{
    setWindowTitle(caption);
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
    if (ExecModal(dialog) != TagAccepted)
        return false;
    date = dialog.date();
    return true;
}
