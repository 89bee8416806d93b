// The usage check on the database: one row per column that holds account codes, the rows
// counted by the account's significant digits (so a level-3 account counts its whole
// branch and a posting account only itself), table comments as descriptions, zero shown
// as "-", and an unknown code refused without a dialog.
#include "accounting/u_cek_akun_usage.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <memory>

class TestCekAkunUsage : public WindowTest
{
    Q_OBJECT

    // "table.column" -> count, as the dialog shows it.
    using Counts = QMap<QString, qint64>;

    // Builds a "table.column" key from the dialog's "tabel" field and the entry of columnsOf at
    // the same row index, so it assumes the dialog lists its rows in the order that listedColumns
    // returns. columnsOf must have at least as many entries as the dataset has rows. QMap::insert
    // overwrites, so if two rows produce the same key only the last count is kept.
    static Counts countsShown(const TFCekAkunUsage &dialog, const QStringList &columnsOf)
    {
        Counts counts;
        const DataSet &usage = *dialog.usage();
        for (int row = 0; row < usage.rowCount(); ++row)
            counts.insert(usage.valueAt(row, usage.fieldIndex(QStringLiteral("tabel"))).toString() + QLatin1Char('.')
                              + columnsOf.at(row),
                          usage.valueAt(row, usage.fieldIndex(QStringLiteral("jumlah"))).toLongLong());
        return counts;
    }

    // The columns in the order the database lists them.
    QStringList listedColumns()
    {
        // Asks the stored procedure check_column_dependants for every column that refers to
        // sys_akun.kode. If the call fails the list comes back empty, and countsShown would then
        // have no column names to pair with the rows.
        QSqlQuery q(m_db.connection());
        QStringList columns;
        if (q.exec(QStringLiteral("call check_column_dependants('sys_akun', 'kode')")))
            while (q.next())
                columns.append(q.value(QStringLiteral("linking_column")).toString());
        return columns;
    }

    // Opens the usage dialog for code and reads it through a queued handler. The handler copies
    // the edit's text and the third grid column when the caller asks for them, then closes the
    // dialog with OK. If no dialog appears, the counts stay empty.
    Counts usageOf(const QString &code, QString *shownText = nullptr, QStringList *shownCells = nullptr)
    {
        // The columns are read before the dialog opens, so the handler only pairs names with rows
        // and runs no query of its own.
        const QStringList columns = listedColumns();
        Counts counts;
        ScriptedDialogs dialogs;
        // The handler is queued before ShowAkunUsage so it is in place when the dialog opens. It
        // captures locals by reference, so it must run while this call is still on the stack.
        dialogs.queue<TFCekAkunUsage>([&](TFCekAkunUsage &d) {
            if (shownText)
                *shownText = NamedChild<TButtonedEdit>(d, "eAkun")->text();
            if (shownCells)
                for (int row = 0; row < d.usage()->rowCount(); ++row)
                    shownCells->append(NamedChild<TDBGridEh>(d, "DBGridEh1")->cellText(row, 2));
            counts = countsShown(d, columns);
            // Pressing OK is what ends the dialog and lets ShowAkunUsage return.
            QTest::mouseClick(NamedChild<QPushButton>(d, "btnOK"), Qt::LeftButton);
        });
        ShowAkunUsage(code);
        return counts;
    }

private slots:
    void countSqlQuotesItsIdentifiers()
    {
        // The schema, table and column each sit inside backticks, and the account prefix is bound
        // as :prefix rather than written into the text.
        QCOMPARE(UsageCountSql(QStringLiteral("kv"), QStringLiteral("acc_jurnal_detail"), QStringLiteral("rekening")),
                 QStringLiteral("select count(*) from `kv`.`acc_jurnal_detail` where `rekening` like :prefix"));
        // A backtick inside a name is doubled. So "a`b" becomes `a``b`, and "c`" becomes `c```
        // with the closing quote added after it.
        QCOMPARE(UsageCountSql(QStringLiteral("a`b"), QStringLiteral("t"), QStringLiteral("c`")),
                 QStringLiteral("select count(*) from `a``b`.`t` where `c``` like :prefix"));
    }

    void initTestCase()
    {
        // Fixture: 1110101 is used twice, 1110102 once and 1120101 once. The prefix 111 therefore
        // matches three lines, and 112 matches one.
        KV_OPEN_WINDOW_TEST();
        // Journal lines: two on the large cash account, one on petty cash, one on a bank.
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("insert into acc_jurnal (id, tgl_buku, tgl_bukti, unit, jenis) "
                                      "values (1, '2024-05-01', '2024-05-01', '001', 'JU0')")));
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, debet, kredit) values "
                                      "(1, '1110101', 100, 0), (1, '1110101', 50, 0), (1, '1110102', 25, 0), "
                                      "(1, '1120101', 0, 175)")));
    }
    // Runs before each test, so every dialog uses the shared connection.
    void init() { SetKoneksi(&m_shared.connection()); }

    void levelThreeCountsItsBranch()
    {
        QString text;
        // 1110000 is a level-3 code, so only "111" is significant and the count uses the prefix
        // '111%'. That matches two 1110101 lines and one 1110102 line, which gives 3. The edit
        // shows the code in dotted form followed by the account name.
        const Counts counts = usageOf(QStringLiteral("1110000"), &text);
        QCOMPARE(text, QStringLiteral("1.1.1.00.00 Kas"));
        // Every column that holds account codes has its row.
        const QStringList expectedColumns{QStringLiteral("acc_jurnal_detail.rekening"),
                                          QStringLiteral("ref_agen_supplier.akun_bank"),
                                          QStringLiteral("ref_agen_supplier.akun_deposit"),
                                          QStringLiteral("ref_agen_supplier.akun_hutang"),
                                          QStringLiteral("ref_agen_supplier.akun_penjualan"),
                                          QStringLiteral("ref_agen_supplier.akun_piutang"),
                                          QStringLiteral("ref_agen_supplier.akun_transaksi"),
                                          QStringLiteral("ref_bank_account.akun"),
                                          QStringLiteral("ref_customer.akun_deposit"),
                                          QStringLiteral("ref_customer.akun_hutang"),
                                          QStringLiteral("ref_customer.akun_piutang"),
                                          QStringLiteral("ref_jenis_jurnal_rek.rek"),
                                          QStringLiteral("trans_issued_bayar.akun_bayar")};
        // QVERIFY2 prints the missing column's name when the check fails.
        for (const QString &column : expectedColumns)
            QVERIFY2(counts.contains(column), qPrintable(column));
        QCOMPARE(counts.value(QStringLiteral("acc_jurnal_detail.rekening")), qint64(3));
        // The expected count comes from the database because ref_jenis_jurnal_rek is filled
        // outside this test. The next check then makes sure this comparison is not simply zero
        // against zero.
        QCOMPARE(counts.value(QStringLiteral("ref_jenis_jurnal_rek.rek")),
                 ValueOn(m_db.connection(),
                         QStringLiteral("select count(*) from ref_jenis_jurnal_rek where rek like '111%'"))
                     .toLongLong());
        QVERIFY(counts.value(QStringLiteral("ref_jenis_jurnal_rek.rek")) > 0);
        // No customer's receivables account starts with 111. The one that exists, 1130101, falls
        // under another branch.
        QCOMPARE(counts.value(QStringLiteral("ref_customer.akun_piutang")), qint64(0));
    }

    // The edit's lookup button and its Up key only show the plain message "ok".
    void lookupButtonShowsPlainMessage()
    {
        // Records every message box opened while it is alive, without showing any of them.
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        dialogs.queue<TFCekAkunUsage>([&](TFCekAkunUsage &d) {
            NamedChild<TButtonedEdit>(d, "eAkun")->rightButton()->trigger();
            QTest::keyClick(NamedChild<TButtonedEdit>(d, "eAkun"), Qt::Key_Up);
            QTest::mouseClick(NamedChild<QPushButton>(d, "btnOK"), Qt::LeftButton);
        });
        ShowAkunUsage(QStringLiteral("1110101"));
        // One box comes from the right button and one from the Up key, and neither closes the
        // dialog.
        QCOMPARE(answers.count(), 2);
        for (const RecordedBox &box : answers.boxes()) {
            QCOMPARE(box.kind, BoxKind::Pesan);
            QCOMPARE(box.caption, QApplication::applicationName());
            QCOMPARE(box.text, QStringLiteral("ok"));
        }
    }

    void postingAccountCountsOnlyItself()
    {
        // For a posting account all seven digits count, so 1110101 matches only its own two lines
        // and none of its sibling 1110102.
        QCOMPARE(usageOf(QStringLiteral("1110101")).value(QStringLiteral("acc_jurnal_detail.rekening")), qint64(2));
        QCOMPARE(usageOf(QStringLiteral("1110102")).value(QStringLiteral("acc_jurnal_detail.rekening")), qint64(1));
        const Counts bank = usageOf(QStringLiteral("1120101"));
        QCOMPARE(bank.value(QStringLiteral("acc_jurnal_detail.rekening")), qint64(1));
        // 1130101 is used by a customer's receivables column but by no journal line, so the
        // journal row is 0 while the customer row is 1.
        const Counts customer = usageOf(QStringLiteral("1130101"));
        QCOMPARE(customer.value(QStringLiteral("ref_customer.akun_piutang")), qint64(1));
        QCOMPARE(customer.value(QStringLiteral("acc_jurnal_detail.rekening")), qint64(0));
    }

    void descriptionsAndZeroAsShown()
    {
        QStringList cells;
        const QStringList columns = listedColumns();
        ScriptedDialogs dialogs;
        dialogs.queue<TFCekAkunUsage>([&](TFCekAkunUsage &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Cek Perkiraan"));
            TDBGridEh *grid = NamedChild<TDBGridEh>(d, "DBGridEh1");
            QCOMPARE(grid->column(0).title, QStringLiteral("Tabel"));
            QCOMPARE(grid->column(1).title, QStringLiteral("Keterangan"));
            QCOMPARE(grid->column(2).title, QStringLiteral("Jumlah Data"));
            // The grid row is found by the column's position in listedColumns, on the same
            // ordering assumption as countsShown.
            const int journal = int(columns.indexOf(QStringLiteral("rekening")));
            QCOMPARE(grid->cellText(journal, 0), QStringLiteral("acc_jurnal_detail"));
            QCOMPARE(grid->cellText(journal, 1), QStringLiteral("Detail jurnal"));
            // The count is formatted with a trailing space. 1110102 has one journal line.
            QCOMPARE(grid->cellText(journal, 2), QStringLiteral("1 "));
            const int payments = int(columns.indexOf(QStringLiteral("akun_bayar")));
            // No payment uses this account, and a zero count is shown as "-".
            QCOMPARE(grid->cellText(payments, 2), QStringLiteral("-"));
            d.grab().save(QDir::temp().filePath(QStringLiteral("kv_cek_akun_usage.png")));
            // Escape closes the dialog as well as OK does.
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        ShowAkunUsage(QStringLiteral("1110102"));
        QCOMPARE(dialogs.count(), 1);
    }

    void unknownCodeShowsNoDialog_data()
    {
        QTest::addColumn<QString>("code");
        // The rows cover a code missing from the chart, a three-digit code and an empty string.
        QTest::newRow("not in the chart") << "9990000";
        QTest::newRow("short") << "111";
        QTest::newRow("empty") << "";
    }
    void unknownCodeShowsNoDialog()
    {
        QFETCH(QString, code);
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        ShowAkunUsage(code);
        // Each of these is refused before the dialog is built: there is no dialog, only one
        // warning box.
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().kind, BoxKind::Peringatan);
        QCOMPARE(boxes.last().text, QStringLiteral("Kode akun tidak valid!"));
    }
};

QTEST_MAIN(TestCekAkunUsage)
#include "test_cek_akun_usage.moc"
