// The chart of accounts window on the database: the list and its condition, searching
// from the tool bar and by typing in the grid, the parents of new accounts, the ticked
// rows that stop editing, deleting and the usage check, deletions the database refuses,
// the menu item and the modal use of the window.
#include "accounting/u_sys_akun.h"

#include "accounting/accounting_menu.h"
#include "accounting/u_cek_akun_usage.h"
#include "accounting/u_edit_akun.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/menu_registry.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/data/db_query.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <memory>
#include <tuple>

// Test functions share one database, so rows that one test adds, renames or deletes are still
// there for later tests; expected counts therefore come from chartSize on the live table rather
// than fixed numbers.
class TestSysAkun : public WindowTest
{
    Q_OBJECT

    int chartSize(const QString &where = QStringLiteral("1=1"))
    {
        // The condition is pasted into the statement as it stands, so callers pass literal SQL;
        // the default "1=1" counts the whole chart.
        return ValueOn(m_db.connection(), QStringLiteral("select count(*) from sys_akun where ") + where).toInt();
    }
    static int rowOf(const TFSysAkun &form, const QString &code)
    {
        // Scans the form's own list in order and returns the first row whose kode matches, or -1
        // when the code is not listed; tests use the same index as a grid row for cellText.
        const DataSet &akun = *form.rows();
        for (int row = 0; row < akun.rowCount(); ++row)
            if (akun.valueAt(row, akun.fieldIndex(QStringLiteral("kode"))).toString() == code)
                return row;
        return -1;
    }
    static void goTo(TFSysAkun &form, const QString &code)
    {
        const int row = rowOf(form, code);
        // QVERIFY2 returns only from this helper, so after a failure the caller goes on with the
        // previous current row while the failure is still recorded with the code as its message.
        QVERIFY2(row >= 0, qPrintable(code));
        form.rows()->setCurrentRow(row);
    }
    static QString currentCode(const TFSysAkun &form) { return form.rows()->value(QStringLiteral("kode")).toString(); }
    static void trigger(TFSysAkun &form, const char *action)
    {
        // A missing action fails the test with its name, and like goTo the failure returns only
        // from this helper.
        QAction *a = form.action(QString::fromLatin1(action));
        QVERIFY2(a, action);
        a->trigger();
    }

private slots:
    // What is typed is found as it stands, any case: a quote is text, "%" and "_" find
    // themselves and no other character.
    void searchFindsTheTypedTextAsItStands_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        // "Diskon 10 Xenon" (1150104) must not match, which would happen if "%" worked as a
        // wildcard.
        QTest::newRow("percent") << "10%" << QStringList{"1150103"};
        QTest::newRow("percent alone") << "%" << QStringList{"1150103"};
        // "Komisi Zeta Bank" must not match, which would happen if "_" stood for any one
        // character, here the space.
        QTest::newRow("underscore") << "_zeta" << QStringList{"1150106"};
        // Lower-case text with a quote finds "Titipan O'Brien": the search ignores case and the
        // quote does not end the text.
        QTest::newRow("quote, lower case") << "o'brien" << QStringList{"1150105"};
        // Both Zeta accounts, in code order, because the comparison is against the whole list in
        // order.
        QTest::newRow("plain text, both") << "zeta" << QStringList{"1150106", "1150107"};
    }
    // Runs after initTestCase although declared before it, since QtTest always calls initTestCase
    // first, so the rows seeded there are present.
    void searchFindsTheTypedTextAsItStands()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        TFSysAkun form;
        // Records every message box the form shows; a count of 0 means the search raised no error
        // box.
        ScriptedAnswerer boxes;
        // Setting the text alone must re-read the list; no button is pressed.
        NamedChild<TButtonedEdit>(form, "ButtonedEdit1")->setText(typed);
        QCOMPARE(boxes.count(), 0);
        QStringList found;
        for (int row = 0; row < form.rows()->rowCount(); ++row)
            found << form.rows()->valueAt(row, form.rows()->fieldIndex(QStringLiteral("kode"))).toString();
        QCOMPARE(found, codes);
    }

    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        // Journal 1 with a line on 1110102 makes that account used, which the delete test expects
        // to be refused with "sudah dipakai" and the usage test shows.
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("insert into acc_jurnal (id, tgl_buku, tgl_bukti, unit, jenis) "
                                      "values (1, '2024-05-01', '2024-05-01', '001', 'JU0')")));
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, debet) "
                                      "values (1, '1110102', 25)")));
        // An inactive account whose name contains "Persediaan": the search finds it, and the
        // active-only filter must then drop it.
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("insert into sys_akun (kode, rekening, level, tipe, active) "
                                      "values ('1150102', 'Persediaan Lama', 5, 'D', 'N')")));
        // Names with the characters a search must take as they are.
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("insert into sys_akun (kode, rekening, level, tipe, active) values "
                                      "('1150103', 'Diskon 10% Xenon', 5, 'D', 'Y'), "
                                      "('1150104', 'Diskon 10 Xenon', 5, 'D', 'Y'), "
                                      "('1150105', 'Titipan O''Brien', 5, 'D', 'Y'), "
                                      "('1150106', 'Komisi_Zeta', 5, 'D', 'Y'), "
                                      "('1150107', 'Komisi Zeta Bank', 5, 'D', 'Y')")));
    }
    // Runs before each test function, so every form reads the shared connection again, whatever
    // connection an earlier test opened.
    void init() { SetKoneksi(&m_shared.connection()); }

    void listShowsTheChartAsATree()
    {
        TFSysAkun form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Daftar Rekening"));
        QCOMPARE(form.rows()->rowCount(), chartSize());
        TDBGridEh *grid = form.grid();
        // Codes are shown split into parts of 1, 1, 1, 2 and 2 digits: 1000000 becomes 1.0.0.00.00
        // and 1110101 becomes 1.1.1.01.01.
        QCOMPARE(grid->cellText(0, 0), QStringLiteral("1.0.0.00.00"));
        QCOMPARE(grid->cellText(0, 1), QStringLiteral("   Aktiva"));
        const int kasBesar = rowOf(form, QStringLiteral("1110101"));
        QCOMPARE(grid->cellText(kasBesar, 0), QStringLiteral("1.1.1.01.01"));
        // Names are indented by depth: 3 spaces for the top account and 15 for the five-part code
        // 1110101, i.e. three per level.
        QCOMPARE(grid->cellText(kasBesar, 1), QString(15, u' ') + QStringLiteral("Kas Besar"));
        QCOMPARE(grid->cellText(kasBesar, 2), QStringLiteral("D"));
        QCOMPARE(grid->column(4).title, QStringLiteral("Data"));
        QCOMPARE(grid->cellText(kasBesar, 4), QStringLiteral("GL/Saldo/Jurnal \u00bb"));
        // Its three buttons belong to the ledger, the balance and a new journal.
        QCOMPARE(grid->column(4).buttons.size(), 3);
        // Each button carries its action in its data, so a click runs the same action as the menu.
        QCOMPARE(grid->column(4).buttons.at(0).action.data(), form.action(QStringLiteral("acGL")));
        QCOMPARE(grid->column(4).buttons.at(1).action.data(), form.action(QStringLiteral("acViewBalance")));
        QCOMPARE(grid->column(4).buttons.at(2).action.data(), form.action(QStringLiteral("acNewJurnal")));
        // The row check boxes are what editWithTickedRows and anyTickStopsDeleteAndUsage tick.
        QVERIFY(grid->hasRowCheckBoxes());
        // Codes in order.
        QVERIFY(rowOf(form, QStringLiteral("1100000")) < rowOf(form, QStringLiteral("1110000")));
        // The ledger opens from here; the balance and a new journal are without effect: disabled.
        QVERIFY(form.action(QStringLiteral("acGL"))->isEnabled());
        for (const char *name : {"acViewBalance", "acNewJurnal"})
            QVERIFY2(!form.action(QString::fromLatin1(name))->isEnabled(), name);
        // The default action of the popup menu is the usage check, the one a double-click runs in
        // usageOfTheCurrentAccount.
        QCOMPARE(form.popupMenu()->defaultAction(), form.action(QStringLiteral("acInfoUsage")));
        QCOMPARE(form.action(QStringLiteral("acHapus"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        QCOMPARE(form.action(QStringLiteral("acInsertChild"))->shortcut(), QKeySequence(Qt::Key_Insert));
    }

    void searchAndActiveOnlyReReadTheList()
    {
        TFSysAkun form;
        NamedChild<TButtonedEdit>(form, "ButtonedEdit1")->setText(QStringLiteral("persediaan"));
        // The expected count uses the database's own "like", so it follows the same case rules as
        // the search.
        QCOMPARE(form.rows()->rowCount(), chartSize(QStringLiteral("rekening like '%persediaan%'")));
        QVERIFY(rowOf(form, QStringLiteral("1150102")) >= 0);
        // Checking the action re-reads the list at once and keeps the search text as a second
        // condition.
        form.action(QStringLiteral("acActive"))->setChecked(true);
        QCOMPARE(form.rows()->rowCount(), chartSize(QStringLiteral("rekening like '%persediaan%' and active = 'Y'")));
        QCOMPARE(rowOf(form, QStringLiteral("1150102")), -1);
        // Text of blanks only counts as no search, so all active accounts are listed while the
        // filter stays on.
        NamedChild<TButtonedEdit>(form, "ButtonedEdit1")->setText(QStringLiteral("  "));
        QCOMPARE(form.rows()->rowCount(), chartSize(QStringLiteral("active = 'Y'")));
        // Quotes and backslashes are searched for, never part of the statement.
        ScriptedAnswerer boxes;
        // If this text became part of the statement, "or '1'='1" would list every row or the
        // trailing backslash would break the statement; zero rows and no box show it was searched
        // for as text.
        NamedChild<TButtonedEdit>(form, "ButtonedEdit1")->setText(QStringLiteral("x' or '1'='1\\"));
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(form.rows()->rowCount(), 0);
    }

    void typingInTheGridSearchesFromTheToolBar()
    {
        TFSysAkun form;
        // The window must be shown and active, or focus changes and key clicks do not reach the
        // widgets.
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTableView *view = form.grid()->view();
        view->setFocus();
        // A printable key in the grid moves focus to the search edit and puts the character there,
        // with the cursor after it.
        QTest::keyClick(view, 'b');
        QVERIFY(NamedChild<TButtonedEdit>(form, "ButtonedEdit1")->hasFocus());
        QCOMPARE(NamedChild<TButtonedEdit>(form, "ButtonedEdit1")->text(), QStringLiteral("b"));
        QCOMPARE(NamedChild<TButtonedEdit>(form, "ButtonedEdit1")->cursorPosition(), 1);
        // "bank bca" leaves one account, and that account becomes the current row.
        QTest::keyClicks(NamedChild<TButtonedEdit>(form, "ButtonedEdit1"), QStringLiteral("ank bca"));
        QCOMPARE(form.rows()->rowCount(), 1);
        QCOMPARE(currentCode(form), QStringLiteral("1120101"));
        // Down in the search edit hands focus back to the grid.
        QTest::keyClick(NamedChild<TButtonedEdit>(form, "ButtonedEdit1"), Qt::Key_Down);
        QVERIFY(view->hasFocus());
        // Typing again replaces the search.
        QTest::keyClick(view, '7');
        // The text is "7", not "bank bca7": a key from the grid starts a new search.
        QCOMPARE(NamedChild<TButtonedEdit>(form, "ButtonedEdit1")->text(), QStringLiteral("7"));
        // Ctrl+F goes back to the search edit with its text selected.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(NamedChild<TButtonedEdit>(form, "ButtonedEdit1")->hasFocus());
        QCOMPARE(NamedChild<TButtonedEdit>(form, "ButtonedEdit1")->selectedText(), QStringLiteral("7"));
    }

    void refreshKeepsTheCurrentRow()
    {
        TFSysAkun form;
        goTo(form, QStringLiteral("1210103"));
        // Inserted behind the form's back with a code that sorts before 1210103, so after the
        // refresh the current account sits one row lower; the row must be found again by code, not
        // by index.
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("insert into sys_akun (kode, rekening, level) values "
                                      "('1000001', 'Sisipan', 5)")));
        trigger(form, "acRefresh");
        QCOMPARE(currentCode(form), QStringLiteral("1210103"));
        QVERIFY(rowOf(form, QStringLiteral("1000001")) >= 0);
        // Removes the row so it does not change counts in later tests.
        QVERIFY(ExecOn(m_db.connection(), QStringLiteral("delete from sys_akun where kode = '1000001'")));
    }

    // "Tambah Akun" adds beside the current account (under its parent, as the database
    // works it out), "Tambah Sub-Akun" below it.
    void parentOfTheNewAccount_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("parent");
        // A level-1 account's parent is the root code 0000000.
        QTest::newRow("beside a level-1 account") << "1000000"
                                                  << "acNew"
                                                  << "0000000";
        QTest::newRow("beside a level-3 account") << "1110000"
                                                  << "acNew"
                                                  << "1100000";
        // A posting account's parent is its level-4 code, 1110101 giving 1110100.
        QTest::newRow("beside a posting account") << "1110101"
                                                  << "acNew"
                                                  << "1110100";
        QTest::newRow("below a level-3 account") << "1110000"
                                                 << "acInsertChild"
                                                 << "1110000";
        QTest::newRow("below a level-1 account") << "2000000"
                                                 << "acInsertChild"
                                                 << "2000000";
    }
    void parentOfTheNewAccount()
    {
        QFETCH(QString, current);
        QFETCH(QString, action);
        QFETCH(QString, parent);
        TFSysAkun form;
        goTo(form, current);
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        QString given;
        // The handler runs when the edit dialog opens; it records the parent it was given and
        // cancels, so nothing is saved.
        dialogs.queue<TFEditAKun>([&](TFEditAKun &d) {
            given = d.parentCode();
            d.cancelClicked();
        });
        trigger(form, action.toLatin1().constData());
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(given, parent);
        QCOMPARE(boxes.count(), 0);
        // Cancelling leaves the current row where it was.
        QCOMPARE(currentCode(form), current);
    }

    void newAccountIsAnnouncedAndListed()
    {
        TFSysAkun form;
        goTo(form, QStringLiteral("1160100"));
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditAKun>([](TFEditAKun &d) {
            // The proposed code is checked before anything is saved.
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eKode")->text(), QStringLiteral("1160103"));
            NamedChild<TEdit>(d, "eRek")->setText(QStringLiteral("Asuransi Dibayar Dimuka"));
            d.simpanClicked();
        });
        trigger(form, "acInsertChild");
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().kind, BoxKind::Informasi);
        // The box text uses "\r" between lines and shows the code in its dotted form.
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Akun baru\rKode: 1.1.6.01.03\rRekening: Asuransi Dibayar Dimuka\rTelah ditambahkan."));
        // The new account is not removed, so it stays in the chart for later tests.
        const int row = rowOf(form, QStringLiteral("1160103"));
        QVERIFY(row >= 0);
        // The new account is listed at once, indented as a level-5 account.
        QCOMPARE(form.grid()->cellText(row, 1), QString(15, u' ') + QStringLiteral("Asuransi Dibayar Dimuka"));
    }

    void emptyChartStartsAtTheRoot()
    {
        TestDatabase empty;
        KV_CREATE_TEST_DATABASE(empty);
        // Foreign key checks are turned off only around the truncate, because the database refuses
        // to truncate a table that other tables reference.
        QVERIFY(ExecOn(empty.connection(), QStringLiteral("set foreign_key_checks = 0")));
        QVERIFY(ExecOn(empty.connection(), QStringLiteral("truncate table sys_akun")));
        QVERIFY(ExecOn(empty.connection(), QStringLiteral("set foreign_key_checks = 1")));
        SharedConnection shared;
        // The form reads through this connection, so it lists the empty chart; init restores the
        // shared one for the next test.
        KV_OPEN_SHARED_CONNECTION(shared, empty);
        TFSysAkun form;
        QCOMPARE(form.rows()->rowCount(), 0);
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        QStringList parents, codes;
        // Two handlers, one for each of the two actions below, taken in order.
        for (int i = 0; i < 2; ++i)
            dialogs.queue<TFEditAKun>([&](TFEditAKun &d) {
                parents.append(d.parentCode());
                codes.append(NamedChild<TButtonedEdit>(d, "eKode")->text());
                d.cancelClicked();
            });
        trigger(form, "acNew");
        trigger(form, "acInsertChild");
        QCOMPARE(parents, (QStringList{QStringLiteral("0000000"), QStringLiteral("0000000")}));
        // Both actions start from the root and propose 1000000, as there is no current account.
        QCOMPARE(codes, (QStringList{QStringLiteral("1000000"), QStringLiteral("1000000")}));
        // Nothing to edit, delete or look up.
        trigger(form, "acEdit");
        trigger(form, "acHapus");
        trigger(form, "acInfoUsage");
        // With no current row, editing, deleting and the usage check open nothing and show no box.
        QCOMPARE(dialogs.count(), 2);
        QCOMPARE(boxes.count(), 0);
    }

    void editWithTickedRows()
    {
        TFSysAkun form;
        goTo(form, QStringLiteral("1150101"));
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        form.grid()->setRowSelected(rowOf(form, QStringLiteral("1110101")), true);
        form.grid()->setRowSelected(rowOf(form, QStringLiteral("1110102")), true);
        trigger(form, "acEdit");
        QCOMPARE(dialogs.count(), 0);
        // Two ticked rows stop editing with a message before any dialog opens.
        QCOMPARE(boxes.last().text, QStringLiteral("Hanya satu rekening yang dapat diedit."));
        // One ticked row: the current account is edited all the same.
        form.grid()->setRowSelected(rowOf(form, QStringLiteral("1110102")), false);
        QString edited;
        dialogs.queue<TFEditAKun>([&](TFEditAKun &d) {
            edited = NamedChild<TButtonedEdit>(d, "eKode")->text();
            NamedChild<TEdit>(d, "eRek")->setText(QStringLiteral("Persediaan Alat Tulis"));
            d.simpanClicked();
        });
        trigger(form, "acEdit");
        QCOMPARE(edited, QStringLiteral("1150101"));
        QCOMPARE(boxes.last().text, QStringLiteral("Akun telah diupdate."));
        QCOMPARE(currentCode(form), QStringLiteral("1150101"));
        // The list shows the new name without a refresh, and the current row stays on the edited
        // account.
        QCOMPARE(form.rows()->value(QStringLiteral("rekening")).toString(), QStringLiteral("Persediaan Alat Tulis"));
    }

    void deleteAsksAndTheDatabaseDecides_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("parentNote");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("refusal");  // empty: deleted after "Ya"
        QTest::newRow("unused posting account, Tidak") << "1160101" << false << mrTidak << "";
        // Deleting 1160101 would break the later row for its parent 1160100, which needs a
        // sub-account; the test puts it back.
        QTest::newRow("unused posting account, Ya") << "1160101" << false << mrYa << "";
        // Refused because of the journal line seeded in initTestCase.
        QTest::newRow("with journal lines") << "1110102" << false << mrYa << "sudah dipakai";
        QTest::newRow("role account of a customer") << "2110201" << false << mrYa << "masih dipakai oleh customer";
        // Parents of level 4 and above get an information note before the confirmation.
        QTest::newRow("parent with sub-accounts") << "1160100" << true << mrYa << "masih memiliki sub-perkiraan";
        // 1210200 is made only for this row, as a level-4 account without sub-accounts, so the
        // note shows and the delete goes through.
        QTest::newRow("unused level-4 account") << "1210200" << true << mrYa << "";
    }
    void deleteAsksAndTheDatabaseDecides()
    {
        QFETCH(QString, code);
        QFETCH(bool, parentNote);
        QFETCH(int, answer);
        QFETCH(QString, refusal);
        if (code == QLatin1String("1210200"))
            QVERIFY(ExecOn(m_db.connection(),
                           QStringLiteral("insert into sys_akun (kode, rekening, level) values "
                                          "('1210200', 'Harta Tak Berwujud', 4)")));
        // Counted after the optional insert, so "before" includes 1210200.
        const int before = chartSize();
        TFSysAkun form;
        goTo(form, code);
        ScriptedAnswerer boxes;
        boxes.queue(answer);
        trigger(form, "acHapus");
        // The one queued answer was used.
        QCOMPARE(boxes.pendingAnswers(), 0);
        int box = 0;
        if (parentNote) {
            QCOMPARE(boxes.boxes().at(box).kind, BoxKind::Informasi);
            QVERIFY(boxes.boxes().at(box).text.startsWith(
                QStringLiteral("Penghapusan perkiraan level 1,2,3 dan 4 akan menghapus perkiraan anaknya.\r")));
            ++box;
        }
        QCOMPARE(boxes.boxes().at(box).kind, BoxKind::Konfirmasi);
        QCOMPARE(boxes.boxes().at(box).text, QStringLiteral("Hapus akun yang dipilih?"));
        ++box;
        // A row is deleted only when the answer is "Ya" and the database does not refuse.
        const bool deleted = answer == mrYa && refusal.isEmpty();
        if (!refusal.isEmpty()) {
            // A refusal adds exactly one error box after the confirmation, and its text holds the
            // database's reason.
            QCOMPARE(boxes.count(), box + 1);
            QCOMPARE(boxes.last().kind, BoxKind::Error);
            QVERIFY2(boxes.last().text.contains(refusal), qPrintable(boxes.last().text));
        } else {
            QCOMPARE(boxes.count(), box);
        }
        QCOMPARE(chartSize(), deleted ? before - 1 : before);
        // The deletion is checked in the table and in the form's list.
        QCOMPARE(chartSize(QStringLiteral("kode = '%1'").arg(code)), deleted ? 0 : 1);
        QCOMPARE(rowOf(form, code) >= 0, !deleted);
        // Restores 1160101 so the parent row that follows still has a sub-account.
        if (deleted && code == QLatin1String("1160101"))  // for the later rows of the table
            QVERIFY(ExecOn(m_db.connection(),
                           QStringLiteral("insert into sys_akun (kode, rekening, level) values "
                                          "('1160101', 'Sewa Dibayar Dimuka', 5)")));
    }

    void anyTickStopsDeleteAndUsage_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("delete") << "acHapus";
        QTest::newRow("usage") << "acInfoUsage";
    }
    void anyTickStopsDeleteAndUsage()
    {
        QFETCH(QString, action);
        const int before = chartSize();
        TFSysAkun form;
        goTo(form, QStringLiteral("1160101"));
        // The only tick is on the current row, and it still blocks both actions.
        form.grid()->setRowSelected(rowOf(form, QStringLiteral("1160101")), true);
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        trigger(form, action.toLatin1().constData());
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().kind, BoxKind::Error);
        // Delete and usage show the same message.
        QCOMPARE(boxes.last().text, QStringLiteral("Hanya satu perkiraan yang dapat dihapus dalam satu saat."));
        QCOMPARE(dialogs.count(), 0);
        // Nothing was deleted.
        QCOMPARE(chartSize(), before);
    }

    void usageOfTheCurrentAccount()
    {
        TFSysAkun form;
        // The window is shown so that visualRect gives the cell's real place for the mouse clicks.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        goTo(form, QStringLiteral("1110102"));
        ScriptedDialogs dialogs;
        QStringList shown;
        // One handler for the action and one for the double-click; each reads the account shown
        // and closes with OK.
        for (int i = 0; i < 2; ++i)
            dialogs.queue<TFCekAkunUsage>([&](TFCekAkunUsage &d) {
                shown.append(NamedChild<TButtonedEdit>(d, "eAkun")->text());
                NamedChild<QPushButton>(d, "btnOK")->click();
            });
        trigger(form, "acInfoUsage");
        QTableView *view = form.grid()->view();
        const QRect cell = view->visualRect(view->model()->index(rowOf(form, QStringLiteral("1110102")), 1));
        // A single click before the double-click keeps the row current, so both opens check the
        // same account.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(shown,
                 (QStringList{QStringLiteral("1.1.1.01.02 Kas Kecil"), QStringLiteral("1.1.1.01.02 Kas Kecil")}));
    }

    void menuItemOpensTheWindow()
    {
        RegisterAccountingMenu();
        QVERIFY(HasMenuHandler(QStringLiteral("DaftarRekening1")));
        // The handler is called with a null argument and opens the window without one.
        MenuHandlerFor(QStringLiteral("DaftarRekening1"))(nullptr);
        TFSysAkun *opened = nullptr;
        // The opened window is found among the visible top-level widgets, not returned by the
        // handler.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TFSysAkun *>(w); form && form->isVisible())
                opened = form;
        QVERIFY(opened);
        QCOMPARE(opened->rows()->rowCount(), chartSize());
        QVERIFY(QTest::qWaitForWindowExposed(opened));
        goTo(*opened, QStringLiteral("1110101"));
        // Saves a picture of the window in the temporary folder.
        opened->grab().save(QDir::temp().filePath(QStringLiteral("kv_sys_akun.png")));
        QPointer<TFSysAkun> watch(opened);
        trigger(*opened, "acClose");
        // QPointer turns null once the window is destroyed; QTRY_VERIFY keeps processing events
        // until the deferred delete has run.
        QTRY_VERIFY(watch.isNull());  // freed on close
    }

    void modalUseTakesAShareOfTheScreen()
    {
        ScriptedDialogs dialogs;
        QSize size;
        QSize expected;
        dialogs.queue<QDialog>([&](QDialog &d) {
            const QRect area = d.screen()->availableGeometry();
            // Integer shares of the available area: on 1920×1040 this gives 1344×624.
            expected = QSize(area.width() * 70 / 100, area.height() * 60 / 100);
            size = d.size();
            auto *form = d.findChild<TFSysAkun *>();
            QVERIFY(form);
            QCOMPARE(form->rows()->rowCount(), chartSize());
            // Closing from inside the form must hide the wrapping dialog and end its exec.
            form->action(QStringLiteral("acClose"))->trigger();
            QVERIFY(!d.isVisible());
        });
        ShowSysAkunModal();
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().caption, QStringLiteral("Daftar Rekening"));
        // The dialog records how it was ended; TagClosed means by the close action.
        QCOMPARE(dialogs.last().tag, TagClosed);
        QCOMPARE(size, expected);
    }
};

QTEST_MAIN(TestSysAkun)
#include "test_sys_akun.moc"
