/*
 * Runs the account picker. BuildPrefixCondition turns a comma-separated list of code prefixes into
 * LIKE terms with named parameters, and PilihAkunSql splices that text into the account query at
 * %pfx%. TFPilihAKun::load opens the query on a DataSet shown in a grid. PilihAkun clears the
 * caller's record and tells the user when no account matches; otherwise it runs the dialog and
 * copies the current row into the record only when accepted. Enter or a double-click on the grid
 * accept the same way as OK.
 */
#include "core/dialogs/u_pilih_akun.h"

#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/messages.h"
#include "core/records/akun.h"
#include "core/records/list_utils.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "core/ui_helpers.h"
#include "platform/data/data_set.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

namespace {

// Lists only active accounts at TAkun::LeafLevel, ordered by code; %pfx% becomes a prefix filter
// ending in "and", or nothing.
const QString AccountSql =
    QStringLiteral("select a.id, a.kode, format_akun(a.kode) as vkode, a.rekening, a.tipe from sys_akun a "
                   "where %pfx% a.active = 'Y' and a.`level` = %1 order by a.kode asc")
        .arg(TAkun::LeafLevel);

QString TipeText(const QString &tipe)
{
    // "D" and "K" get their words; any other code, empty included, is shown as stored.
    if (tipe == QLatin1String("D"))
        return QStringLiteral("Debet");
    if (tipe == QLatin1String("K"))
        return QStringLiteral("Kredit");
    return tipe;
}

}  // namespace

PrefixCondition BuildPrefixCondition(const QString &prefixes)
{
    PrefixCondition condition;
    QStringList terms;
    // "111,112" gives pfx0 = "111%" and pfx1 = "112%" with the text "( (a.kode like :pfx0) or
    // (a.kode like :pfx1)) and ". A trailing % is dropped and added back. Empty pieces are
    // skipped, and names number the kept values, so there are no gaps.
    for (QString prefix : SplitStrChar(prefixes.trimmed(), QLatin1Char(','))) {
        prefix = prefix.trimmed();
        if (prefix.endsWith(QLatin1Char('%')))
            prefix.chop(1);
        if (prefix.isEmpty())
            continue;
        const QString name = QStringLiteral("pfx%1").arg(condition.values.size());
        terms.append(QStringLiteral(" (a.kode like :%1)").arg(name));
        condition.values.append({name, prefix + QLatin1Char('%')});
    }
    // With no usable prefix the text stays empty and the query lists every leaf account.
    if (!terms.isEmpty())
        condition.text = QStringLiteral("(") + terms.join(QStringLiteral(" or")) + QStringLiteral(") and ");
    return condition;
}

QString PilihAkunSql(const QString &condition)
{
    // %pfx% is matched case-insensitively; the condition carries only parameter names, never the
    // prefix values themselves.
    return ReplaceText(AccountSql, QStringLiteral("%pfx%"), condition, ReplaceFlag::IgnoreCase);
}

TFPilihAKun::TFPilihAKun(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FPilihAKun"));
    setWindowTitle(QStringLiteral("Pilih Rekening"));
    resize(560, 400);

    m_accounts = new DataSet(this);
    m_grid = new TDBGridEh(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->addColumn({.field = QStringLiteral("vkode"), .title = QStringLiteral("Kode"), .width = 90});
    m_grid->addColumn({.field = QStringLiteral("rekening"), .title = QStringLiteral("Rekening"), .width = 280});
    m_grid->addColumn({.field = QStringLiteral("tipe"),
                       .title = QStringLiteral("Tipe Saldo Normal"),
                       .width = 125,  // the title whole
                       .cellText = [](const DataSet &dataSet, int row) {
                           // The field index is looked up by name for every cell drawn.
                           return TipeText(dataSet.valueAt(row, dataSet.fieldIndex(QStringLiteral("tipe"))).toString());
                       }});
    m_grid->setDataSet(m_accounts);
    m_grid->view()->installEventFilter(this);
    connect(m_grid->view(), &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            okClicked();
    });

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("btnOK"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Batal"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnBatal"));
    connect(m_okButton, &QPushButton::clicked, this, &TFPilihAKun::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &TFPilihAKun::cancelClicked);

    layOut({m_grid}, {}, {m_okButton, m_cancelButton});
}

bool TFPilihAKun::load(const QString &prefixes)
{
    const PrefixCondition condition = BuildPrefixCondition(prefixes);
    m_accounts->setQuery(RequireKoneksi(), PilihAkunSql(condition.text));
    condition.bindTo(*m_accounts);
    m_accounts->open();
    // Making the first row current lets OK pick it without the user moving.
    m_accounts->first();
    return !m_accounts->isEmpty();
}

TAkun TFPilihAKun::chosenAccount() const
{
    TAkun akun;
    // Without an open set or a current row the record stays default, which PilihAkun's caller sees
    // as no pick.
    if (!m_accounts->isActive() || m_accounts->currentRow() < 0)
        return akun;
    akun.id = m_accounts->value(QStringLiteral("id")).toLongLong();
    // Each text is cut to its record field size.
    akun.kode = CutText(m_accounts->value(QStringLiteral("kode")).toString(), TAkun::KodeSize);
    akun.vkode = CutText(m_accounts->value(QStringLiteral("vkode")).toString(), TAkun::VkodeSize);
    akun.rekening = CutText(m_accounts->value(QStringLiteral("rekening")).toString(), TAkun::RekeningSize);
    const QString tipe = m_accounts->value(QStringLiteral("tipe")).toString();
    // An empty type becomes a space.
    akun.tipe = tipe.isEmpty() ? QChar(u' ') : tipe.at(0);
    return akun;
}

bool TFPilihAKun::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->view() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the grid accepts and is consumed, so it never reaches the grid as well.
        if (IsEnterKey(key)) {
            okClicked();
            return true;
        }
    }
    return TagDialog::eventFilter(watched, event);
}

void PilihAkun(const QString &prefixes, TAkun &akun, QWidget *parent)
{
    ClearAkun(akun);
    TFPilihAKun dialog(parent);
    // load returns false only when the query found no rows; the caller's record then stays
    // cleared.
    if (!dialog.load(prefixes)) {
        ShowInformasi(QStringLiteral("Belum ada rekening. Silahkan atur rekening dulu."));
        return;
    }
    if (ExecModal(dialog) == TagAccepted)
        akun = dialog.chosenAccount();
}
