/*
 * Shows the "Default Jatuh Tempo" dialog with two day spin boxes, filled from the stored options
 * through DueDays, and writes both values back once ShowDefaultJatuhTempo sees the dialog
 * accepted. The dialog itself writes nothing; only an accepted result reaches SetOption, so
 * "Batal" leaves both options as stored.
 */
#include "admin/u_set_default_jatuh_tempo.h"

#include "core/records/options.h"
#include "core/records/text_utils.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

constexpr int MinDays = 1;
constexpr int MaxDays = 30;
constexpr int DefaultDays = 3;
const QString PembelianOption = QStringLiteral("default_due_date_b");
const QString PenjualanOption = QStringLiteral("default_due_date_j");

QSpinBox *daysEdit(QWidget *parent, const char *name)
{
    auto *edit = new QSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The range repeats the bounds DueDays clamps to, so any value read from the options fits the
    // edit unchanged.
    edit->setRange(MinDays, MaxDays);
    edit->setMaximumWidth(80);
    return edit;
}

}  // namespace

int DueDays(const QString &optionText)
{
    // StrToIntDefault gives 3 for text that is not a number, such as an empty option; qBound then
    // clamps, so "45" becomes 30, "0" becomes 1 and "7" stays 7.
    return qBound(MinDays, StrToIntDefault(optionText, DefaultDays), MaxDays);
}

TFDefaultJatuhTempo::TFDefaultJatuhTempo(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FDefaultJatuhTempo"));
    setWindowTitle(QStringLiteral("Default Jatuh Tempo"));

    auto *fields = new QWidget(this);
    auto *prompt = new QLabel(QStringLiteral("Berapa hari default jatuh tempo sejak transaksi?"), fields);
    m_pembelian = daysEdit(fields, "ePembelian");
    m_penjualan = daysEdit(fields, "ePenjualan");
    auto *form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(prompt);
    auto *pembelianLabel = new QLabel(QStringLiteral("Pembelian"), fields);
    pembelianLabel->setBuddy(m_pembelian);
    form->addRow(pembelianLabel, m_pembelian);
    auto *penjualanLabel = new QLabel(QStringLiteral("Penjualan"), fields);
    penjualanLabel->setBuddy(m_penjualan);
    form->addRow(penjualanLabel, m_penjualan);

    m_saveButton = new QPushButton(QStringLiteral("Save"), this);
    m_saveButton->setObjectName(QStringLiteral("btnSave"));
    m_saveButton->setDefault(true);
    m_batalButton = new QPushButton(QStringLiteral("Batal"), this);
    m_batalButton->setObjectName(QStringLiteral("btnBatal"));
    // No check runs before accepting, because the spin box range already keeps both values within
    // 1-30.
    connect(m_saveButton, &QPushButton::clicked, this, [this] { done(TagAccepted); });
    connect(m_batalButton, &QPushButton::clicked, this, &TFDefaultJatuhTempo::cancelClicked);

    layOut({fields}, {}, {m_saveButton, m_batalButton});
    m_pembelian->setValue(DueDays(GetOption(PembelianOption, false)));
    m_penjualan->setValue(DueDays(GetOption(PenjualanOption, false)));
}

void ShowDefaultJatuhTempo(QWidget *parent)
{
    TFDefaultJatuhTempo dialog(parent);
    if (ExecModal(dialog) != TagAccepted)
        return;
    // Both options are written on every accept, changed or not; QString::number gives plain digits
    // such as "14", which DueDays reads back.
    SetOption(PembelianOption, QString::number(dialog.pembelianEdit()->value()), false);
    SetOption(PenjualanOption, QString::number(dialog.penjualanEdit()->value()), false);
}
