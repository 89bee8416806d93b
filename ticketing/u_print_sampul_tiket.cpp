/*
 * Builds the dialog of the envelope texts: three labelled line edits in a form, and "Print" and
 * "Batal" buttons under them. ShowPrintSampulTiket fills the edits from the caller's strings, runs
 * the dialog modally and copies the texts back only when it ended accepted. Enter is handled
 * through MoveOnWithEnter before the dialog's own key handling.
 */
#include "ticketing/u_print_sampul_tiket.h"
#include "core/ui_helpers.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFPrintSampulTiket::TFPrintSampulTiket(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FPrintSampulTiket"));
    setWindowTitle(QStringLiteral("Print Sampul Tiket"));

    auto *fields = new QWidget(this);
    m_eRoute = new QLineEdit(fields);
    m_eRoute->setObjectName(QStringLiteral("eRoute"));
    m_eRoute->setMinimumWidth(360);
    m_eFlightNo = new QLineEdit(fields);
    m_eFlightNo->setObjectName(QStringLiteral("eFlightNo"));
    m_eCheckin = new QLineEdit(fields);
    m_eCheckin->setObjectName(QStringLiteral("eCheckin"));
    // The check-in box gets a bold font at twice its point size, so 9 pt becomes 18 pt.
    QFont large = m_eCheckin->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 2);
    m_eCheckin->setFont(large);

    auto *form = new QFormLayout(fields);
    // Each label is the buddy of its edit, so its "&" mnemonic (Alt+R, Alt+F, Alt+C) moves focus
    // into that box.
    auto addRow = [&](const QString &caption, QLineEdit *edit) {
        auto *label = new QLabel(caption, fields);
        label->setBuddy(edit);
        form->addRow(label, edit);
    };
    addRow(QStringLiteral("&Route/Date/Time"), m_eRoute);
    addRow(QStringLiteral("&Flight No."), m_eFlightNo);
    addRow(QStringLiteral("&Check In Time "), m_eCheckin);

    m_printButton = new QPushButton(QStringLiteral("Print"), this);
    m_printButton->setObjectName(QStringLiteral("btnPrint"));
    m_batalButton = new QPushButton(QStringLiteral("Batal"), this);
    m_batalButton->setObjectName(QStringLiteral("btnBatal"));
    connect(m_printButton, &QPushButton::clicked, this, &TFPrintSampulTiket::printClicked);
    connect(m_batalButton, &QPushButton::clicked, this, &TFPrintSampulTiket::cancelClicked);
    layOut({fields}, {}, {m_printButton, m_batalButton});
    m_eRoute->setFocus();
}

void TFPrintSampulTiket::keyPressEvent(QKeyEvent *event)
{
    // Only a key that MoveOnWithEnter did not take reaches the dialog's own handling, which is
    // where Esc cancels.
    if (!MoveOnWithEnter(this, event))
        TagDialog::keyPressEvent(event);
}

bool ShowPrintSampulTiket(QString &routeDateTime, QString &flightNo, QString &checkin, QWidget *parent)
{
    TFPrintSampulTiket dialog(parent);
    dialog.eRoute()->setText(routeDateTime);
    dialog.eFlightNo()->setText(flightNo);
    dialog.eCheckin()->setText(checkin);
    // Any end other than TagAccepted, such as "Batal" or Esc, returns here and leaves the three
    // strings untouched.
    if (ExecModal(dialog) != TagAccepted)
        return false;
    routeDateTime = dialog.eRoute()->text();
    flightNo = dialog.eFlightNo()->text();
    checkin = dialog.eCheckin()->text();
    return true;
}
