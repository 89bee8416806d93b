// The customers on the database: the order of the save checks, adding and editing with
// texts that hold quotes and backslashes, a customer changed or deleted meanwhile by
// another workstation, Clear, the accounts each lookup offers, the grouped list with its
// panel, deleting (refused for a customer in use), the picker of the new-issue form, and
// the category dialog (a category renamed meanwhile elsewhere is not overwritten).
#include "tests/support/named_child.h"
#include "ticketing/partner_lookups.h"
#include "ticketing/ticketing_menu.h"
#include "ticketing/u_cat_customer.h"
#include "ticketing/u_customer.h"
#include "ticketing/u_edit_customer.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/menu_registry.h"
#include "core/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/data/row_as_read.h"
#include "platform/widgets/collapsible_panel.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// Picks the lookup's row whose field holds the value.
std::function<void(TFSelectKodeName &)> pick(const QString &field, const QString &value)
{
    // The step is queued before the lookup opens and runs later, so field and value are captured
    // by copy; if locate fails, QVERIFY2 returns from the step before okClicked, so nothing is
    // picked.
    return [field, value](TFSelectKodeName &dialog) {
        QVERIFY2(dialog.rows()->locate(field, value), qPrintable(value));
        dialog.okClicked();
    };
}

// What an account lookup would put into the edit.
void setAccount(TButtonedEdit *edit, const QString &code, const QString &text)
{
    // Sets both the stored code (dataText) and the shown text, so a test can fill an account
    // without queuing a lookup step; the save tests below only need the code.
    edit->setDataText(code);
    edit->setText(text);
}

// Writes a PNG only when KV_SHOTS names a folder; with the variable unset or empty the test takes
// no picture.
void saveShot(QWidget &widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("KV_SHOTS");
    if (!dir.isEmpty())
        widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace

// The helpers below run on the test's own connection, which is also what plays the other
// workstation while a dialog or window of the code under test is open.
class TestCustomer : public WindowTest
{
    Q_OBJECT

    bool exec(const QString &sql) { return ExecOn(m_db.connection(), sql); }
    // Returns the first value of the query's result, on the test's connection.
    QVariant value(const QString &sql) { return ValueOn(m_db.connection(), sql); }
    // init leaves three customers, so tests compare this count with 3, or with 2 after a deletion.
    int customers() { return value(QStringLiteral("select count(*) from ref_customer")).toInt(); }

private slots:
    // Opens the window test's database and session once for every slot.
    void initTestCase() { KV_OPEN_WINDOW_TEST(); }

    // Every test starts from three categories and three customers, no booking.
    void init()
    {
        // Bookings are deleted first, then the journals whose det_table is ref_customer, then
        // customers, then categories: the delete test adds a booking and a journal that name
        // customers.
        QVERIFY(exec(QStringLiteral("delete from trans_issued")));
        QVERIFY(exec(QStringLiteral("delete from acc_jurnal where det_table = 'ref_customer'")));
        // categoriesAreEditedInPlace leaves its refusing trigger on ref_category_customer in
        // place; dropping it here lets the next test's setup write categories again.
        QVERIFY(exec(QStringLiteral("drop trigger if exists test_kategori_bu")));
        QVERIFY(exec(QStringLiteral("delete from ref_customer")));
        QVERIFY(exec(QStringLiteral("delete from ref_category_customer")));
        // Fixed ids let later checks name categories by number: by name the combo box lists
        // Korporat (1), Sub Agen (2), Umum (3).
        QVERIFY(exec(QStringLiteral("insert into ref_category_customer (id, kategori) values "
                                    "(1, 'Korporat'), (2, 'Sub Agen'), (3, 'Umum')")));
        // Category 2 gets two customers, category 1 one and category 3 none; the grouped list and
        // the category grid's counts rest on this split.
        QVERIFY(exec(QStringLiteral(
            "insert into ref_customer (id, category_id, nama, alamat, telepon_1, akun_piutang, akun_hutang, "
            "akun_deposit) values "
            "(10, 2, 'Bintang Tour', 'Jl. Merdeka 1', '0811', '1130102', '2110201', '2120101'), "
            "(11, 1, 'PT Andalas', 'Jl. Sudirman 5', '0812', '1130101', '2110201', '2120101'), "
            "(12, 2, 'Cahaya Travel', 'Jl. Asia Afrika', '0813', '1130102', '2110201', '2120101')")));
    }

    // Registering the ticketing menu must make the handler named DataCustomer1 available.
    void menuOpensTheList()
    {
        // The registration is called here rather than in initTestCase, so this test shows that the
        // call itself adds the handler.
        RegisterTicketingMenu();
        QVERIFY(HasMenuHandler(QStringLiteral("DataCustomer1")));
    }

    // ------------------------------------------------------------------ the dialog

    void saveChecksInOrder_data()
    {
        // Each bool column says whether that field is filled before Save is pressed.
        QTest::addColumn<bool>("nama");
        QTest::addColumn<bool>("deposit");
        QTest::addColumn<bool>("piutang");
        QTest::addColumn<bool>("hutang");
        QTest::addColumn<bool>("kategori");
        // Checked against the focus widget's objectName, so it must match the dialog's child names
        // exactly, including eAKunDeposit's capitals.
        QTest::addColumn<QString>("flagged");  // the field with the focus afterwards
        QTest::addColumn<QString>("message");
        // Every field but the category shares this warning text.
        const QString empty = QStringLiteral("Data ini masih kosong!");
        // The rows follow the check order: name, deposit, receivable, payable, category; the first
        // empty field in that order takes the focus.
        QTest::newRow("all empty") << false << false << false << false << false << "eNama" << empty;
        QTest::newRow("only the name") << true << false << false << false << false << "eAKunDeposit" << empty;
        // Deposit is empty while receivable, payable and category are filled, so it is flagged
        // even though it is not the first account on the form.
        QTest::newRow("deposit before the others") << true << false << true << true << true << "eAKunDeposit" << empty;
        QTest::newRow("receivable") << true << true << false << true << true << "eAkunPiutang" << empty;
        QTest::newRow("payable") << true << true << true << false << true << "eAkunHutang" << empty;
        // The category is only checked once all four text fields are filled, and it has its own
        // message.
        QTest::newRow("category last") << true << true << true << true << false << "cbCat"
                                       << "Kategori masih kosong!";
    }
    void saveChecksInOrder()
    {
        QFETCH(bool, nama);
        QFETCH(bool, deposit);
        QFETCH(bool, piutang);
        QFETCH(bool, hutang);
        QFETCH(bool, kategori);
        QFETCH(QString, flagged);
        QFETCH(QString, message);
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        // The queued step acts on the dialog that AddCustomer opens, then cancels it, so
        // AddCustomer returns.
        dialogs.queue<TFEditCustomer>([&](TFEditCustomer &d) {
            if (nama)
                NamedChild<TButtonedEdit>(d, "eNama")->setText(QStringLiteral("Baru"));
            if (deposit)
                setAccount(NamedChild<TButtonedEdit>(d, "eAKunDeposit"), QStringLiteral("2120101"),
                           QStringLiteral("2.1.2.01.01 : Deposit Customer"));
            if (piutang)
                setAccount(NamedChild<TButtonedEdit>(d, "eAkunPiutang"), QStringLiteral("1130101"),
                           QStringLiteral("1.1.3.01.01 : Piutang"));
            if (hutang)
                setAccount(NamedChild<TButtonedEdit>(d, "eAkunHutang"), QStringLiteral("2110201"),
                           QStringLiteral("2.1.1.02.01 : Hutang"));
            if (kategori)
                NamedChild<QComboBox>(d, "cbCat")->setCurrentIndex(0);
            // A refused save keeps the dialog open and moves the focus to the first empty field.
            QVERIFY(!d.saveClicked());
            QVERIFY(d.isVisible());
            QCOMPARE(d.focusWidget()->objectName(), flagged);
            d.cancelClicked();
        });
        // With nothing saved, AddCustomer returns 0 instead of a new id.
        QCOMPARE(AddCustomer(), 0);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, message);
        // The category warning is raised as Peringatan, every other empty field as Warning.
        QCOMPARE(answers.last().kind, flagged == QLatin1String("cbCat") ? BoxKind::Peringatan : BoxKind::Warning);
        // A refused save writes no row.
        QCOMPARE(customers(), 3);
    }

    // Values with quotes and backslashes must reach the database and come back character for
    // character, on add and on edit.
    void addsAndEditsWithQuotesAndBackslashes()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        // The trailing backslash and the apostrophe must survive the write: the stored name is
        // compared with this string.
        const QString name = QStringLiteral("O'Brien \\ Travel\\");
        // Holds double quotes, a backslash before a quote and statement text; the stored address
        // must equal this string exactly.
        const QString address = QStringLiteral("Jl. \"Baru\" 7 \\'; drop table ref_customer; --");
        dialogs.queue<TFEditCustomer>([&](TFEditCustomer &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Tambah Customer"));
            // A dialog opened by AddCustomer is in add mode and titled for adding.
            QCOMPARE(d.mode(), int(TFEditCustomer::ModeAdd));
            // The categories by name, none chosen at first.
            QCOMPARE(NamedChild<QComboBox>(d, "cbCat")->count(), 3);
            // The categories are listed by name, so index 1 is Sub Agen, whose id 2 is checked in
            // the stored row.
            QCOMPARE(NamedChild<QComboBox>(d, "cbCat")->itemText(1), QStringLiteral("Sub Agen"));
            QCOMPARE(NamedChild<QComboBox>(d, "cbCat")->currentIndex(), -1);
            NamedChild<TButtonedEdit>(d, "eNama")->setText(name);
            NamedChild<QComboBox>(d, "cbCat")->setCurrentIndex(1);
            NamedChild<TEdit>(d, "eAlamat")->setText(address);
            NamedChild<TEdit>(d, "eTelp1")->setText(QStringLiteral("0812-345"));
            NamedChild<TEdit>(d, "eTelp2")->setText(QStringLiteral("0813"));
            NamedChild<TEdit>(d, "eFax")->setText(QStringLiteral("021-555"));
            NamedChild<TEdit>(d, "eEmail")->setText(QStringLiteral("ob@example.id"));
            // pickAccount opens the lookup modally, so the step that picks the row must be queued
            // before the call.
            dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("kode"), QStringLiteral("2120101")));
            d.pickAccount(NamedChild<TButtonedEdit>(d, "eAKunDeposit"));
            dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("kode"), QStringLiteral("1130102")));
            d.pickAccount(NamedChild<TButtonedEdit>(d, "eAkunPiutang"));
            dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("kode"), QStringLiteral("2110201")));
            d.pickAccount(NamedChild<TButtonedEdit>(d, "eAkunHutang"));
            // The lookup fills the edit's shown text as the formatted account followed by its
            // name; its stored code is 1130102.
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eAkunPiutang")->text(),
                     QStringLiteral("1.1.3.01.02 : Piutang Sub Agen"));
            saveShot(d, QStringLiteral("edit_customer"));
            // saveClicked returns true and closes the dialog, which lets AddCustomer return the
            // new id.
            QVERIFY(d.saveClicked());
        });
        // AddCustomer returns the id of the new row, read back from the database below.
        const int id = AddCustomer();
        QVERIFY(id > 0);
        QCOMPARE(answers.count(), 1);
        // A successful save shows exactly one information box.
        QCOMPARE(answers.last().kind, BoxKind::Informasi);
        QCOMPARE(answers.last().text, QStringLiteral("Data customer telah disimpan."));
        // The whole row is kept to compare after the unchanged edit below.
        const QVariantMap row =
            RowOn(m_db.connection(), QStringLiteral("select * from ref_customer where id = %1").arg(id));
        QCOMPARE(row.value(QStringLiteral("nama")).toString(), name);
        QCOMPARE(row.value(QStringLiteral("alamat")).toString(), address);
        QCOMPARE(row.value(QStringLiteral("category_id")).toInt(), 2);
        QCOMPARE(row.value(QStringLiteral("telepon_1")).toString(), QStringLiteral("0812-345"));
        QCOMPARE(row.value(QStringLiteral("telepon_2")).toString(), QStringLiteral("0813"));
        QCOMPARE(row.value(QStringLiteral("fax")).toString(), QStringLiteral("021-555"));
        QCOMPARE(row.value(QStringLiteral("email")).toString(), QStringLiteral("ob@example.id"));
        QCOMPARE(row.value(QStringLiteral("akun_deposit")).toString(), QStringLiteral("2120101"));
        QCOMPARE(row.value(QStringLiteral("akun_piutang")).toString(), QStringLiteral("1130102"));
        QCOMPARE(row.value(QStringLiteral("akun_hutang")).toString(), QStringLiteral("2110201"));

        // Edit: the stored values come back; saved unchanged, the row stays as it was.
        answers.clear();
        // EditCustomer opens the same dialog titled for editing, filled from the stored row,
        // accounts included.
        dialogs.queue<TFEditCustomer>([&](TFEditCustomer &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Edit Customer"));
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eNama")->text(), name);
            QCOMPARE(NamedChild<TEdit>(d, "eAlamat")->text(), address);
            QCOMPARE(NamedChild<QComboBox>(d, "cbCat")->currentText(), QStringLiteral("Sub Agen"));
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eAKunDeposit")->dataText(), QStringLiteral("2120101"));
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eAKunDeposit")->text(),
                     QStringLiteral("2.1.2.01.01 : Deposit Customer"));
            QVERIFY(d.saveClicked());
        });
        QVERIFY(EditCustomer(id));
        QCOMPARE(answers.last().text, QStringLiteral("Data customer telah disimpan."));
        // The full row, every column, must equal what the add wrote, so saving an unchanged form
        // rewrites nothing differently.
        QCOMPARE(RowOn(m_db.connection(), QStringLiteral("select * from ref_customer where id = %1").arg(id)), row);

        // A change of category and account is written.
        dialogs.queue<TFEditCustomer>([&](TFEditCustomer &d) {
            // Korporat has id 1, so the concat of category_id and akun_piutang reads "1" followed
            // by "1130101", that is 11130101.
            NamedChild<QComboBox>(d, "cbCat")
                ->setCurrentIndex(NamedChild<QComboBox>(d, "cbCat")->findText(QStringLiteral("Korporat")));
            dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("kode"), QStringLiteral("1130101")));
            d.pickAccount(NamedChild<TButtonedEdit>(d, "eAkunPiutang"));
            QVERIFY(d.saveClicked());
        });
        QVERIFY(EditCustomer(id));
        QCOMPARE(value(
                     QStringLiteral("select concat(category_id, akun_piutang) from ref_customer where id = %1").arg(id))
                     .toString(),
                 QStringLiteral("11130101"));
        // Every queued step, the three lookups included, must have been used.
        QCOMPARE(dialogs.pendingSteps(), 0);
    }

    // Another workstation (the test's own connection) deletes the customer while the
    // dialog is open: the save says so and writes nothing; opening it then says so too.
    void editOfADeletedCustomerIsReported()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        // The deletion happens while the dialog is open, after it has read the customer.
        dialogs.queue<TFEditCustomer>([&](TFEditCustomer &d) {
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eNama")->text(), QStringLiteral("PT Andalas"));
            QVERIFY(exec(QStringLiteral("delete from ref_customer where id = 11")));  // another user
            NamedChild<TButtonedEdit>(d, "eNama")->setText(QStringLiteral("PT Andalas Baru"));
            // Clicking the button exercises the same save path as saveClicked, through the
            // button's signal.
            QTest::mouseClick(NamedChild<QPushButton>(d, "btnSave"), Qt::LeftButton);
            // The save fails, but the dialog stays open with the user's typing, so nothing entered
            // is lost.
            QVERIFY(d.isVisible());  // the input is kept
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eNama")->text(), QStringLiteral("PT Andalas Baru"));
            d.cancelClicked();
        });
        // EditCustomer returns false because no save succeeded.
        QVERIFY(!EditCustomer(11));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QVERIFY2(answers.last().text.startsWith(RowChangedMeanwhile::deletedText()), qPrintable(answers.last().text));
        // Only the deletion changed the table: the failed save did not insert the customer again.
        QCOMPARE(customers(), 2);
        // Neither the old nor the new name exists, so the failed save wrote no row under either.
        QCOMPARE(value(QStringLiteral("select count(*) from ref_customer where nama like 'PT Andalas%'")).toInt(), 0);

        answers.clear();
        // With the customer gone, EditCustomer reports it before showing a dialog; a dialog
        // opening here would find no queued step.
        QVERIFY(!EditCustomer(11));  // no dialog is queued: none may open
        QCOMPARE(answers.count(), 1);
        // Here the whole text equals deletedText, while the refused save above only starts with
        // it.
        QCOMPARE(answers.last().text, RowChangedMeanwhile::deletedText());
    }

    // Both workstations edit one customer: the other changes the address, this one the
    // phone. The second save is refused with the message and the first change stands;
    // read again, the dialog shows it and saves this user's phone.
    void secondSaveOfAChangedCustomerIsRefused()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditCustomer>([&](TFEditCustomer &d) {
            // Another change lands after the dialog has read the row: the address, which this user
            // does not touch.
            QVERIFY(exec(QStringLiteral("update ref_customer set alamat = 'Jl. Pemuda 9' where id = 10")));
            NamedChild<TEdit>(d, "eTelp1")->setText(QStringLiteral("0899"));
            // The save is refused because the row differs from what the dialog read, even though
            // the changed column is not one this user edited.
            QTest::mouseClick(NamedChild<QPushButton>(d, "btnSave"), Qt::LeftButton);
            QVERIFY(d.isVisible());
            QCOMPARE(NamedChild<TEdit>(d, "eTelp1")->text(), QStringLiteral("0899"));
            d.cancelClicked();
        });
        QVERIFY(!EditCustomer(10));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, RowChangedMeanwhile::changedText());
        // The stored row keeps the other workstation's address and the old phone 0811.
        QCOMPARE(value(QStringLiteral("select concat(alamat, '|', telepon_1) from ref_customer where id = 10"))
                     .toString(),
                 QStringLiteral("Jl. Pemuda 9|0811"));

        answers.clear();
        // A fresh dialog reads the row again, so it shows the other address and can save the phone
        // on top of it.
        dialogs.queue<TFEditCustomer>([&](TFEditCustomer &d) {
            QCOMPARE(NamedChild<TEdit>(d, "eAlamat")->text(), QStringLiteral("Jl. Pemuda 9"));
            NamedChild<TEdit>(d, "eTelp1")->setText(QStringLiteral("0899"));
            // No cancel follows: a successful save closes the dialog and ends the step.
            QTest::mouseClick(NamedChild<QPushButton>(d, "btnSave"), Qt::LeftButton);
        });
        QVERIFY(EditCustomer(10));
        QCOMPARE(answers.last().text, QStringLiteral("Data customer telah disimpan."));
        // Both changes now stand: the other address and this user's phone.
        QCOMPARE(value(QStringLiteral("select concat(alamat, '|', telepon_1) from ref_customer where id = 10"))
                     .toString(),
                 QStringLiteral("Jl. Pemuda 9|0899"));
    }

    // Any other failure keeps the dialog's own text, naming the customer.
    void otherFailureKeepsTheDialogsText()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        // The trigger refuses every update of ref_customer with the text ditolak, so the edit's
        // save must fail with a failure that is neither deleted nor changed meanwhile.
        QVERIFY(exec(QStringLiteral("create trigger test_customer_bu before update on ref_customer for each row "
                                    "signal sqlstate '45000' set message_text = 'ditolak'")));
        // The scope guard drops the trigger even when a check in this test returns early, so later
        // tests can update customers.
        auto dropTrigger = qScopeGuard([this] { exec(QStringLiteral("drop trigger if exists test_customer_bu")); });
        dialogs.queue<TFEditCustomer>([&](TFEditCustomer &d) {
            NamedChild<TEdit>(d, "eTelp2")->setText(QStringLiteral("0898"));
            QVERIFY(!d.saveClicked());
            d.cancelClicked();
        });
        QVERIFY(!EditCustomer(12));
        // The dialog's own failure text comes first, then a carriage return and the server's
        // message.
        QCOMPARE(answers.last().text, QStringLiteral("Error. Data customer gagal disimpan.\rditolak"));
    }

    void clearKeepsTheCategory()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditCustomer>([&](TFEditCustomer &d) {
            // Answering no to the question leaves every field as read from the database.
            answers.queueTidak();
            d.clearClicked();
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eNama")->text(), QStringLiteral("Bintang Tour"));
            answers.queueYa();
            // Answering yes empties the text fields and the accounts' stored codes, but keeps the
            // chosen category.
            d.clearClicked();
            QCOMPARE(answers.last().text, QStringLiteral("Kosongkan form?"));
            QVERIFY(NamedChild<TButtonedEdit>(d, "eNama")->text().isEmpty());
            QVERIFY(NamedChild<TEdit>(d, "eAlamat")->text().isEmpty());
            QVERIFY(NamedChild<TButtonedEdit>(d, "eAKunDeposit")->text().isEmpty());
            QVERIFY(NamedChild<TButtonedEdit>(d, "eAKunDeposit")->dataText().isEmpty());
            QVERIFY(NamedChild<TButtonedEdit>(d, "eAkunHutang")->dataText().isEmpty());
            QCOMPARE(NamedChild<QComboBox>(d, "cbCat")->currentText(), QStringLiteral("Sub Agen"));
            // The next save stops at the name, and the customer stays as it was.
            QVERIFY(!d.saveClicked());
            QCOMPARE(answers.last().kind, BoxKind::Warning);
            d.cancelClicked();
        });
        // The dialog was cancelled, so EditCustomer returns false and the customer keeps its name.
        QVERIFY(!EditCustomer(10));
        QCOMPARE(value(QStringLiteral("select nama from ref_customer where id = 10")).toString(),
                 QStringLiteral("Bintang Tour"));
    }

    void accountLookupsOfferTheirGroupOnly()
    {
        // Runs the lookup's statement with the group name bound as prefix and collects the account
        // codes it offers.
        auto offered = [](const QString &group) {
            QStringList codes;
            DbQuery query(RequireKoneksi(), RoleAccountLookupSql());
            query.bind(QStringLiteral("prefix"), group);
            for (query.open(); !query.eof(); query.next())
                codes << query.value(QStringLiteral("kode")).toString();
            return codes;
        };
        // Both receivable accounts of the customers belong to the receivable group; the payable
        // and deposit groups offer one account each.
        QCOMPARE(offered(QStringLiteral("PREFIX_PIUTANG_CUSTOMER")),
                 (QStringList{QStringLiteral("1130101"), QStringLiteral("1130102")}));
        QCOMPARE(offered(QStringLiteral("PREFIX_HUTANG_USAHA_CUSTOMER")), QStringList{QStringLiteral("2110201")});
        QCOMPARE(offered(QStringLiteral("PREFIX_JAMINAN_PENJUALAN")), QStringList{QStringLiteral("2120101")});
        // An unknown group, or one without a prefix, offers nothing rather than everything.
        QVERIFY(offered(QStringLiteral("PREFIX_TIDAK_ADA")).isEmpty());
        // The group row is inserted or reset to an empty akun; the on duplicate key clause lets
        // the insert succeed when the row already exists, since init does not delete it.
        QVERIFY(
            exec(QStringLiteral("insert into ref_general_account_akun_prefix (nama, akun) values ('PREFIX_KOSONG', '') "
                                "on duplicate key update akun = ''")));
        QVERIFY(offered(QStringLiteral("PREFIX_KOSONG")).isEmpty());

        // The lookup as the dialog shows it; cancelling keeps the account chosen before.
        ScriptedDialogs dialogs;
        // The lookup step is queued inside the dialog's step, just before pickAccount opens it.
        dialogs.queue<TFEditCustomer>([&](TFEditCustomer &d) {
            dialogs.queue<TFSelectKodeName>([](TFSelectKodeName &lookup) {
                QCOMPARE(lookup.windowTitle(), QStringLiteral("Pilih Rekening"));
                QCOMPARE(lookup.size(), QSize(400, 250));
                QCOMPARE(NamedChild<TDBGridEh>(lookup, "DBGridEh1")->column(0).title, QStringLiteral("Akun/Perkiraan"));
                // Two rows: the receivable group's two accounts, as offered above.
                QCOMPARE(lookup.rows()->rowCount(), 2);
                lookup.cancelClicked();
            });
            d.pickAccount(NamedChild<TButtonedEdit>(d, "eAkunPiutang"));
            // Cancelling the lookup leaves Bintang Tour's stored receivable 1130102 and its shown
            // text in place.
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eAkunPiutang")->dataText(), QStringLiteral("1130102"));
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eAkunPiutang")->text(),
                     QStringLiteral("1.1.3.01.02 : Piutang Sub Agen"));
            d.cancelClicked();
        });
        // The dialog was cancelled, so EditCustomer returns false.
        QVERIFY(!EditCustomer(10));
    }

    // ------------------------------------------------------------------ the list

    void listIsGroupedByCategory()
    {
        // The list loads on construction; the size gives the panel and grid room to lay out.
        TFCustomer window;
        window.resize(900, 560);
        QCOMPARE(window.rows()->rowCount(), 3);
        // By name; grouped: "Korporat" with one customer, "Sub Agen" with two.
        QCOMPARE(window.rows()->value(QStringLiteral("nama")).toString(), QStringLiteral("Bintang Tour"));
        TDBGridEh *grid = window.grid();
        // Grouping by category hides the category column and adds one header row per category that
        // has customers.
        QVERIFY(grid->isGroupingActive());
        QVERIFY(!grid->isColumnVisible(grid->columnIndex(QStringLiteral("kategori"))));
        // Five shown rows: Korporat's and Sub Agen's headers plus the three customers; Umum has
        // none and gets no header.
        QCOMPARE(grid->shownRowCount(), 5);
        QVERIFY(grid->isGroupHeaderRow(0));
        // Shown row 1 is a customer row; its data row must match the data set's row found through
        // the bookmark.
        QCOMPARE(grid->dataRowOf(1), window.rows()->rowOf(window.rows()->bookmarkAt(grid->dataRowOf(1))));
        QStringList shown;
        // Header rows are written as # and customer rows by their first cell, to show the grouped
        // order.
        for (int row = 0; row < grid->shownRowCount(); ++row)
            shown << (grid->isGroupHeaderRow(row) ? QStringLiteral("#") : grid->cellText(grid->dataRowOf(row), 0));
        // Korporat's group comes first with PT Andalas, then Sub Agen with its two customers by
        // name.
        QCOMPARE(shown, (QStringList{"#", "PT Andalas", "#", "Bintang Tour", "Cahaya Travel"}));

        // The panel follows the current customer; its button folds it to the caption.
        window.rows()->locate(QStringLiteral("id"), 11);
        QCOMPARE(NamedChild<TButtonedEdit>(window, "ePiutang")->text(),
                 QStringLiteral("1.1.3.01.01 : Piutang Penjualan Tiket"));
        QCOMPARE(NamedChild<TButtonedEdit>(window, "eDeposit")->text(),
                 QStringLiteral("2.1.2.01.01 : Deposit Customer"));
        // Expanded the panel is 125 high; its toggle folds it to CaptionHeight and unfolds it back
        // to 125.
        QCOMPARE(NamedChild<CollapsiblePanel>(window, "pnlPerkiraan")->height(), 125);
        saveShot(window, QStringLiteral("customer_list"));
        NamedChild<CollapsiblePanel>(window, "pnlPerkiraan")->toggleButton()->click();
        QCOMPARE(NamedChild<CollapsiblePanel>(window, "pnlPerkiraan")->height(), CollapsiblePanel::CaptionHeight);
        NamedChild<CollapsiblePanel>(window, "pnlPerkiraan")->toggleButton()->click();
        QCOMPARE(NamedChild<CollapsiblePanel>(window, "pnlPerkiraan")->height(), 125);

        // The actions, in the tool bar's order.
        QStringList tools;
        for (QAction *action : window.toolBar()->actions())
            tools << action->text();
        // The order of the tool bar's actions is checked as well as their texts.
        QCOMPARE(tools,
                 (QStringList{"Close", "Kategori...", "Add", "Edit", "Delete", "Topup Saldo", "Refresh", "Print"}));
    }

    void addReturnsToTheRowBefore()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFCustomer window;
        // The current row is Cahaya Travel before the add.
        window.rows()->locate(QStringLiteral("id"), 12);
        dialogs.queue<TFEditCustomer>([](TFEditCustomer &d) {
            NamedChild<TButtonedEdit>(d, "eNama")->setText(QStringLiteral("Aaa Wisata"));
            NamedChild<QComboBox>(d, "cbCat")->setCurrentIndex(0);
            // Only the codes matter to the save, so the shown text is a placeholder.
            setAccount(NamedChild<TButtonedEdit>(d, "eAKunDeposit"), QStringLiteral("2120101"), QStringLiteral("x"));
            setAccount(NamedChild<TButtonedEdit>(d, "eAkunPiutang"), QStringLiteral("1130101"), QStringLiteral("x"));
            setAccount(NamedChild<TButtonedEdit>(d, "eAkunHutang"), QStringLiteral("2110201"), QStringLiteral("x"));
            QVERIFY(d.saveClicked());
        });
        // The new customer sorts first by name, yet the current row must stay on id 12.
        window.addClicked();
        // Four rows show the list was read again after the save.
        QCOMPARE(window.rows()->rowCount(), 4);
        QCOMPARE(window.rows()->value(QStringLiteral("id")).toInt(), 12);

        // Edit runs on the current customer and lists the change.
        dialogs.queue<TFEditCustomer>([](TFEditCustomer &d) {
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eNama")->text(), QStringLiteral("Cahaya Travel"));
            NamedChild<TButtonedEdit>(d, "eNama")->setText(QStringLiteral("Cahaya Tour"));
            QVERIFY(d.saveClicked());
        });
        // Edit opens the dialog on the current row, Cahaya Travel, and the list shows the new name
        // afterwards.
        window.editClicked();
        QCOMPARE(window.rows()->value(QStringLiteral("nama")).toString(), QStringLiteral("Cahaya Tour"));
        // Both queued dialogs were used.
        QCOMPARE(dialogs.pendingSteps(), 0);
    }

    void deletesSelectedAndRefusesUsedCustomers()
    {
        ScriptedAnswerer answers;
        TFCustomer window;
        // The delete action is looked up by its object name.
        QAction *remove = window.action(QStringLiteral("acDelete"));
        QVERIFY(remove);
        // Nothing selected: no question, nothing deleted.
        remove->trigger();
        // With no row selected, no confirmation is asked and nothing is deleted.
        QCOMPARE(answers.count(), 0);
        QCOMPARE(customers(), 3);

        // Selects the first data row through its bookmark; its id is read before the delete to
        // check it is gone.
        window.grid()->setRowSelected(window.rows()->rowOf(window.rows()->bookmarkAt(0)), true);
        const int selectedId = window.rows()->valueAt(0, window.rows()->fieldIndex(QStringLiteral("id"))).toInt();
        // The confirmation is answered yes before the action runs.
        answers.queueYa();
        remove->trigger();
        QCOMPARE(answers.last().text, QStringLiteral("Akan menghapus data dipilih?"));
        QCOMPARE(customers(), 2);
        QCOMPARE(window.rows()->rowCount(), 2);
        // The deleted id is no longer found in the reloaded list.
        QVERIFY(!window.rows()->locate(QStringLiteral("id"), selectedId));

        // A customer that a booking names, or a receivable journal, stays.
        QVERIFY(
            exec(QStringLiteral("insert into trans_issued (tanggal, id_cust, unit) values ('2024-05-01', 11, '001')")));
        QVERIFY(exec(QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, jenis, unit, det_table, det_id) "
                                    "values ('2024-05-01', '2024-05-01', 'PU1', '001', 'ref_customer', 12)")));
        // Each in-use customer is selected on its own, confirmed, and refused.
        for (int id : {11, 12}) {
            answers.clear();
            window.grid()->clearSelection();
            QVERIFY(window.rows()->locate(QStringLiteral("id"), id));
            window.grid()->setRowSelected(window.rows()->currentRow(), true);
            answers.queueYa();
            remove->trigger();
            // Two boxes: the confirmation, then the error that the customer cannot be deleted.
            QCOMPARE(answers.count(), 2);
            QCOMPARE(answers.last().kind, BoxKind::Error);
            QVERIFY2(answers.last().text.contains(QLatin1String("tidak dapat dihapus")),
                     qPrintable(answers.last().text));
        }
        // Both in-use customers remain.
        QCOMPARE(customers(), 2);
    }

    void pickerHandsOverTheCurrentCustomer()
    {
        ScriptedDialogs dialogs;
        // The picker is a dialog, 600 by 450, holding the customer list.
        dialogs.queue<QDialog>([](QDialog &dialog) {
            QCOMPARE(dialog.size(), QSize(600, 450));
            auto *list = dialog.findChild<TFCustomer *>();
            QVERIFY(list);
            QVERIFY(list->rows()->locate(QStringLiteral("id"), 12));
            // The list's Close action closes the picker, which hands over the row current at that
            // moment.
            list->action(QStringLiteral("acClose"))->trigger();  // closes the picker
            QVERIFY(!dialog.isVisible());
        });
        CustomerChoice choice;
        // The choice carries the current row's id, name, category id and first phone.
        QVERIFY(PilihCustomer(choice));
        QCOMPARE(choice.id, 12);
        QCOMPARE(choice.nama, QStringLiteral("Cahaya Travel"));
        QCOMPARE(choice.categoryId, 2);
        QCOMPARE(choice.telepon1, QStringLiteral("0813"));

        // An empty list hands nothing over.
        QVERIFY(exec(QStringLiteral("delete from ref_customer")));
        // Closing an empty picker's dialog directly hands nothing over.
        dialogs.queue<QDialog>([](QDialog &dialog) { dialog.close(); });
        CustomerChoice none;
        none.id = -1;
        // PilihCustomer returns false and leaves the choice as it was; the -1 shows it was not
        // overwritten.
        QVERIFY(!PilihCustomer(none));
        QCOMPARE(none.id, -1);
    }

    // ------------------------------------------------------------------ categories

    void categoriesAreEditedInPlace()
    {
        ScriptedAnswerer answers;
        // The dialog reads its categories on construction.
        TFCatCustomer dialog;
        dialog.resize(420, 360);
        DataSet *rows = NamedChild<DataSet>(dialog, "QCek");
        QCOMPARE(rows->rowCount(), 3);
        TDBGridEh *grid = NamedChild<TDBGridEh>(dialog, "GDeposit");
        QCOMPARE(grid->cellText(1, 0), QStringLiteral("Sub Agen"));
        // The second column reads "2 " for Sub Agen, which init gives two customers, and the
        // footer "3 ", the customers in total, both with a trailing space.
        QCOMPARE(grid->cellText(1, 1), QStringLiteral("2 "));
        QCOMPARE(grid->footerText(1), QStringLiteral("3 "));
        saveShot(dialog, QStringLiteral("cat_customer"));

        QAbstractItemModel *model = grid->view()->model();
        const int kategori = grid->columnIndex(QStringLiteral("kategori"));
        // A new name is written by the category's id.
        QVERIFY(model->setData(model->index(1, kategori), QStringLiteral("Sub-Agen \\ O'Neil")));
        QCoreApplication::processEvents();
        QCOMPARE(value(QStringLiteral("select kategori from ref_category_customer where id = 2")).toString(),
                 QStringLiteral("Sub-Agen \\ O'Neil"));
        // Nothing is left pending in the data set after a written edit.
        QVERIFY(!rows->updatesPending());

        // "&Insert": a row typed in place becomes a category.
        dialog.insertClicked();
        QCOMPARE(rows->rowCount(), 4);
        QVERIFY(model->setData(model->index(grid->shownRowOf(rows->currentRow()), kategori), QStringLiteral("VIP")));
        QCoreApplication::processEvents();
        QCOMPARE(value(QStringLiteral("select count(*) from ref_category_customer where kategori = 'VIP'")).toInt(), 1);
        // After the write, the row holds the id the database gave the new category.
        QVERIFY(rows->value(QStringLiteral("id")).toInt() > 0);

        // A blank name is not written.
        QVERIFY(model->setData(model->index(0, kategori), QStringLiteral("  ")));
        QCoreApplication::processEvents();
        QCOMPARE(answers.last().text, QStringLiteral("Kategori masih kosong!"));
        QCOMPARE(value(QStringLiteral("select kategori from ref_category_customer where id = 1")).toString(),
                 QStringLiteral("Korporat"));
        QCOMPARE(grid->cellText(0, 0), QStringLiteral("Korporat"));

        // What the server refuses is shown, and the row shows what is stored.
        QVERIFY(exec(QStringLiteral("create trigger test_kategori_bu before update on ref_category_customer "
                                    "for each row signal sqlstate '45000' set message_text = 'Kategori dikunci.'")));
        QVERIFY(model->setData(model->index(0, kategori), QStringLiteral("Korporasi")));
        QCoreApplication::processEvents();
        // The server's message is shown as a Peringatan, and the grid goes back to the stored
        // name.
        QCOMPARE(answers.last().kind, BoxKind::Peringatan);
        QCOMPARE(answers.last().text, QStringLiteral("Kategori dikunci."));
        QCOMPARE(grid->cellText(0, 0), QStringLiteral("Korporat"));
        QVERIFY(!rows->updatesPending());
        // Four categories: the three from init plus VIP; the refused edits added or removed none.
        QCOMPARE(value(QStringLiteral("select count(*) from ref_category_customer")).toInt(), 4);
    }

    // Another workstation renames a category while this one shows it: typing a new name
    // in the grid is refused with the message, and the other name stands.
    void categoryRenamedMeanwhileIsNotOverwritten()
    {
        ScriptedAnswerer answers;
        TFCatCustomer dialog;
        TDBGridEh *grid = NamedChild<TDBGridEh>(dialog, "GDeposit");
        QAbstractItemModel *model = grid->view()->model();
        const int kategori = grid->columnIndex(QStringLiteral("kategori"));
        QCOMPARE(grid->cellText(2, 0), QStringLiteral("Umum"));
        // The rename lands after the dialog has read Umum, from the test's own connection.
        QVERIFY(exec(QStringLiteral("update ref_category_customer set kategori = 'Umum Pribadi' where id = 3")));
        // The edit of the stale row is refused with changedText, so the other workstation's name
        // is kept.
        QVERIFY(model->setData(model->index(2, kategori), QStringLiteral("Perorangan")));
        QCoreApplication::processEvents();
        QCOMPARE(answers.last().text, RowChangedMeanwhile::changedText());
        QCOMPARE(value(QStringLiteral("select kategori from ref_category_customer where id = 3")).toString(),
                 QStringLiteral("Umum Pribadi"));
    }
};

// Runs every private slot in order, with init before each test.
QTEST_MAIN(TestCustomer)
#include "test_customer.moc"
