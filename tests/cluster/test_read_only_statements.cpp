// Every statement window on a server that takes no writes, as a read-only replica of a
// cluster is: the trial balance, the balance sheet (both dates), the profit and loss, the
// ledger (an account and a group), the journal list, the receivables and the summary
// beside the work area give the same figures as on the same server while it is writable.
// The figures are read from what the windows hold after their own refresh: every row of
// every grid of the window (amounts to the cent) and the summary's fields.
//
// The server is made read-only for everyone without SUPER (SET GLOBAL read_only, through
// the administrator's socket), the tests' account among them, so this test must not run
// beside others on the same server: it carries the label `cluster` and runs alone
// (KV_TEST_CLUSTER=1 bash scripts/test -L cluster: on the first node of the cluster).
#include "accounting/u_buku_besar.h"
#include "accounting/u_daftar_jurnal.h"
#include "accounting/u_laba_rugi.h"
#include "accounting/u_neraca.h"
#include "accounting/u_neraca_saldo_penyesuaian.h"
#include "accounting/u_piutang.h"
#include "app/summary_panel.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/records/number_format.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/db_query.h"
#include "platform/login/user_control.h"
#include "session/session_state.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/window_test.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

#ifndef KV_SOURCE_DIR
#error "KV_SOURCE_DIR must name the source tree"
#endif

namespace {

const QString kAdministrator = QStringLiteral("read_only_administrator");

// Every row of a window's rows, each value as text, amounts to the cent.
QStringList rowsOf(const DataSet &rows)
{
    QStringList text;
    for (int row = 0; row < rows.rowCount(); ++row) {
        QStringList values;
        for (int field = 0; field < rows.fieldCount(); ++field) {
            const QVariant value = rows.valueAt(row, field);
            const bool amount = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
            values << rows.field(field).name + u'='
                    + (amount ? QString::number(Cents(value.toDouble())) : value.toString());
        }
        text << values.join(u'|');
    }
    return text;
}

// What a window shows: the rows of each of its grids, by the grid's name.
void addGridsOf(const QWidget &window, const QString &what, QMap<QString, QStringList> &figures)
{
    for (const DataGrid *grid : window.findChildren<DataGrid *>())
        if (grid->dataSet())
            figures.insert(what + u'/' + grid->objectName(), rowsOf(*grid->dataSet()));
}

void setPeriod(QWidget &window, const QDate &from, const QDate &to)
{
    {
        const QSignalBlocker block(NamedChild<QDateEdit>(window, "dp1"));
        NamedChild<QDateEdit>(window, "dp1")->setDate(from);
    }
    NamedChild<QDateEdit>(window, "dp2")->setDate(to);
}

}  // namespace

class TestReadOnlyStatements : public WindowTest
{
    Q_OBJECT
    bool m_administrator = false;

    bool setReadOnly(bool on)
    {
        QSqlQuery q(QSqlDatabase::database(kAdministrator, false));
        if (!q.exec(QStringLiteral("SET GLOBAL read_only = %1").arg(on ? 1 : 0)))
            qWarning("SET GLOBAL read_only failed: %s", qPrintable(q.lastError().text()));
        return !q.lastError().isValid();
    }

    // Every statement window refreshed through its own code, on the shared connection.
    QMap<QString, QStringList> figures()
    {
        ScriptedAnswerer answers;  // a failure's message box would be counted here
        QMap<QString, QStringList> figures;
        const QDate quarterStart(2025, 4, 1), quarterEnd(2025, 6, 30);
        {
            TFNrcSaldo trialBalance;
            setPeriod(trialBalance, quarterStart, quarterEnd);
            trialBalance.refresh();
            addGridsOf(trialBalance, QStringLiteral("trial balance"), figures);
        }
        {
            TFNeraca balanceSheet;
            NamedChild<QCheckBox>(balanceSheet, "ckDual")->setChecked(true);
            setPeriod(balanceSheet, QDate(2025, 3, 31), QDate(2025, 9, 30));
            balanceSheet.refresh();
            addGridsOf(balanceSheet, QStringLiteral("balance sheet"), figures);
        }
        {
            TFLabaRugi profitAndLoss;
            setPeriod(profitAndLoss, QDate(2025, 1, 1), quarterEnd);
            profitAndLoss.refresh();
            addGridsOf(profitAndLoss, QStringLiteral("profit and loss"), figures);
        }
        {
            TFBukuBesar ledger;
            for (const char *account : {"1120101", "1110000", "4110101"}) {
                ledger.LoadGL(QString::fromLatin1(account), quarterStart, quarterEnd);
                addGridsOf(ledger, QStringLiteral("ledger ") + QString::fromLatin1(account), figures);
                figures.insert(QStringLiteral("ledger %1 balances").arg(QString::fromLatin1(account)),
                               {QString::number(Cents(ledger.openingBalance())),
                                QString::number(Cents(ledger.closingBalance()))});
            }
        }
        {
            TFDaftarJurnal journals;
            setPeriod(journals, QDate(2025, 3, 1), QDate(2025, 3, 31));
            journals.refresh();
            addGridsOf(journals, QStringLiteral("journal list"), figures);
        }
        {
            TFPiutang receivables;
            setPeriod(receivables, QDate(2025, 1, 1), QDate(2025, 12, 31));
            receivables.refresh();
            figures.insert(QStringLiteral("receivables/customers"), rowsOf(*receivables.customers()));
            // The statement of each customer in turn.
            for (int row = 0; row < receivables.customers()->rowCount(); ++row) {
                const QVariant id = receivables.customers()->valueAt(row, receivables.customers()->fieldIndex("id"));
                receivables.customers()->locate(QStringLiteral("id"), id);
                figures.insert(QStringLiteral("receivables/statement of %1").arg(id.toString()),
                               rowsOf(*receivables.statement()));
            }
        }
        {
            QWidget host;
            SummaryPanel summary(&host);
            summary.refreshSaldo();
            for (const char *field : {"eKas", "eBank", "eLR"})
                figures.insert(QStringLiteral("summary/") + QString::fromLatin1(field),
                               {NamedChild<QLineEdit>(summary, field)->text()});
            figures.insert(QStringLiteral("summary/deposits"), rowsOf(*summary.depositDataSet()));
        }
        for (const RecordedBox &box : answers.boxes())
            figures[QStringLiteral("messages shown")] << box.text;
        return figures;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.linkSourceFolder(QStringLiteral("reports")));
        KV_CREATE_TEST_DATABASE(m_db);
        QString why;
        m_administrator = TestServer::openAdministrator(kAdministrator, &why);
        QVERIFY2(m_administrator, qPrintable(why));

        // A generated book of two units over 2025 (bench/books_generator.sql) and the
        // receivables of two customers, booked as the program books them.
        QVERIFY2(m_db.loadScript(QStringLiteral(KV_SOURCE_DIR "/bench/books_generator.sql")),
                 qPrintable(m_db.errorText()));
        QVERIFY(ExecOn(m_db.connection(), QStringLiteral("CALL bench_generate_books(3000, 0)")));
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("insert into ref_category_customer (id, kategori) values (51, 'Sub Agen')")));
        for (const char *name : {"Andi", "Budi"}) {
            QVERIFY(ExecOn(m_db.connection(),
                           QStringLiteral("insert into ref_customer (category_id, nama, akun_piutang, akun_hutang, "
                                          "akun_deposit) values (51, '%1', '1130102', '2110201', '2120101')")
                               .arg(QLatin1String(name))));
            const int customer = ValueOn(m_db.connection(), QStringLiteral("select max(id) from ref_customer")).toInt();
            for (const char *date : {"2024-12-20", "2025-02-10", "2025-05-05"}) {
                QVERIFY(ExecOn(m_db.connection(),
                               QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, bukti, unit, jenis, "
                                              "det_table, det_id, keterangan) values ('%1', '%1', 'P-%1', '001', "
                                              "'PU1', 'ref_customer', %2, 'Piutang')")
                                   .arg(QLatin1String(date))
                                   .arg(customer)));
                QVERIFY(ExecOn(m_db.connection(),
                               QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, uraian, debet, "
                                              "kredit) select max(id), '1130102', 'tiket', 250000.55, 0 from "
                                              "acc_jurnal union all select max(id), '4110101', 'lawan', 0, "
                                              "250000.55 from acc_jurnal")));
            }
        }

        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
        logIn({.login = QStringLiteral("budi"), .token = QStringLiteral("0123456789abcdef0123456789abcdef")});
        CurrentUnit().kode = QStringLiteral("001");
    }
    void cleanupTestCase()
    {
        if (m_administrator) {
            setReadOnly(false);
            QSqlDatabase::removeDatabase(kAdministrator);
        }
    }
    void init() { SetKoneksi(&m_shared.connection()); }

    void everyStatementWindowGivesTheSameFiguresOnAReadOnlyServer()
    {
        const QMap<QString, QStringList> writable = figures();
        QVERIFY2(!writable.contains(QStringLiteral("messages shown")),
                 qPrintable(writable.value(QStringLiteral("messages shown")).join(u'\n')));
        // The book reached every window: none of them is empty.
        for (const char *window :
             {"trial balance/gerek", "balance sheet/gCOA", "profit and loss/gCOA", "ledger 1120101/gGL",
              "journal list/gGL", "receivables/customers", "summary/deposits"})
            QVERIFY2(!writable.value(QString::fromLatin1(window)).isEmpty(), window);

        QVERIFY(setReadOnly(true));
        const auto writableAgain = qScopeGuard([this] { setReadOnly(false); });
        // The server now refuses the tests' account any write, as a replica does.
        try {
            DbQuery(m_shared.connection(), QStringLiteral("insert into sys_option (nama, nilai) values ('ro', '1')"))
                .execute();
            QFAIL("a write was taken by the read-only server");
        } catch (const DbError &error) {
            QCOMPARE(error.code(), 1290);
        }

        const QMap<QString, QStringList> readOnly = figures();
        QVERIFY2(!readOnly.contains(QStringLiteral("messages shown")),
                 qPrintable(readOnly.value(QStringLiteral("messages shown")).join(u'\n')));
        QCOMPARE(readOnly.keys(), writable.keys());
        for (auto it = writable.begin(); it != writable.end(); ++it) {
            const QStringList &there = readOnly.value(it.key());
            QVERIFY2(there == it.value(),
                     qPrintable(QStringLiteral("%1: %2 rows read-only, %3 writable; first read-only: %4")
                                    .arg(it.key())
                                    .arg(there.size())
                                    .arg(it.value().size())
                                    .arg(there.value(0))));
        }
    }
};

QTEST_MAIN(TestReadOnlyStatements)
#include "test_read_only_statements.moc"
