// The trial balance on the database: its default period, the rows and their movement,
// the balance of the level-5 rows, the columns the check box shows, dates in either
// order, and the ledger opened from a row agreeing with the row.
#include "accounting/u_neraca_saldo_penyesuaian.h"

#include "accounting/u_buku_besar.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/records/number_format.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "session/session_state.h"
#include "tests/core/db_check.h"
#include "tests/support/fake_main_frame.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The checked period is March 2024. Journals 2 to 4 fall inside it, while journal 1 of 20 February
// comes before it and so only feeds the opening balances.
const QDate March1(2024, 3, 1);
const QDate March31(2024, 3, 31);

}  // namespace

// m_frame is installed as the main frame, so windows the form opens land in its children list,
// where the ledger test picks them up.
class TestNeracaSaldo : public WindowTest
{
    Q_OBJECT
    FakeMainFrame m_frame;

    // Runs the statement on the test's own connection (m_db), not on the shared one that init
    // hands to the forms, and reports whether it succeeded.
    bool exec(const QString &sql) { return ExecOn(m_db.connection(), sql); }

    // Writes one journal header with the same booking and voucher date, voucher "BK-<id>" and unit
    // 001, then one detail row per line. A failed QVERIFY here returns from this helper only, yet
    // still marks the running test as failed.
    void journal(int id, const QString &tglBuku, const QList<std::tuple<QString, double, double>> &lines)
    {
        QVERIFY(exec(QStringLiteral("insert into acc_jurnal (id, tgl_buku, tgl_bukti, bukti, jenis, unit, keterangan) "
                                    "values (%1, '%2', '%2', 'BK-%1', 'CR1', '001', 'Jurnal %1')")
                         .arg(id)
                         .arg(tglBuku)));
        // Each line becomes a detail row with its debit and credit written through
        // QString::arg(double). Every journal seeded below has equal debit and credit totals.
        for (const auto &[rekening, debet, kredit] : lines)
            QVERIFY(exec(QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, uraian, debet, kredit) "
                                        "values (%1, '%2', 'Baris', %3, %4)")
                             .arg(id)
                             .arg(rekening)
                             .arg(debet)
                             .arg(kredit)));
    }
    // Linear search on the "kode" field. It returns -1 when no row has that code.
    static int rowOf(const DataSet &ds, const QString &kode)
    {
        for (int row = 0; row < ds.rowCount(); ++row)
            if (ds.valueAt(row, ds.fieldIndex("kode")).toString() == kode)
                return row;
        return -1;
    }
    // Reads a field of a row as a double, looking the column up by name on each call.
    static double at(const DataSet &ds, int row, const char *field)
    {
        return ds.valueAt(row, ds.fieldIndex(QString::fromLatin1(field))).toDouble();
    }
    // Signals are left live here, so each date change reaches the form as a user edit would. The
    // tests read the grid straight afterwards, relying on the form reading the data again on those
    // changes.
    static void setPeriod(TFNrcSaldo &form, const QDate &from, const QDate &to)
    {
        NamedChild<QDateEdit>(form, "dp1")->setDate(from);
        NamedChild<QDateEdit>(form, "dp2")->setDate(to);
    }

private slots:
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        // Unit 001 matches the unit written into every seeded journal.
        CurrentUnit().kode = QStringLiteral("001");
        SetMainFrame(&m_frame);
        // Every journal balances. Account 1110101 holds 500 before March and 500 - 50 = 450 at its
        // end, and 1110102 holds 200 from 5 March.
        journal(1, "2024-02-20", {{"1110101", 500, 0}, {"4110101", 0, 500}});
        journal(2, "2024-03-05", {{"1110102", 200, 0}, {"4110101", 0, 200}});
        journal(3, "2024-03-10", {{"6110101", 50, 0}, {"1110101", 0, 50}});
        journal(4, "2024-03-12", {{"1120101", 300, 0}, {"2110101", 0, 300}});
    }
    void cleanupTestCase() { SetMainFrame(nullptr); }
    // Before each test the forms are pointed at the shared connection again.
    void init() { SetKoneksi(&m_shared.connection()); }

    void rowsAndTheirMovement()
    {
        TFNrcSaldo form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Neraca Saldo"));
        // The form opens from the start of unit 001's current fiscal period up to today.
        const LedgerPeriod period = CurrentFiscalPeriod(QStringLiteral("001"));
        QCOMPARE(NamedChild<QDateEdit>(form, "dp1")->date(), period.from);
        QCOMPARE(NamedChild<QDateEdit>(form, "dp2")->date(), QDate::currentDate());
        for (const char *disabled : {"acAdd", "acEdit", "acDelete", "acPrint"})
            QVERIFY2(!form.action(QString::fromLatin1(disabled))->isEnabled(), disabled);
        // The grid's pop-up menu offers Detail first, as its default.
        QMenu *popup = NamedChild<TDBGridEh>(form, "gerek")->popupMenu();
        // The action names are compared whole and in menu order, so an added or moved item fails
        // the check.
        QVERIFY(popup);
        QStringList offered;
        for (QAction *action : popup->actions())
            offered << action->objectName();
        QCOMPARE(offered, (QStringList{"acDetail", "acAdd", "acEdit", "acPrint", "acRefresh", "acDelete"}));
        QCOMPARE(popup->defaultAction(), form.action("acDetail"));

        setPeriod(form, March1, March31);
        const DataSet &ds = *NamedChild<TDBGridEh>(form, "gerek")->dataSet();
        // 1110000 is the group over 1110101 and 1110102. Its opening is 500 (journal 1), its
        // closing is 500 + 200 - 50 = 650, and its movement is 650 - 500 = 150.
        const int kas = rowOf(ds, "1110000");
        QVERIFY(kas >= 0);
        QCOMPARE(at(ds, kas, "saldo_lalu"), 500.0);
        QCOMPARE(at(ds, kas, "saldo"), 650.0);
        QCOMPARE(at(ds, kas, "naik"), 150.0);
        TDBGridEh *grid = NamedChild<TDBGridEh>(form, "gerek");
        // The code is shown dotted as 1.1.1.00.00, and the name is indented by six spaces.
        QCOMPARE(grid->cellText(kas, grid->columnIndex("substr11")), QStringLiteral("1.1.1.00.00"));
        QCOMPARE(grid->cellText(kas, grid->columnIndex("rekening")), QStringLiteral("      Kas"));

        // Over the level-5 rows the debit-side balances equal the credit-side ones.
        double balance = 0;
        double before = 0;
        // Only level-5 rows are summed, so group totals are not counted twice. D rows add and
        // every other type subtracts, and Cents compares whole cents so float dust cannot spoil an
        // exact zero.
        for (int row = 0; row < ds.rowCount(); ++row) {
            if (ds.valueAt(row, ds.fieldIndex("level")).toInt() != 5)
                continue;
            const double side = ds.valueAt(row, ds.fieldIndex("tipe")).toString() == QLatin1String("D") ? 1 : -1;
            balance += side * at(ds, row, "saldo");
            before += side * at(ds, row, "saldo_lalu");
        }
        QCOMPARE(Cents(balance), 0);
        QCOMPARE(Cents(before), 0);

        // The check box shows the opening and the movement.
        QVERIFY(!grid->isColumnVisible(grid->columnIndex("saldo_lalu")));
        QVERIFY(!grid->isColumnVisible(grid->columnIndex("naik")));
        QVERIFY(grid->isColumnVisible(grid->columnIndex("saldo")));
        // Ticking the box shows both hidden columns, and the balance column stays visible.
        NamedChild<QCheckBox>(form, "cbKenaikan")->setChecked(true);
        QVERIFY(grid->isColumnVisible(grid->columnIndex("saldo_lalu")));
        QVERIFY(grid->isColumnVisible(grid->columnIndex("naik")));
        // The movement is formatted with a comma for decimals and a trailing space.
        QCOMPARE(grid->cellText(kas, grid->columnIndex("naik")), QStringLiteral("150,00 "));

        // Dates in the wrong order are sent as they stand.
        setPeriod(form, QDate(2024, 4, 30), March31);
        // A start of 30 April with an end of 31 March still gives Kas 650, the same as for 1 to 31
        // March.
        QCOMPARE(at(*NamedChild<TDBGridEh>(form, "gerek")->dataSet(),
                    rowOf(*NamedChild<TDBGridEh>(form, "gerek")->dataSet(), "1110000"), "saldo"),
                 650.0);

        // The form is resized and set back to March so the optional screenshot, written only when
        // KV_SCREENSHOT_DIR is set, shows a known view.
        form.resize(900, 500);
        setPeriod(form, March1, March31);
        const QByteArray shots = qgetenv("KV_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            form.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/neraca_saldo.png"));
    }

    void detailOpensTheMatchingLedger()
    {
        // The list is emptied first so that takeLast and the final isEmpty check see only windows
        // this test opens.
        m_frame.children.clear();
        TFNrcSaldo form;
        setPeriod(form, March1, March31);
        // A group row, a higher group row and a level-5 account are each opened in turn from the
        // row made current.
        for (const char *kode : {"1110000", "1100000", "4110101"}) {
            DataSet &ds = *NamedChild<TDBGridEh>(form, "gerek")->dataSet();
            const int row = rowOf(ds, QString::fromLatin1(kode));
            ds.setCurrentRow(row);
            form.action("acDetail")->trigger();
            QVERIFY(!m_frame.children.isEmpty());
            // Moving the window into a unique_ptr deletes it at the end of each pass and leaves
            // the list empty for the next one.
            std::unique_ptr<QWidget> window(m_frame.children.takeLast());
            auto *ledger = qobject_cast<TFBukuBesar *>(window.get());
            QVERIFY(ledger);
            QCOMPARE(ledger->account(), QString::fromLatin1(kode));
            QVERIFY(!ledger->isCOAShown());
            QCOMPARE(ledger->periodStart(), March1);
            QCOMPARE(ledger->periodEnd(), March31);
            // The ledger's opening and closing must equal the row's saldo_lalu and saldo for the
            // same March period.
            QCOMPARE(ledger->openingBalance(), at(ds, row, "saldo_lalu"));
            QCOMPARE(ledger->closingBalance(), at(ds, row, "saldo"));
        }
        // With two rows selected, Detail must show the message, which the answerer records, and
        // open no window.
        ScriptedAnswerer answers;
        NamedChild<TDBGridEh>(form, "gerek")->setRowSelected(0, true);
        NamedChild<TDBGridEh>(form, "gerek")->setRowSelected(1, true);
        form.action("acDetail")->trigger();
        QCOMPARE(answers.last().text, QStringLiteral("Silahkan pilih satu akun/rekening saja."));
        QVERIFY(m_frame.children.isEmpty());
    }
};

QTEST_MAIN(TestNeracaSaldo)
#include "test_neraca_saldo.moc"
