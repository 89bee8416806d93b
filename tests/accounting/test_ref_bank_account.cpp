// The bank accounts window on the database: the order of the required fields, saving
// and editing through the lookups with texts that hold quotes and backslashes, the
// accounts the "Akun" lookup offers, a failed save that keeps the panel, an edit that
// another workstation's change or deletion refuses, and deleting (asked first; refused
// while a booking was paid into the account).
#include "accounting/u_ref_bank_account.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/data/row_as_read.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Picks the lookup's row whose field holds the value.
std::function<void(TFSelectKodeName &)> pick(const QString &field, const QString &value)
{
    // value and field are captured by copy because the lambda runs later, when the window opens
    // its lookup; a failed locate returns from the lambda without pressing OK and fails the test.
    return [field, value](TFSelectKodeName &dialog) {
        QVERIFY2(dialog.rows()->locate(field, value), qPrintable(value));
        // okClicked takes the located row as the choice and closes the lookup.
        dialog.okClicked();
    };
}

}  // namespace

class TestRefBankAccount : public WindowTest
{
    Q_OBJECT

    bool exec(const QString &sql) { return ExecOn(m_db.connection(), sql); }
    // Reads the first value of a query on the test database.
    QVariant value(const QString &sql) { return ValueOn(m_db.connection(), sql); }
    // Counts every row of ref_bank_account, whatever its master_table.
    int ownAccounts() { return value(QStringLiteral("select count(*) from ref_bank_account")).toInt(); }

    // Fills the panel in add mode through the two lookups and the two edits.
    void fillNew(TFRefBankAccount &window, ScriptedDialogs &dialogs, const QString &bank, const QString &akun,
                 const QString &noRek, const QString &atasNama)
    {
        // Each dialog step is queued before the call that opens the lookup, so ScriptedDialogs
        // already has a step waiting when the dialog appears.
        window.addClicked();
        dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("nama"), bank));
        window.pilihBank();
        dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("kode"), akun));
        window.pilihAkun();
        NamedChild<TEdit>(window, "eRekening")->setText(noRek);
        NamedChild<TEdit>(window, "eAtasNama")->setText(atasNama);
    }

private slots:
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        // Copies the chart of accounts once for the whole run, so init can put back any account a
        // test deletes, such as 1120103 in failedSaveKeepsThePanel.
        QVERIFY(exec(QStringLiteral("create table akun_asli as select * from sys_akun")));
    }

    // Every test starts from two banks, no bank account or booking, and the chart of
    // accounts as it was loaded.
    void init()
    {
        // Deletion order follows the references: bookings name an account through payment_bank_id,
        // and accounts name a bank.
        QVERIFY(exec(QStringLiteral("delete from trans_issued")));
        QVERIFY(exec(QStringLiteral("delete from ref_bank_account")));
        QVERIFY(exec(QStringLiteral("delete from ref_bank")));
        // Re-inserts only the codes missing at this point, so codes still present are neither
        // duplicated nor overwritten.
        QVERIFY(exec(QStringLiteral("insert into sys_akun select * from akun_asli a "
                                    "where not exists (select 1 from sys_akun s where s.kode = a.kode)")));
        // Puts the bank prefix back to 112, since akunLookupOffersFreeBankAccountsOnly changes it
        // to 111.
        QVERIFY(exec(QStringLiteral("update ref_general_account_akun_prefix set akun = '112' "
                                    "where nama = 'PREFIX_BANK'")));
        QVERIFY(exec(QStringLiteral("insert into ref_bank (id, kode, nama, alamat) values "
                                    "(1, '014', 'Bank Central Asia', 'Jl. MH Thamrin 1'), "
                                    "(2, '008', 'Bank Mandiri', 'Jl. Gatot Subroto')")));
    }

    void requiredFieldsInOrder_data()
    {
        // bank and akun say whether each lookup is used to make a choice; message is the single
        // warning expected.
        QTest::addColumn<bool>("bank");
        QTest::addColumn<bool>("akun");
        QTest::addColumn<QString>("noRek");
        QTest::addColumn<QString>("atasNama");
        QTest::addColumn<QString>("message");
        // With everything blank the account is reported first, so it is checked before the bank.
        QTest::newRow("all blank") << false << false << ""
                                   << ""
                                   << "Akun/Perkiraan masih kosong.";
        QTest::newRow("only the bank") << true << false << "1"
                                       << "PT"
                                       << "Akun/Perkiraan masih kosong.";
        // With an account but no bank, the bank message appears: the bank is the second check.
        QTest::newRow("account, no bank") << false << true << "1"
                                          << "PT"
                                          << "Bank masih kosong.";
        // A number made only of spaces counts as blank.
        QTest::newRow("no number") << true << true << "  "
                                   << "PT"
                                   << "No. Rekening Bank masih kosong.";
        // The holder is the last field checked.
        QTest::newRow("no holder") << true << true << "1"
                                   << ""
                                   << "Nama Pemegang Rekening masih kosong.";
    }
    void requiredFieldsInOrder()
    {
        QFETCH(bool, bank);
        QFETCH(bool, akun);
        QFETCH(QString, noRek);
        QFETCH(QString, atasNama);
        QFETCH(QString, message);
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFRefBankAccount window;
        window.show();
        // The window is shown so that focus can be checked after the refusal.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.addClicked();
        if (bank) {
            dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("nama"), QStringLiteral("Bank Mandiri")));
            window.pilihBank();
        }
        if (akun) {
            dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("kode"), QStringLiteral("1120102")));
            window.pilihAkun();
        }
        NamedChild<TEdit>(window, "eRekening")->setText(noRek);
        NamedChild<TEdit>(window, "eAtasNama")->setText(atasNama);

        // saveClicked returns false when it refuses to save.
        QVERIFY(!window.saveClicked());
        // Only the first missing field is reported, in one Warning box.
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Warning);
        QCOMPARE(answers.last().text, message);
        QCOMPARE(ownAccounts(), 0);
        // The entry panel stays open so the field can be corrected.
        QVERIFY(!NamedChild<QWidget>(window, "pnlEntry")->isHidden());
        // The field named is the one to correct.
        QWidget *field = message.startsWith(QStringLiteral("Akun"))
            ? static_cast<QWidget *>(NamedChild<TButtonedEdit>(window, "eAkun"))
            : message.startsWith(QStringLiteral("Bank"))
            ? static_cast<QWidget *>(NamedChild<TButtonedEdit>(window, "eBank"))
            : message.startsWith(QStringLiteral("No."))
            ? static_cast<QWidget *>(NamedChild<TEdit>(window, "eRekening"))
            : static_cast<QWidget *>(NamedChild<TEdit>(window, "eAtasNama"));
        // The first word of the message picks the field: Akun means eAkun, Bank means eBank, No.
        // means eRekening, anything else eAtasNama.
        QCOMPARE(QApplication::focusWidget(), field);
    }

    void savesAndEditsWithQuotesAndBackslashes()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFRefBankAccount window;
        // The entry panel stays hidden until Add or Edit is used.
        QVERIFY(NamedChild<QWidget>(window, "pnlEntry")->isHidden());
        const QString holder = QStringLiteral("PT O'Brien \\ Kalvendora");
        // The number puts a backslash right before a quote, and the holder holds both, to check
        // that each reaches the database unchanged.
        const QString number = QStringLiteral("123\\'456");
        fillNew(window, dialogs, QStringLiteral("Bank Mandiri"), QStringLiteral("1120102"), number, holder);
        // The account edit shows the code with a dot between its levels ("1120102" becomes
        // "1.1.2.01.02"), then " : " and a name.
        QCOMPARE(NamedChild<TButtonedEdit>(window, "eAkun")->text(), QStringLiteral("1.1.2.01.02 : Bank Mandiri"));

        QVERIFY(window.saveClicked());
        // On success an Informasi box is shown and the panel closes.
        QCOMPARE(answers.last().kind, BoxKind::Informasi);
        QCOMPARE(answers.last().text, QStringLiteral("Data sudah disimpan."));
        QVERIFY(NamedChild<QWidget>(window, "pnlEntry")->isHidden());
        const QVariantMap row = RowOn(m_db.connection(), QStringLiteral("select * from ref_bank_account"));
        // The saved row is an own account, with master_id 0 and opt_inv 0.
        QCOMPARE(row.value(QStringLiteral("master_table")).toString(), QStringLiteral("own"));
        QCOMPARE(row.value(QStringLiteral("master_id")).toInt(), 0);
        // Bank Mandiri was picked by name and is stored as its id, 2.
        QCOMPARE(row.value(QStringLiteral("bank_id")).toInt(), 2);
        QCOMPARE(row.value(QStringLiteral("no_rek")).toString(), number);
        QCOMPARE(row.value(QStringLiteral("nama")).toString(), holder);
        QCOMPARE(row.value(QStringLiteral("akun")).toString(), QStringLiteral("1120102"));
        QCOMPARE(row.value(QStringLiteral("opt_inv")).toInt(), 0);

        // The list shows it with its bank and account.
        QCOMPARE(window.rows()->rowCount(), 1);
        // Columns 0, 2 and 3 hold the bank name, the holder and the account text.
        QCOMPARE(window.grid()->cellText(0, 0), QStringLiteral("Bank Mandiri"));
        QCOMPARE(window.grid()->cellText(0, 2), holder);
        QCOMPARE(window.grid()->cellText(0, 3), QStringLiteral("1.1.2.01.02 : Bank Mandiri"));

        // Edit: the row's values in the panel; the account is kept when not chosen again,
        // although the lookup no longer offers it.
        window.editClicked();
        QVERIFY(!NamedChild<QWidget>(window, "pnlEntry")->isHidden());
        QCOMPARE(NamedChild<TButtonedEdit>(window, "eBank")->text(), QStringLiteral("Bank Mandiri"));
        QCOMPARE(NamedChild<TEdit>(window, "eRekening")->text(), number);
        QCOMPARE(NamedChild<TEdit>(window, "eAtasNama")->text(), holder);
        QCOMPARE(NamedChild<TButtonedEdit>(window, "eAkun")->text(), QStringLiteral("1.1.2.01.02 : Bank Mandiri"));
        // The holder now holds double quotes.
        NamedChild<TEdit>(window, "eAtasNama")->setText(QStringLiteral("CV \"Maju\" Jaya"));
        // Only the bank is chosen again; the akun lookup is not opened, and 1120102 is no longer
        // free since this account now holds it.
        dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("nama"), QStringLiteral("Bank Central Asia")));
        window.pilihBank();
        QVERIFY(window.saveClicked());
        QCOMPARE(ownAccounts(), 1);
        const QVariantMap edited = RowOn(m_db.connection(), QStringLiteral("select * from ref_bank_account"));
        // The same id shows the save updated the row in place instead of adding one.
        QCOMPARE(edited.value(QStringLiteral("id")), row.value(QStringLiteral("id")));
        QCOMPARE(edited.value(QStringLiteral("bank_id")).toInt(), 1);
        QCOMPARE(edited.value(QStringLiteral("akun")).toString(), QStringLiteral("1120102"));
        QCOMPARE(edited.value(QStringLiteral("nama")).toString(), QStringLiteral("CV \"Maju\" Jaya"));
        QCOMPARE(window.grid()->cellText(0, 0), QStringLiteral("Bank Central Asia"));
        // Every queued dialog step was used.
        QCOMPARE(dialogs.pendingSteps(), 0);
    }

    void akunLookupOffersFreeBankAccountsOnly()
    {
        // 1120101 is an own account's; 1120102 only a supplier's; 1110101 lies outside the
        // bank prefix, 1120100 is not a posting account.
        QVERIFY(exec(QStringLiteral("insert into ref_bank_account (master_table, master_id, bank_id, no_rek, nama, "
                                    "akun) values ('own', 0, 1, '1', 'PT', '1120101'), "
                                    "('supplier', 5, 2, '2', 'Agen', '1120102')")));
        // Runs the lookup's query from FreeBankAccountsSql directly on the connection from
        // RequireKoneksi, without opening the window.
        auto offered = [] {
            QStringList codes;
            DbQuery query(RequireKoneksi(), FreeBankAccountsSql());
            for (query.open(); !query.eof(); query.next())
                codes << query.value(QStringLiteral("kode")).toString();
            return codes;
        };
        // 1120101 is missing because an own account holds it; 1120102 is still offered because
        // only a supplier's account holds it.
        QCOMPARE(offered(),
                 (QStringList{QStringLiteral("1120102"), QStringLiteral("1120103"), QStringLiteral("1120104")}));

        // The lookup as the window shows it.
        ScriptedDialogs dialogs;
        TFRefBankAccount window;
        window.addClicked();
        // The step checks the dialog's title, size, rows and first column before cancelling it.
        dialogs.queue<TFSelectKodeName>([](TFSelectKodeName &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Perkiraan Bank"));
            QCOMPARE(dialog.size(), QSize(400, 240));
            QCOMPARE(dialog.rows()->rowCount(), 3);
            QCOMPARE(NamedChild<TDBGridEh>(dialog, "DBGridEh1")->column(0).title, QStringLiteral("Akun/Perkiraan"));
            dialog.cancelClicked();
        });
        window.pilihAkun();
        // Cancelling the lookup leaves the account edit empty.
        QVERIFY(NamedChild<TButtonedEdit>(window, "eAkun")->text().isEmpty());

        // Another prefix for banks moves the offer.
        QVERIFY(
            exec(QStringLiteral("update ref_general_account_akun_prefix set akun = '111' where nama = 'PREFIX_BANK'")));
        // After the prefix changes to 111, every code offered must start with 111.
        for (const QString &code : offered())
            QVERIFY2(code.startsWith(QLatin1String("111")), qPrintable(code));
    }

    void failedSaveKeepsThePanel()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFRefBankAccount window;
        // The panel is filled for a new account on 1120103, which is free at this point.
        fillNew(window, dialogs, QStringLiteral("Bank Central Asia"), QStringLiteral("1120103"), QStringLiteral("777"),
                QStringLiteral("PT Kalvendora"));
        // Another user removes the account meanwhile.
        QVERIFY(exec(QStringLiteral("delete from sys_akun where kode = '1120103'")));

        // The database write fails because account 1120103 is gone; the Peringatan box's first
        // line, up to "\r", is the fixed failure text, and the rest may carry details.
        QVERIFY(!window.saveClicked());
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Peringatan);
        QCOMPARE(answers.last().text.section(u'\r', 0, 0),
                 QStringLiteral("Maaf. Terjadi kesalahan dan data gagal disimpan."));
        QVERIFY(!NamedChild<QWidget>(window, "pnlEntry")->isHidden());
        // The values entered stay in the panel, so the user can retry.
        QCOMPARE(NamedChild<TEdit>(window, "eRekening")->text(), QStringLiteral("777"));
        QCOMPARE(NamedChild<TEdit>(window, "eAtasNama")->text(), QStringLiteral("PT Kalvendora"));
        QCOMPARE(ownAccounts(), 0);

        // An edited row that another user changed meanwhile is not written over; one that
        // another user deleted is not reported as saved. The user is told which.
        QVERIFY(exec(QStringLiteral("insert into ref_bank_account (master_table, bank_id, no_rek, nama, akun) "
                                    "values ('own', 1, '1', 'PT', '1120101')")));
        // Cancel closes the add panel, refresh reads the account inserted behind the window, and
        // Edit opens it as the only row.
        window.cancelClicked();
        window.refresh();
        window.editClicked();
        // The number is changed behind the window after the panel has read the row.
        QVERIFY(exec(QStringLiteral("update ref_bank_account set no_rek = '2'")));
        NamedChild<TEdit>(window, "eAtasNama")->setText(QStringLiteral("PT Baru"));
        QVERIFY(!window.saveClicked());
        QCOMPARE(answers.last().kind, BoxKind::Peringatan);
        QCOMPARE(answers.last().text, RowChangedMeanwhile::changedText());
        // "2|PT": the other user's number stands, and this user's holder was not written.
        QCOMPARE(ValueOn(m_db.connection(), QStringLiteral("select concat(no_rek, '|', nama) from ref_bank_account"))
                     .toString(),
                 QStringLiteral("2|PT"));
        QVERIFY(!NamedChild<QWidget>(window, "pnlEntry")->isHidden());

        // The row is deleted while the edit panel is still open.
        QVERIFY(exec(QStringLiteral("delete from ref_bank_account")));
        QVERIFY(!window.saveClicked());
        // Checked with startsWith because more may follow the fixed text.
        QVERIFY2(answers.last().text.startsWith(RowChangedMeanwhile::deletedText()), qPrintable(answers.last().text));
        QVERIFY(!NamedChild<QWidget>(window, "pnlEntry")->isHidden());
        QCOMPARE(ownAccounts(), 0);
    }

    void deleteAsksAndIsRefusedForAnAccountInUse()
    {
        QVERIFY(exec(QStringLiteral("insert into ref_bank_account (id, master_table, bank_id, no_rek, nama, akun) "
                                    "values (11, 'own', 1, '111', 'PT', '1120101'), "
                                    "(12, 'own', 2, '222', 'PT', '1120102')")));
        // A booking paid by bank into account 11 puts that account in use.
        QVERIFY(exec(QStringLiteral("insert into trans_issued (tanggal, payment_type, payment_bank_id) "
                                    "values ('2026-01-05', 'Bank', 11)")));
        ScriptedAnswerer answers;
        TFRefBankAccount window;
        // Both accounts are listed, since the list is not limited to one bank.
        QCOMPARE(window.rows()->rowCount(), 2);

        // Nothing ticked: nothing is asked.
        window.action(QStringLiteral("acDelete"))->trigger();
        QCOMPARE(answers.count(), 0);

        // "Tidak" deletes nothing.
        window.grid()->setRowSelected(1, true);
        // "Tidak" declines the question, so both accounts stay.
        answers.queueTidak();
        window.action(QStringLiteral("acDelete"))->trigger();
        QCOMPARE(answers.last().text, QStringLiteral("Akan menghapus data dipilih?"));
        QCOMPARE(ownAccounts(), 2);

        // The account a booking was paid into stays, and the user is told why.
        window.rows()->setCurrentRow(0);
        // locate moves the current row to account 11 wherever it sits in the list.
        QVERIFY(window.rows()->locate(QStringLiteral("id"), 11));
        window.grid()->clearSelection();
        window.grid()->setRowSelected(window.rows()->currentRow(), true);
        answers.queueYa();
        window.action(QStringLiteral("acDelete"))->trigger();
        QCOMPARE(answers.last().kind, BoxKind::Error);
        // The refusal names the account by its number, 111.
        const QString refusal = answers.last().text;
        QVERIFY2(refusal.contains(QLatin1String("111")) && refusal.contains(QLatin1String("tidak dapat dihapus")),
                 qPrintable(refusal));
        QCOMPARE(ownAccounts(), 2);

        // The other one goes.
        QVERIFY(window.rows()->locate(QStringLiteral("id"), 12));
        window.grid()->clearSelection();
        window.grid()->setRowSelected(window.rows()->currentRow(), true);
        answers.queueYa();
        window.action(QStringLiteral("acDelete"))->trigger();
        // group_concat lists the ids that remain: only 11.
        QCOMPARE(value(QStringLiteral("select group_concat(id) from ref_bank_account")).toString(),
                 QStringLiteral("11"));
        // The list is read again after the delete and shows one row.
        QCOMPARE(window.rows()->rowCount(), 1);
    }

    void closeTakesItsFrameAlong()
    {
        // The area lives on the stack; addSubWindow puts the window in a frame that the area
        // holds.
        QMdiArea area;
        auto *window = new TFRefBankAccount;
        // The frame is deleted when it closes, so the list of subwindows empties only if acClose
        // closes the frame and not just the window inside it.
        area.addSubWindow(window)->setAttribute(Qt::WA_DeleteOnClose);
        area.show();
        QCOMPARE(area.subWindowList().size(), 1);
        window->action(QStringLiteral("acClose"))->trigger();
        // The frame's deletion is deferred until events run, so the count is polled.
        QTRY_COMPARE(area.subWindowList().size(), 0);
    }

    void screenshot()
    {
        QVERIFY(exec(QStringLiteral("insert into ref_bank_account (master_table, bank_id, no_rek, nama, akun) "
                                    "values ('own', 1, '123-456-789', 'PT Kalvendora Wisata', '1120101'), "
                                    "('own', 2, '987-654', 'PT Kalvendora Wisata', '1120102')")));
        TFRefBankAccount window;
        window.resize(900, 500);
        window.show();
        // The first row is made current so that Edit fills the panel from it.
        window.rows()->first();
        window.editClicked();
        QVERIFY(NamedChild<QWidget>(window, "pnlEntry")->isVisible());
        const QString path = qEnvironmentVariable("KV_SCREENSHOT_DIR");
        if (!path.isEmpty())
            QVERIFY(window.grab().save(path + QStringLiteral("/ref_bank_account.png")));
        // The grab is checked even when no directory is set, so the test always renders the
        // window.
        QVERIFY(!window.grab().isNull());
    }
};

// QTEST_MAIN builds the application and runs each private slot, with init before every test; the
// moc include is needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestRefBankAccount)
#include "test_ref_bank_account.moc"
