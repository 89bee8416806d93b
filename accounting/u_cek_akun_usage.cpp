/*
 * Counts, for each database column that holds account codes, how many rows carry the shown
 * account's code or any code below it, and lists the counts in a dialog grid. usingColumns asks
 * the routine check_column_dependants which columns those are. countUsage then runs one count
 * statement per column, built by UsageCountSql with the code prefix bound, and appends a row
 * (table, comment, count) to an in-memory data set that the grid shows. showAccount must run
 * first, because countUsage reads m_akun and the account field it fills.
 */
#include "accounting/u_cek_akun_usage.h"

#include "core/busy_cursor.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/messages.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Wraps the name in backquotes and doubles each backquote inside it, so the name cannot end the
// quoting early; a`b becomes `a``b`.
QString quotedIdentifier(const QString &name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + doubled + QLatin1Char('`');
}

// One column that holds account codes, as check_column_dependants lists it.
struct UsingColumn
{
    QString schema;
    QString table;
    QString comment;
    QString column;
};

// One entry per result row, in the routine's order; an empty result gives an empty list, and then
// no counts run.
QList<UsingColumn> usingColumns()
{
    // The rows are copied before any count runs: the CALL's results are read whole and
    // freed first, so the connection is free for the counts.
    QList<UsingColumn> columns;
    DbQuery query(RequireKoneksi(), QStringLiteral("call check_column_dependants('sys_akun', 'kode')"));
    for (query.open(); !query.eof(); query.next())
        columns.append({query.value(QStringLiteral("linking_schema")).toString(),
                        query.value(QStringLiteral("linking_table")).toString(),
                        query.value(QStringLiteral("linking_table_comment")).toString(),
                        query.value(QStringLiteral("linking_column")).toString()});
    query.close();
    return columns;
}

}  // namespace

// Only the value is bound; the names are spliced in as quoted identifiers. For schema acc, table
// jurnal and column kode this gives select count(*) from `acc`.`jurnal` where `kode` like :prefix.
QString UsageCountSql(const QString &schema, const QString &table, const QString &column)
{
    return QStringLiteral("select count(*) from %1.%2 where %3 like :prefix")
        .arg(quotedIdentifier(schema), quotedIdentifier(table), quotedIdentifier(column));
}

TFCekAkunUsage::TFCekAkunUsage(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FCekAkunUsage"));
    setWindowTitle(QStringLiteral("Cek Perkiraan"));
    resize(560, 360);

    m_eAkun = new TButtonedEdit(this);
    m_eAkun->setObjectName(QStringLiteral("eAkun"));
    m_eAkun->setReadOnly(true);
    m_eAkun->setAccessibleName(QStringLiteral("Akun"));
    m_eAkun->rightButton()->setText(QStringLiteral("Akun"));
    connect(m_eAkun, &TButtonedEdit::rightButtonClicked, m_eAkun, [] { ShowPesan(QStringLiteral("ok")); });

    m_label = new QLabel(QStringLiteral("Data penggunan rekening/perkiraan"), this);
    m_label->setBuddy(m_eAkun);

    // Its three fields match the grid columns below; jumlah receives each column's count.
    m_usage = new DataSet(this);
    m_usage->addField(QStringLiteral("tabel"), FieldType::Text, 75);
    m_usage->addField(QStringLiteral("ket"), FieldType::Text, 255);
    m_usage->addField(QStringLiteral("jumlah"), FieldType::Integer);
    m_usage->open();

    m_grid = new TDBGridEh(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setSortsDataSet(false);
    m_grid->addColumn({.field = QStringLiteral("tabel"), .title = QStringLiteral("Tabel"), .width = 150});
    m_grid->addColumn({.field = QStringLiteral("ket"), .title = QStringLiteral("Keterangan"), .width = 250});
    m_grid->addColumn({.field = QStringLiteral("jumlah"),
                       .title = QStringLiteral("Jumlah Data"),
                       .format = ColumnFormat::Number,  // "#,#0 ;(#,#0) ;-"
                       .width = 90});
    m_grid->setDataSet(m_usage);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { done(TagAccepted); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_eAkun);
    layout->addWidget(m_label);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
}

void TFCekAkunUsage::showAccount(const TAkun &akun)
{
    m_akun = akun;
    m_eAkun->setText(akun.vkode + QLatin1Char(' ') + akun.rekening);
    countUsage();
}

void TFCekAkunUsage::countUsage()
{
    // Nothing is counted while CheckKosong holds for the account field, which showAccount fills.
    if (m_eAkun->CheckKosong())
        return;
    const BusyCursor busy;
    const ControlsDisabled held(*m_usage);
    // Emptied first, so a second count replaces the earlier rows instead of adding to them.
    m_usage->emptyTable();
    const QList<UsingColumn> columns = usingColumns();
    // The significant digits of the account: its own code, never the text shown.
    const QString prefix = AkunPrefixOfLevel(m_akun.kode, AkunLevel(m_akun.kode));
    for (const UsingColumn &column : columns) {
        DbQuery count(RequireKoneksi(), UsageCountSql(column.schema, column.table, column.column));
        // The trailing % lets LIKE match the account itself and every code that continues its
        // prefix; prefix 11 matches 11, 1101 and 110203.
        count.bind(QStringLiteral("prefix"), prefix + QLatin1Char('%'));
        count.open();
        m_usage->append();
        m_usage->setValue(QStringLiteral("tabel"), column.table);
        m_usage->setValue(QStringLiteral("ket"), column.comment);
        // count(*) yields one row, and its first value is read as a 64-bit integer.
        m_usage->setValue(QStringLiteral("jumlah"), count.value(0).toLongLong());
        m_usage->post();
    }
    // Puts the grid back on its first row after the appends.
    m_usage->first();
}

void ShowAkunUsage(const QString &code, QWidget *parent)
{
    const TAkun akun = GetAkun(code);
    // An id of zero or below is taken as a code the chart does not know.
    if (akun.id <= 0) {
        ShowPeringatan(QStringLiteral("Kode akun tidak valid!"));
        return;
    }
    TFCekAkunUsage dialog(parent);
    dialog.showAccount(akun);
    // The dialog lives on the stack; ExecModal returns only after it is closed.
    ExecModal(dialog);
}
