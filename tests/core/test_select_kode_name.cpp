// The generic code/name lookup and the bank-account picker on the database: defaults,
// columns and their formats, the values returned, empty results, cancelling and
// closing, the keys that open the search panel, the edit callback, bound values, and
// the refusal of a text that is not a query.
#include "core/dialogs/u_select_kode_name.h"

#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Three rows with a whole number, a text, an amount and a date.
const QString ThreeRows = QStringLiteral("select 1 as id, 'Satu' as nama, 1234.5e0 as nilai, date('2024-03-05') as tgl "
                                         "union all select 2, 'Dua', -1234.5e0, date('2024-03-06') "
                                         "union all select 3, 'Tiga', 0e0, date('2024-03-07')");

// The display fields and their titles pair up by position; the returned fields are in a different
// order from the query's select list, so a result follows the order of Returned (nilai, id, nama,
// tgl) and not the column order of the SQL.
const QStringList DisplayFields{QStringLiteral("nama"), QStringLiteral("nilai")};
const QStringList Titles{QStringLiteral("Nama"), QStringLiteral("Nilai")};
const QStringList Returned{QStringLiteral("nilai"), QStringLiteral("id"), QStringLiteral("nama"),
                           QStringLiteral("tgl")};

}  // namespace

// Runs each test on a window fixture; the exec helper runs a statement on the m_db connection and
// reports whether it succeeded, for setting up rows.
class TestSelectKodeName : public WindowTest
{
    Q_OBJECT

    bool exec(const QString &sql) { return ExecOn(m_db.connection(), sql); }

private slots:
    // Each row expects the text after the last dot, so both a one-level and a two-level qualifier
    // are dropped and a bare name comes back unchanged.
    void stripFieldAlias_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("alias") << "a.nama"
                               << "nama";
        QTest::newRow("schema and alias") << "db.a.nama"
                                          << "nama";
        QTest::newRow("plain") << "nama"
                               << "nama";
    }
    void stripFieldAlias()
    {
        QFETCH(QString, field);
        QFETCH(QString, name);
        QCOMPARE(StripFieldAlias(field), name);
    }

    // Returned values use a decimal comma with no thousands grouping, unlike the grid's money
    // format. A 64-bit integer keeps all its digits. A date, or a date-time at midnight, becomes
    // day-month-year with dashes, and any other time is appended as hh:mm:ss. A null string value
    // gives an empty text.
    void fieldValueText()
    {
        QCOMPARE(FieldValueText(QVariant(1234.5)), QStringLiteral("1234,5"));
        QCOMPARE(FieldValueText(QVariant(-0.25)), QStringLiteral("-0,25"));
        QCOMPARE(FieldValueText(QVariant(qint64(5000000000))), QStringLiteral("5000000000"));
        QCOMPARE(FieldValueText(QVariant(QDate(2024, 3, 5))), QStringLiteral("05-03-2024"));
        QCOMPARE(FieldValueText(QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)))), QStringLiteral("05-03-2024"));
        QCOMPARE(FieldValueText(QVariant(QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10)))),
                 QStringLiteral("05-03-2024 08:09:10"));
        QCOMPARE(FieldValueText(QVariant(QMetaType(QMetaType::QString))), QString());
    }

    // Account 24 has bank_id 0, which matches neither inserted bank; bankAccountPicker relies on
    // it still being listed.
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        // Two accounts at one bank and one at another; a bank account without a bank.
        QVERIFY(exec(QStringLiteral("insert into ref_bank (id, kode, nama) values (7, 'BCA', 'Bank BCA'), "
                                    "(8, 'MDR', 'Bank Mandiri')")));
        QVERIFY(exec(QStringLiteral("insert into ref_bank_account (id, bank_id, no_rek, nama, akun) values "
                                    "(21, 7, '111-222', 'PT Kalvendora', '1120101'), "
                                    "(22, 7, '333-444', 'PT Kalvendora Operasional', '1120104'), "
                                    "(23, 8, '555-666', 'PT Kalvendora', '1120102'), "
                                    "(24, 0, '777', 'Kas Titipan', '1120103')")));
    }
    // Hands SetKoneksi the shared connection before every test function, so each lookup in a test
    // queries the same database that initTestCase filled.
    void init() { SetKoneksi(&m_shared.connection()); }

    // Checks the defaults of 500 by 300 and the caption "Pilih Data". A height of 0 in setSize
    // keeps the current height, and a caption of only spaces keeps the previous title.
    void defaultsAndColumns()
    {
        TFSelectKodeName dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Pilih Data"));
        QCOMPARE(dialog.size(), QSize(500, 300));
        dialog.setSize(400, 0);
        QCOMPARE(dialog.size(), QSize(400, 300));
        dialog.setCaption(QStringLiteral("  "));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Pilih Data"));
        dialog.setCaption(QStringLiteral("Pilih Bank"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Pilih Bank"));

        // The third argument gives fields, titles and widths by position. A "|" in a title becomes
        // a line break in the column header, as "Saldo|Akhir" shows.
        dialog.load(ThreeRows, {},
                    {{QStringLiteral("nama"), QStringLiteral("nilai"), QStringLiteral("tgl")},
                     {QStringLiteral("Nama"), QStringLiteral("Saldo|Akhir"), QStringLiteral("Tanggal")},
                     {120, 90, 80}});
        TDBGridEh *grid = NamedChild<TDBGridEh>(dialog, "DBGridEh1");
        QCOMPARE(grid->columnCount(), 3);
        QCOMPARE(grid->column(0).title, QStringLiteral("Nama"));
        QCOMPARE(grid->column(1).title, QStringLiteral("Saldo\nAkhir"));
        QCOMPARE(grid->columnWidth(0), 120);
        QCOMPARE(grid->columnWidth(1), 90);
        // Amounts in the money format, dates day first.
        QCOMPARE(grid->cellText(0, 1), QStringLiteral("1.234,50 "));
        QCOMPARE(grid->cellText(1, 1), QStringLiteral("(1.234,50) "));
        QCOMPARE(grid->cellText(2, 1), QStringLiteral("-  "));
        QCOMPARE(grid->cellText(0, 2), QStringLiteral("05/03/2024"));
        QVERIFY(!grid->isEditable());

        // Search fields without aliases; the "Cari" row stays disabled.
        QVERIFY(!NamedChild<QLineEdit>(dialog, "cariEdit")->isEnabledTo(NamedChild<QWidget>(dialog, "cariRow")));
        // The stored search fields lose their aliases, as StripFieldAlias does. cariEdit is then
        // enabled in its own right while cariRow itself stays disabled.
        dialog.setSearchFields({QStringLiteral("a.nama"), QStringLiteral("kode")});
        QCOMPARE(dialog.searchFields(), (QStringList{QStringLiteral("nama"), QStringLiteral("kode")}));
        QVERIFY(NamedChild<QLineEdit>(dialog, "cariEdit")->isEnabledTo(NamedChild<QWidget>(dialog, "cariRow")));
        QVERIFY(!NamedChild<QWidget>(dialog, "cariRow")->isEnabled());
    }

    // Each lookup keeps its own column layout: a width the user gave one lookup's column
    // comes back in that lookup only, not in a lookup of other fields.
    void eachLookupKeepsItsOwnLayout()
    {
        // These two lookups differ in their fields, so each must get its own stored layout.
        const KodeNameColumns passengers{{QStringLiteral("nama"), QStringLiteral("nilai")},
                                         {QStringLiteral("Nama"), QStringLiteral("Nilai")},
                                         {120, 90}};
        const KodeNameColumns dates{{QStringLiteral("tgl"), QStringLiteral("nama")},
                                    {QStringLiteral("Tanggal"), QStringLiteral("Nama")},
                                    {80, 150}};
        {
            // The dialog lives only in this block, so the width of 222 set by hand is saved when
            // it is destroyed at the closing brace.
            TFSelectKodeName dialog;
            dialog.load(ThreeRows, {}, passengers);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            NamedChild<TDBGridEh>(dialog, "DBGridEh1")->setColumnWidth(0, 222);
        }  // the layout is stored when the grid goes
        TFSelectKodeName other;
        other.load(ThreeRows, {}, dates);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // The layout section is not the shared generic one, so the saved widths are keyed per
        // lookup; the other lookup therefore gets the 80 and 150 it asked for.
        QVERIFY(NamedChild<TDBGridEh>(other, "DBGridEh1")->LayoutSection()
                != QStringLiteral("FSelectKodeName\\DBGridEh1"));
        QCOMPARE(NamedChild<TDBGridEh>(other, "DBGridEh1")->columnWidth(0), 80);
        QCOMPARE(NamedChild<TDBGridEh>(other, "DBGridEh1")->columnWidth(1), 150);
        TFSelectKodeName again;
        again.load(ThreeRows, {}, passengers);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        // The same fields as the first lookup bring back the saved 222, which overrides the 120
        // given in the columns.
        QCOMPARE(NamedChild<TDBGridEh>(again, "DBGridEh1")->columnWidth(0), 222);
    }

    void returnsTheFieldsOfTheRowChosen()
    {
        // The queued script drives the dialog that SelectKodeName opens, before control comes back
        // to the test.
        ScriptedDialogs dialogs;
        dialogs.queue<TFSelectKodeName>([](TFSelectKodeName &d) {
            QVERIFY(NamedChild<TDBGridEh>(d, "DBGridEh1")->isSearchPanelOpen());  // opened when the dialog came up
            // Down in the search edit only moves focus into the view; the next Down moves from row
            // 0 to row 1.
            QTest::keyClick(NamedChild<TDBGridEh>(d, "DBGridEh1")->searchEdit(), Qt::Key_Down);  // to the rows
            QTableView *view = NamedChild<TDBGridEh>(d, "DBGridEh1")->view();
            QVERIFY(view->hasFocus());
            QTest::keyClick(view, Qt::Key_Down);
            QCOMPARE(d.rows()->currentRow(), 1);
            QTest::keyClick(view, Qt::Key_Return);
        });
        QStringList result{QStringLiteral("old")};
        // The result starts with "old" to show that accepting a row replaces the whole list, here
        // with row 2's values in the Returned order.
        QVERIFY(SelectKodeName(ThreeRows, DisplayFields, Titles, {}, Returned, {100, 100}, result));
        QCOMPARE(result,
                 (QStringList{QStringLiteral("-1234,5"), QStringLiteral("2"), QStringLiteral("Dua"),
                              QStringLiteral("06-03-2024")}));
        // With no caption argument, the default title is used.
        QCOMPARE(dialogs.last().caption, QStringLiteral("Pilih Data"));
    }

    void searchingThenDoubleClicking()
    {
        ScriptedDialogs dialogs;
        dialogs.queue<TFSelectKodeName>([](TFSelectKodeName &d) {
            // Typing "tig" leaves only the row "Tiga", so the filter ignores case; the click then
            // selects that row, and the double click accepts it.
            QTest::keyClicks(NamedChild<TDBGridEh>(d, "DBGridEh1")->searchEdit(), QStringLiteral("tig"));
            QCOMPARE(d.rows()->rowCount(), 1);
            QTableView *view = NamedChild<TDBGridEh>(d, "DBGridEh1")->view();
            const QRect cell = view->visualRect(view->model()->index(0, 0));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        });
        QStringList result;
        // Only id is returned, so the result holds a single value, "3", for the row found by the
        // search.
        QVERIFY(SelectKodeName(ThreeRows, DisplayFields, Titles, {QStringLiteral("nama")}, {QStringLiteral("id")}, {},
                               result, 0, 0, QStringLiteral("Pilih Angka")));
        QCOMPARE(result, QStringList{QStringLiteral("3")});
    }

    // Two ways to reach OK with no current row: a query that returns nothing, and a search text
    // that filters out every row.
    void acceptingWithoutARowEmptiesTheResult_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("search");
        QTest::newRow("empty result") << ThreeRows + QStringLiteral(" limit 0") << QString();
        QTest::newRow("search hides every row") << ThreeRows << QStringLiteral("zzz");
    }
    void acceptingWithoutARowEmptiesTheResult()
    {
        QFETCH(QString, sql);
        QFETCH(QString, search);
        ScriptedDialogs dialogs;
        dialogs.queue<TFSelectKodeName>([search](TFSelectKodeName &d) {
            QTest::keyClicks(NamedChild<TDBGridEh>(d, "DBGridEh1")->searchEdit(), search);
            QCOMPARE(d.rows()->rowCount(), 0);
            QTest::mouseClick(NamedChild<QPushButton>(d, "btnOK"), Qt::LeftButton);
        });
        QStringList result{QStringLiteral("old")};
        // Even though OK was pressed, the call returns false when there is no row, and it clears
        // the result instead of leaving "old".
        QVERIFY(!SelectKodeName(sql, DisplayFields, Titles, {}, Returned, {}, result));
        QCOMPARE(dialogs.last().tag, TagAccepted);
        QVERIFY(result.isEmpty());
    }

    void cancellingOrClosingLeavesTheResult_data()
    {
        QTest::addColumn<int>("how");  // 0 Cancel, 1 Escape in the grid, 2 the frame
        QTest::addColumn<int>("tag");
        QTest::newRow("Cancel") << 0 << TagCancelled;
        QTest::newRow("Escape") << 1 << TagCancelled;
        QTest::newRow("frame") << 2 << TagClosed;
    }
    void cancellingOrClosingLeavesTheResult()
    {
        QFETCH(int, how);
        QFETCH(int, tag);
        ScriptedDialogs dialogs;
        dialogs.queue<TFSelectKodeName>([how](TFSelectKodeName &d) {
            if (how == 0) {
                QTest::mouseClick(NamedChild<QPushButton>(d, "btnCancel"), Qt::LeftButton);
            } else if (how == 1) {
                // The search panel is closed and the view focused first, so Escape reaches the
                // grid rather than the search edit.
                NamedChild<TDBGridEh>(d, "DBGridEh1")->closeSearchPanel();
                NamedChild<TDBGridEh>(d, "DBGridEh1")->view()->setFocus();
                QTest::keyClick(NamedChild<TDBGridEh>(d, "DBGridEh1")->view(), Qt::Key_Escape);
            } else {
                d.close();
            }
        });
        QStringList result{QStringLiteral("old")};
        // Cancel, Escape and closing the frame all return false and leave the caller's list
        // untouched; only the recorded tag tells them apart.
        QVERIFY(!SelectKodeName(ThreeRows, DisplayFields, Titles, {}, Returned, {}, result));
        QCOMPARE(dialogs.last().tag, tag);
        QCOMPARE(result, QStringList{QStringLiteral("old")});
    }

    void upOnTheFirstRowAndDownOnTheLastOpenTheSearchPanel()
    {
        TFSelectKodeName dialog;
        dialog.load(ThreeRows, {}, {DisplayFields, Titles, {}});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        TDBGridEh *grid = NamedChild<TDBGridEh>(dialog, "DBGridEh1");
        QTableView *view = grid->view();
        // The search panel is open as soon as the dialog is shown.
        QVERIFY(grid->isSearchPanelOpen());

        // Up right after opening, on the first row.
        grid->closeSearchPanel();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Up);
        QVERIFY(grid->isSearchPanelOpen());
        QVERIFY(grid->searchEdit()->hasFocus());

        // Down one row and back up: the first Up only moves, the second opens the panel.
        grid->closeSearchPanel();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(dialog.rows()->currentRow(), 1);
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(dialog.rows()->currentRow(), 0);
        QVERIFY(!grid->isSearchPanelOpen());
        QTest::keyClick(view, Qt::Key_Up);
        QVERIFY(grid->isSearchPanelOpen());

        // Down on the last row; F3 anywhere.
        grid->closeSearchPanel();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(dialog.rows()->currentRow(), 2);
        QVERIFY(!grid->isSearchPanelOpen());
        // Down on the last row is counted: the first press changes nothing, and the second opens
        // the panel.
        QTest::keyClick(view, Qt::Key_Down);  // reaches the end of the data
        QCOMPARE(dialog.rows()->currentRow(), 2);
        QVERIFY(!grid->isSearchPanelOpen());
        QTest::keyClick(view, Qt::Key_Down);  // the second press at the end opens the panel
        QVERIFY(grid->isSearchPanelOpen());
        // Moving away and back to the last row starts the count again.
        grid->closeSearchPanel();
        view->setFocus();
        // Leaving the last row and returning resets that count, so again two presses are needed.
        QTest::keyClick(view, Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(dialog.rows()->currentRow(), 2);
        QTest::keyClick(view, Qt::Key_Down);
        QVERIFY(!grid->isSearchPanelOpen());
        QTest::keyClick(view, Qt::Key_Down);
        QVERIFY(grid->isSearchPanelOpen());
        grid->closeSearchPanel();
        // F3 opens the panel even when the OK button has focus, and it does not close the dialog.
        NamedChild<QPushButton>(dialog, "btnOK")->setFocus();
        QTest::keyClick(NamedChild<QPushButton>(dialog, "btnOK"), Qt::Key_F3);
        QVERIFY(grid->isSearchPanelOpen());
        QVERIFY(dialog.isVisible());
    }

    void editCallback()
    {
        // With no edit callback given, the edit button is disabled.
        TFSelectKodeName without;
        QVERIFY(!NamedChild<QPushButton>(without, "btnEdit")->isEnabled());

        int calls = 0;
        ScriptedDialogs dialogs;
        dialogs.queue<TFSelectKodeName>([&calls](TFSelectKodeName &d) {
            QVERIFY(NamedChild<QPushButton>(d, "btnEdit")->isEnabled());
            QCOMPARE(NamedChild<QPushButton>(d, "btnEdit")->toolTip(), QStringLiteral("Edit Data..."));
            // F2 in the search edit and a click on the edit button each call the callback once,
            // and neither one closes the lookup.
            QTest::keyClick(NamedChild<TDBGridEh>(d, "DBGridEh1")->searchEdit(), Qt::Key_F2);
            QCOMPARE(calls, 1);
            QTest::mouseClick(NamedChild<QPushButton>(d, "btnEdit"), Qt::LeftButton);
            QCOMPARE(calls, 2);
            QVERIFY(d.isVisible());  // the lookup stays open
            // Cancelling ends the dialog, so the call below returns false while the callback count
            // stays at 2.
            d.cancelClicked();
        });
        QStringList result;
        QVERIFY(!SelectKodeName(ThreeRows, DisplayFields, Titles, {}, Returned, {}, result, 0, 0, {},
                                [&calls] { ++calls; }));
        QCOMPARE(calls, 2);
    }

    void valuesAreBoundAndOnlyQueriesRun()
    {
        ScriptedDialogs dialogs;
        dialogs.queue<TFSelectKodeName>([](TFSelectKodeName &d) {
            QCOMPARE(d.rows()->rowCount(), 1);
            d.okClicked();
        });
        QStringList result;
        // The named parameters are bound as values, so the text with quotes is compared literally
        // and cannot widen the where clause. The single row returned carries kode 001.
        QVERIFY(SelectKodeName(QStringLiteral("select kode, nama from sys_unit where nama = :nama or kode = :kode"),
                               {QStringLiteral("nama")}, {QStringLiteral("Unit")}, {}, {QStringLiteral("kode")}, {},
                               result, 0, 0, {}, {},
                               {{QStringLiteral("nama"), QStringLiteral("x' or '1'='1")},
                                {QStringLiteral("kode"), QStringLiteral("001")}}));
        QCOMPARE(result, QStringList{QStringLiteral("001")});

        const qint64 units = ValueOn(m_db.connection(), QStringLiteral("select count(*) from sys_unit")).toLongLong();
        QVERIFY(units > 0);
        // DbErrorOf collects the error raised for a statement that is not a query. The row count
        // afterwards shows nothing was deleted.
        const QString refused =
            DbErrorOf([&] { SelectKodeName(QStringLiteral("delete from sys_unit"), {}, {}, {}, {}, {}, result); });
        QVERIFY(!refused.isEmpty());
        QCOMPARE(ValueOn(m_db.connection(), QStringLiteral("select count(*) from sys_unit")).toLongLong(), units);
        // The refused statement opened no dialog, so only the first script ran.
        QCOMPARE(dialogs.count(), 1);
    }

    // Three queued scripts answer three PilihBankAccount calls in turn: one picks an account, one
    // picks the account without a bank, and one cancels.
    void bankAccountPicker()
    {
        ScriptedDialogs dialogs;
        dialogs.queue<TFSelectKodeName>([](TFSelectKodeName &d) {
            QCOMPARE(d.size(), QSize(400, 300));
            QCOMPARE(NamedChild<TDBGridEh>(d, "DBGridEh1")->column(0).title, QStringLiteral("Bank"));
            QCOMPARE(NamedChild<TDBGridEh>(d, "DBGridEh1")->column(1).title, QStringLiteral("Nama"));
            QCOMPARE(NamedChild<TDBGridEh>(d, "DBGridEh1")->column(2).title, QStringLiteral("No. Rekening"));
            // The picker opens at 400 by 300 with Bank, Nama and No. Rekening columns; locate
            // moves the current row to the given account number before OK.
            QVERIFY(d.rows()->locate(QStringLiteral("no_rek"), QStringLiteral("333-444")));
            d.okClicked();
        });
        dialogs.queue<TFSelectKodeName>([](TFSelectKodeName &d) {
            QVERIFY(d.rows()->locate(QStringLiteral("no_rek"), QStringLiteral("777")));
            d.okClicked();
        });
        dialogs.queue<TFSelectKodeName>([](TFSelectKodeName &d) { d.cancelClicked(); });

        QString akun, nama, noRek;
        // The second account at the bank: its own id, not the bank's.
        QCOMPARE(PilihBankAccount(akun, nama, noRek), 22);
        QCOMPARE(dialogs.last().caption, QStringLiteral("Pilih Bank"));
        QCOMPARE(akun, QStringLiteral("1120104"));
        QCOMPARE(nama, QStringLiteral("PT Kalvendora Operasional"));
        QCOMPARE(noRek, QStringLiteral("333-444"));
        // An account without a bank is still chosen.
        QCOMPARE(PilihBankAccount(akun, nama, noRek), 24);
        QCOMPARE(akun, QStringLiteral("1120103"));
        // Cancelled: 0 and empty texts.
        QCOMPARE(PilihBankAccount(akun, nama, noRek), 0);
        QVERIFY(akun.isEmpty() && nama.isEmpty() && noRek.isEmpty());
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestSelectKodeName)
#include "test_select_kode_name.moc"
