// The customers and the suppliers on the database. What their dialogs share runs on a
// table of the two kinds: the menu item of the list, a partner deleted or changed meanwhile
// by another workstation, any other failure of the save, and Clear. Then each kind's own:
// for the customers the order of the save checks, adding and editing with texts that hold
// quotes and backslashes, the accounts each lookup offers, the grouped list with its panel,
// deleting (refused for a customer in use), the picker of the new-issue form and the
// category dialog (a category renamed meanwhile elsewhere is not overwritten); for the
// suppliers the order of the save checks, adding and editing through the lookups, the
// airline read back from its text, the accounts each role lookup offers, the list of one
// party type with its panel, deleting (refused for a supplier with bookings), and the six
// accounts where the sale journal of a booking takes them.
#include "ticketing/partner_dialog.h"
#include "ticketing/partner_lookups.h"
#include "ticketing/ticketing_menu.h"
#include "ticketing/u_cat_customer.h"
#include "ticketing/u_customer.h"
#include "ticketing/u_edit_customer.h"
#include "ticketing/u_edit_supplier.h"
#include "ticketing/u_supplier.h"
#include "ticketing/u_topup_saldo_maskapai.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/menu_registry.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "platform/data/data_set.h"
#include "platform/data/db_query.h"
#include "platform/data/row_as_read.h"
#include "platform/widgets/collapsible_panel.h"
#include "tests/core/db_check.h"
#include "tests/db/db_rows.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/tab_walk.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

using Role = TFEditSupplier::Role;

// Picks the lookup's row whose field holds the value.
std::function<void(TFSelectKodeName &)> pick(const QString &field, const QString &value)
{
    // The step is stored and run later, when the lookup opens, so field and value are captured by
    // copy. If locate finds no row, QVERIFY2 fails with the value as its message and returns from
    // the step before okClicked, so nothing is picked.
    return [field, value](TFSelectKodeName &dialog) {
        QVERIFY2(dialog.rows()->locate(field, value), qPrintable(value));
        dialog.okClicked();
    };
}

// What an account lookup would put into the edit.
void setAccount(TButtonedEdit *edit, const QString &code, const QString &text)
{
    // An account lookup fills both the code, as data text, and the label, as text. The save-order
    // cases use this helper to mark an account as chosen without opening a lookup.
    edit->setDataText(code);
    edit->setText(text);
}

// The edit of a supplier's role account, by the name the dialog gives it.
TButtonedEdit *roleEdit(const TFEditSupplier &dialog, int role)
{
    // The array is indexed by role number, so the names must follow TFEditSupplier's role order:
    // role 0 is "eAKunDeposit" and role 5 is "eAkunBank". There is no bounds check, so callers
    // pass only 0 to RoleCount - 1.
    static const char *const Names[TFEditSupplier::RoleCount] = {"eAKunDeposit", "eAkunTrans",  "eAkunJual",
                                                                 "eAkunPiutang", "eAkunHutang", "eAkunBank"};
    // The name, taken from the role's slot, is passed to NamedChild together with the wanted type.
    return NamedChild<TButtonedEdit>(dialog, Names[role]);
}

// The six accounts chosen for a new supplier, in the dialog's role order.
const QStringList ChosenAccounts = {"1140102", "5110102", "4110102", "1130201", "2110101", "1120103"};

// The image is written only when KV_SHOTS holds a directory, so ordinary runs leave no files. With
// KV_SHOTS set to "/tmp/s" and the name "edit_customer", the file is "/tmp/s/edit_customer.png".
// The result of save is not checked, so a directory that cannot be written does not fail a test.
void saveShot(QWidget &widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("KV_SHOTS");
    if (!dir.isEmpty())
        widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A kind of partner as the shared cases use it, with the rows of init() they work on.
struct PartnerKind
{
    // This is the data row's tag in QTest::newRow, which takes a const char *, so failures read
    // like "menuOpensTheList(customer)".
    const char *name;
    // It fills %1 of the expected texts, so the supplier kind expects "Data supplier telah
    // disimpan.".
    QString word;  // of the messages: "Data <word> telah disimpan."
    // The table name is spliced into the cases' SQL with arg(), so it must be a plain table name.
    QString table;
    // menuOpensTheList passes this item to HasMenuHandler after registering the ticketing menu.
    QString menuItem;  // the main menu's item of the list
    // It opens the kind's edit dialog on a stored id and returns whether it was saved. The shared
    // cases expect false after a cancel or a refused save, and true after a save.
    std::function<bool(int)> edit;
    // deletedName must equal this row's nama in init(). The case first compares the dialog's name
    // with it, and then counts the rows whose nama contains it.
    int deletedId;  // deleted meanwhile
    QString deletedName;
    // changedPhone must equal the telepon_1 that init() stores for changedId. After the refused
    // save the stored phone is still this value, not the typed one.
    int changedId;  // changed meanwhile; its phone as stored
    QString changedPhone;
    // The failing case puts a trigger on the table, so any update of this row is refused.
    int failingId;  // refused by the server
    // clearedName must equal this row's nama in init(). The clear case answers Tidak first and
    // expects the name to still be there.
    int clearedId;  // cleared in the dialog
    QString clearedName;
    // After Clear: what the kind empties besides the text fields, and what it keeps.
    std::function<void(PartnerDialog &)> clearedChoices;
};

// This is a function-local static, built on the first call and then shared by every case. Index 0
// is the customer kind and index 1 the supplier kind. The data function kinds() hands out these
// indexes, so the order here fixes the row order of every shared case.
const QList<PartnerKind> &Kinds()
{
    // The customer row uses ids from init(): 11 "PT Andalas" is deleted, 10 with phone "0811" is
    // changed, 12 fails and 10 "Bintang Tour" is cleared. The supplier row uses 20 "Agen Lion" as
    // deleted and failing, and 21 "Agen Garuda" with "021-2" as changed and cleared.
    static const QList<PartnerKind> kinds{
        {"customer", QStringLiteral("customer"), QStringLiteral("ref_customer"), QStringLiteral("DataCustomer1"),
         [](int id) { return EditCustomer(id); }, 11, QStringLiteral("PT Andalas"), 10, QStringLiteral("0811"), 12, 10,
         QStringLiteral("Bintang Tour"),
         [](PartnerDialog &d) {
             // After Clear, the deposit edit loses both its label and its code, and the payable
             // edit loses its code. This check runs on customer 10.
             QVERIFY(NamedChild<TButtonedEdit>(d, "eAKunDeposit")->text().isEmpty());
             QVERIFY(NamedChild<TButtonedEdit>(d, "eAKunDeposit")->dataText().isEmpty());
             QVERIFY(NamedChild<TButtonedEdit>(d, "eAkunHutang")->dataText().isEmpty());
             // The category stays: customer 10 has category_id 2, which is "Sub Agen" in init().
             QCOMPARE(NamedChild<QComboBox>(d, "cbCat")->currentText(), QStringLiteral("Sub Agen"));  // kept
         }},
        {"supplier", QStringLiteral("supplier"), QStringLiteral("ref_agen_supplier"), QStringLiteral("DataSupplier1"),
         [](int id) { return EditSupplier(id); }, 20, QStringLiteral("Agen Lion"), 21, QStringLiteral("021-2"), 20, 21,
         QStringLiteral("Agen Garuda"),
         [](PartnerDialog &d) {
             // The cast holds only because this step runs for the supplier kind, whose edit
             // function opens a TFEditSupplier.
             auto &supplier = static_cast<TFEditSupplier &>(d);
             // Clear empties the airline and city texts of supplier 21.
             QVERIFY(NamedChild<TButtonedEdit>(d, "eMaskapai")->text().isEmpty());
             QVERIFY(NamedChild<TButtonedEdit>(d, "eKota")->text().isEmpty());
             // The loop checks each role both ways: the edit's text and the code that roleCode
             // reports must both be empty.
             for (int role = 0; role < TFEditSupplier::RoleCount; ++role) {
                 QVERIFY(roleEdit(supplier, role)->text().isEmpty());
                 QVERIFY(supplier.roleCode(Role(role)).isEmpty());
             }
         }},
    };
    // The reference stays valid for the whole run because the list is static.
    return kinds;
}

// The data of a shared case: one row per kind.
void kinds()
{
    // The int column "kind" is an index into Kinds(). Each shared case fetches it and works on
    // Kinds().at(kind).
    QTest::addColumn<int>("kind");
    for (int kind = 0; kind < Kinds().size(); ++kind)
        QTest::newRow(Kinds().at(kind).name) << kind;
}

}  // namespace

// Every private slot runs on the rows that init() lays down. The helpers below use the test's own
// connection, m_db. The shared cases rely on that connection being separate from the dialogs'
// connection, so that it can act as another workstation.
class TestPartner : public WindowTest
{
    Q_OBJECT

    bool exec(const QString &sql) { return ExecOn(m_db.connection(), sql); }
    // The dialogs' connection is not used here. So rows written by a dialog are seen only once
    // that dialog has written them.
    QVariant value(const QString &sql) { return ValueOn(m_db.connection(), sql); }
    // This builds "select count(*) from <table>". The name is spliced in, so only the fixed table
    // names of this file are passed.
    int count(const QString &table) { return value(QStringLiteral("select count(*) from ") + table).toInt(); }
    // This counts every customer row. init() leaves 3.
    int customers() { return count(QStringLiteral("ref_customer")); }
    // This counts every row of the table, whatever its tipe. init() leaves 3, including the tipe
    // 'C' row 22.
    int suppliers() { return count(QStringLiteral("ref_agen_supplier")); }
    // The id is looked up by IATA code, not fixed. init() stores it as supplier 21's id_maskapai,
    // and the airline cases compare against it. If no row matched, toInt on the empty result would
    // give 0.
    int garudaId() { return value(QStringLiteral("select id from sys_maskapai where iata = 'GA'")).toInt(); }

    // Fills a new supplier through the lookups.
    void fillThroughLookups(TFEditSupplier &d, ScriptedDialogs &dialogs, const QString &name)
    {
        // Each lookup's step is queued just before the call that opens that lookup. The scripted
        // dialogs hand the next queued step to the next dialog shown, so queue order must follow
        // opening order.
        NamedChild<TButtonedEdit>(d, "eNama")->setText(name);
        // GA, Surabaya and Bank Mandiri are chosen in turn. Then each role takes the code at its
        // place in ChosenAccounts, so deposit gets "1140102" and bank gets "1120103".
        dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("iata"), QStringLiteral("GA")));
        d.pickMaskapai();
        dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("kota"), QStringLiteral("Surabaya")));
        d.pickKota();
        dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("nama"), QStringLiteral("Bank Mandiri")));
        d.pickBank();
        for (int role = 0; role < TFEditSupplier::RoleCount; ++role) {
            dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("kode"), ChosenAccounts.at(role)));
            d.pickRoleAccount(Role(role));
        }
    }

private slots:
    void initTestCase() { KV_OPEN_WINDOW_TEST(); }

    // Every test starts from three customer categories and three customers; two
    // suppliers of type "S", one of another type and two banks; no booking.
    void init()
    {
        // Rows that name a customer, a supplier or a bank are deleted before those rows
        // themselves. trans_issued holds id_cust and id_supp, and acc_jurnal may name ref_customer
        // through det_table and det_id.
        QVERIFY(exec(QStringLiteral("delete from trans_issued_detail")));
        QVERIFY(exec(QStringLiteral("delete from trans_issued")));
        QVERIFY(exec(QStringLiteral("delete from acc_jurnal")));
        // This trigger, made by categoriesAreEditedInPlace, refuses every category update. It is
        // dropped here as well, so a failed run of that test cannot break the category rows
        // inserted below or the later tests.
        QVERIFY(exec(QStringLiteral("drop trigger if exists test_kategori_bu")));
        QVERIFY(exec(QStringLiteral("delete from ref_customer")));
        QVERIFY(exec(QStringLiteral("delete from ref_category_customer")));
        QVERIFY(exec(QStringLiteral("delete from ref_bank_account")));
        QVERIFY(exec(QStringLiteral("delete from ref_agen_supplier")));
        QVERIFY(exec(QStringLiteral("delete from ref_bank")));
        // The ids are fixed so that the cases can name them. The combo and the grids list the
        // categories by name, which puts Korporat at index 0 and Sub Agen at index 1.
        QVERIFY(exec(QStringLiteral("insert into ref_category_customer (id, kategori) values "
                                    "(1, 'Korporat'), (2, 'Sub Agen'), (3, 'Umum')")));
        // Customers 10 and 12 are in category 2 and customer 11 is in category 1. This gives the
        // grouped list its two groups, one with one row and one with two. All three share the
        // deposit code, and only 11 has receivable 1130101.
        QVERIFY(exec(QStringLiteral(
            "insert into ref_customer (id, category_id, nama, alamat, telepon_1, akun_piutang, akun_hutang, "
            "akun_deposit) values "
            "(10, 2, 'Bintang Tour', 'Jl. Merdeka 1', '0811', '1130102', '2110201', '2120101'), "
            "(11, 1, 'PT Andalas', 'Jl. Sudirman 5', '0812', '1130101', '2110201', '2120101'), "
            "(12, 2, 'Cahaya Travel', 'Jl. Asia Afrika', '0813', '1130102', '2110201', '2120101')")));
        // The supplier's bank lookup expects exactly these two rows.
        QVERIFY(exec(QStringLiteral("insert into ref_bank (id, kode, nama) values "
                                    "(1, '014', 'Bank Central Asia'), (2, '008', 'Bank Mandiri')")));
        // Supplier 20 has no airline (id 0) and 21 has Garuda. Row 22 has tipe 'C', so the list of
        // type "S" shows 2 rows while the table holds 3.
        QVERIFY(
            exec(QStringLiteral(
                     "insert into ref_agen_supplier (id, tipe, nama, alamat, telepon_1, bank_nama, akun_deposit, "
                     "akun_transaksi, akun_penjualan, akun_piutang, akun_hutang, akun_bank, id_maskapai) values "
                     "(20, 'S', 'Agen Lion', 'Jl. Gajah Mada', '021-1', 'Bank Central Asia', '1140102', '5110101', "
                     "'4110101', '1130201', '2110101', '1120101', 0), "
                     "(21, 'S', 'Agen Garuda', 'Jl. Thamrin', '021-2', '', '1140101', '5110101', '4110101', '1130201', "
                     "'2110101', '1120101', %1), "
                     "(22, 'C', 'Bukan Supplier', '', '', '', '', '', '', '', '', '', 0)")
                     .arg(garudaId())));
    }

    // ================================================================== both kinds

    void menuOpensTheList_data() { kinds(); }
    // The menu is registered in each data row before the lookup, so the check does not depend on
    // the order in which the cases run.
    void menuOpensTheList()
    {
        QFETCH(int, kind);
        RegisterTicketingMenu();
        QVERIFY(HasMenuHandler(Kinds().at(kind).menuItem));
    }

    // Another workstation (the test's own connection) deletes the partner while the
    // dialog is open: the save says so and writes nothing, the input is kept; opening it
    // then says so too.
    void editOfADeletedPartnerIsReported_data() { kinds(); }
    // Each data row runs the same script on its kind's deletedId and deletedName, taken from
    // Kinds().
    void editOfADeletedPartnerIsReported()
    {
        QFETCH(int, kind);
        const PartnerKind &k = Kinds().at(kind);
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        // The step runs inside the kind's edit, while its modal dialog is shown. The row is
        // deleted only after the dialog has loaded it, so the dialog holds a row that no longer
        // exists.
        dialogs.queue<PartnerDialog>([&](PartnerDialog &d) {
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eNama")->text(), k.deletedName);
            QVERIFY(
                exec(QStringLiteral("delete from %1 where id = %2").arg(k.table).arg(k.deletedId)));  // another user
            NamedChild<TButtonedEdit>(d, "eNama")->setText(k.deletedName + QStringLiteral(" Baru"));
            // The click goes through the button rather than calling saveClicked, so the button's
            // connection is checked as well.
            QTest::mouseClick(NamedChild<QPushButton>(d, "btnSave"), Qt::LeftButton);
            QVERIFY(d.isVisible());  // the input is kept
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eNama")->text(), k.deletedName + QStringLiteral(" Baru"));
            // Cancelling closes the dialog, and the edit then returns false.
            d.cancelClicked();
        });
        QVERIFY(!k.edit(k.deletedId));
        // There is exactly one message: the error of the refused save. Cancelling shows nothing.
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        // The text only has to begin with the deleted text, since the save's message may carry
        // more after it. The second open below compares the whole text.
        QVERIFY2(answers.last().text.startsWith(RowChangedMeanwhile::deletedText()), qPrintable(answers.last().text));
        // After the deletion 2 rows remain for both kinds. Customers go from 3 to 2. Suppliers
        // also go from 3 to 2, because the count includes row 22.
        QCOMPARE(count(k.table), 2);
        // The pattern contains the old name, so it matches both that name and the typed one with "
        // Baru". A count of 0 therefore shows that the save did not add the edited partner as a
        // new row.
        QCOMPARE(value(QStringLiteral("select count(*) from %1 where nama like '%2%'").arg(k.table, k.deletedName))
                     .toInt(),
                 0);

        answers.clear();
        // No step is queued, so a dialog being shown would fail the test. The edit has to report
        // the missing row before it opens its dialog.
        QVERIFY(!k.edit(k.deletedId));  // no dialog is queued: none may open
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, RowChangedMeanwhile::deletedText());
    }

    // Both workstations edit one partner: the other changes the address, this one the
    // phone. The second save is refused with the message and the first change stands;
    // read again, the dialog shows it and saves this user's phone.
    void secondSaveOfAChangedPartnerIsRefused_data() { kinds(); }
    void secondSaveOfAChangedPartnerIsRefused()
    {
        QFETCH(int, kind);
        const PartnerKind &k = Kinds().at(kind);
        // concat joins the address and the phone with '|', so one query checks both columns. For
        // the customer kind it should read "Jl. Pemuda 9|0811" after the refused save.
        const QString stored =
            QStringLiteral("select concat(alamat, '|', telepon_1) from %1 where id = %2").arg(k.table).arg(k.changedId);
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        dialogs.queue<PartnerDialog>([&](PartnerDialog &d) {
            // The other workstation writes the address after the dialog has read the row. The
            // phone typed next then conflicts with a row that has changed since it was read.
            QVERIFY(exec(
                QStringLiteral("update %1 set alamat = 'Jl. Pemuda 9' where id = %2").arg(k.table).arg(k.changedId)));
            NamedChild<TEdit>(d, "eTelp1")->setText(QStringLiteral("0899"));
            // saveClicked returns false when the save is refused. The dialog stays open with the
            // typed phone still in it.
            QVERIFY(!d.saveClicked());
            QVERIFY(d.isVisible());
            QCOMPARE(NamedChild<TEdit>(d, "eTelp1")->text(), QStringLiteral("0899"));
            d.cancelClicked();
        });
        QVERIFY(!k.edit(k.changedId));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, RowChangedMeanwhile::changedText());
        // The other workstation's address stands, and the stored phone is still the kind's
        // changedPhone, not "0899".
        QCOMPARE(value(stored).toString(), QStringLiteral("Jl. Pemuda 9|") + k.changedPhone);

        answers.clear();
        // Opened again, the dialog reads the new address. This user's phone is then written next
        // to it, which yields "Jl. Pemuda 9|0899".
        dialogs.queue<PartnerDialog>([&](PartnerDialog &d) {
            QCOMPARE(NamedChild<TEdit>(d, "eAlamat")->text(), QStringLiteral("Jl. Pemuda 9"));
            NamedChild<TEdit>(d, "eTelp1")->setText(QStringLiteral("0899"));
            QTest::mouseClick(NamedChild<QPushButton>(d, "btnSave"), Qt::LeftButton);
        });
        QVERIFY(k.edit(k.changedId));
        QCOMPARE(answers.last().text, QStringLiteral("Data %1 telah disimpan.").arg(k.word));
        QCOMPARE(value(stored).toString(), QStringLiteral("Jl. Pemuda 9|0899"));
    }

    // Any other failure keeps the dialog's own text, naming the kind of partner.
    void otherFailureKeepsTheDialogsText_data() { kinds(); }
    void otherFailureKeepsTheDialogsText()
    {
        QFETCH(int, kind);
        const PartnerKind &k = Kinds().at(kind);
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        // The trigger fires before every update of the kind's table and raises SQLSTATE 45000 with
        // the message 'ditolak'. So any save that updates a row of that table is refused by the
        // server.
        QVERIFY(exec(QStringLiteral("create trigger test_partner_bu before update on %1 for each row "
                                    "signal sqlstate '45000' set message_text = 'ditolak'")
                         .arg(k.table)));
        // The guard drops the trigger when the function returns, also when a failed QVERIFY
        // returns early. This keeps the table writable for the tests that follow.
        auto dropTrigger = qScopeGuard([this] { exec(QStringLiteral("drop trigger if exists test_partner_bu")); });
        dialogs.queue<PartnerDialog>([&](PartnerDialog &d) {
            // Changing a field gives the save a value to write. The save is then refused, and the
            // step cancels.
            NamedChild<TEdit>(d, "eTelp2")->setText(QStringLiteral("0898"));
            QVERIFY(!d.saveClicked());
            d.cancelClicked();
        });
        QVERIFY(!k.edit(k.failingId));
        // The expected text is the dialog's own sentence, then "\r", then the server's message.
        // For the supplier kind that is "Error. Data supplier gagal disimpan.\rditolak".
        QCOMPARE(answers.last().text, QStringLiteral("Error. Data %1 gagal disimpan.\rditolak").arg(k.word));
    }

    // "Clear" asks first; answered Tidak it keeps the fields, Ya empties them (what the
    // kind keeps is checked by its own step). The next save stops at the name, and the
    // partner stays as it was.
    void clearThenSaveStopsAtTheName_data() { kinds(); }
    void clearThenSaveStopsAtTheName()
    {
        QFETCH(int, kind);
        const PartnerKind &k = Kinds().at(kind);
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        // The whole row is read before the dialog opens and compared after it closes, so a change
        // to any column fails the case.
        const QString rowSql = QStringLiteral("select * from %1 where id = %2").arg(k.table).arg(k.clearedId);
        const QVariantMap before = RowOn(m_db.connection(), rowSql);
        dialogs.queue<PartnerDialog>([&](PartnerDialog &d) {
            // The queued answer goes to the next question. With Tidak, Clear leaves the fields as
            // they are.
            answers.queueTidak();
            d.clearClicked();
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eNama")->text(), k.clearedName);
            // With Ya, the same question empties the fields. The question's text is then checked
            // to make sure both answers went to it.
            answers.queueYa();
            d.clearClicked();
            QCOMPARE(answers.last().text, QStringLiteral("Kosongkan form?"));
            QVERIFY(NamedChild<TButtonedEdit>(d, "eNama")->text().isEmpty());
            QVERIFY(NamedChild<TEdit>(d, "eAlamat")->text().isEmpty());
            // The kind's own step checks what Clear empties beyond the name and address, and what
            // it keeps.
            k.clearedChoices(d);
            // Clear leaves the mode and the partner id as they were. A save after Clear would
            // still update clearedId rather than add a row.
            QCOMPARE(d.mode(), int(PartnerDialog::ModeEdit));
            QCOMPARE(d.partnerId(), k.clearedId);
            // The empty name is the first check of the save. It is refused with a Warning, and the
            // focus goes back to eNama.
            QVERIFY(!d.saveClicked());
            QCOMPARE(answers.last().kind, BoxKind::Warning);
            QCOMPARE(d.focusWidget(), NamedChild<TButtonedEdit>(d, "eNama"));
            d.cancelClicked();
        });
        QVERIFY(!k.edit(k.clearedId));
        QCOMPARE(answers.last().kind, BoxKind::Warning);
        // The stored row is the same as before, column by column.
        QCOMPARE(RowOn(m_db.connection(), rowSql), before);
    }

    // ================================================================== customers
    // ------------------------------------------------------------------ the dialog

    void customerSaveChecksInOrder_data()
    {
        // Each bool tells whether one field is filled. The fields are listed in the order in which
        // the save checks them.
        QTest::addColumn<bool>("nama");
        QTest::addColumn<bool>("deposit");
        QTest::addColumn<bool>("piutang");
        QTest::addColumn<bool>("hutang");
        QTest::addColumn<bool>("kategori");
        // This names the field that should hold the focus after the refused save, which is the
        // first failing field in check order.
        QTest::addColumn<QString>("flagged");  // the field with the focus afterwards
        QTest::addColumn<QString>("message");
        // All fields except the category share this empty-field message.
        const QString empty = QStringLiteral("Data ini masih kosong!");
        // The rows walk the check order: name, deposit, receivable, payable, category. In "deposit
        // before the others", every field except the deposit is filled, and the deposit is
        // flagged, which shows that its check comes first.
        QTest::newRow("all empty") << false << false << false << false << false << "eNama" << empty;
        QTest::newRow("only the name") << true << false << false << false << false << "eAKunDeposit" << empty;
        QTest::newRow("deposit before the others") << true << false << true << true << true << "eAKunDeposit" << empty;
        QTest::newRow("receivable") << true << true << false << true << true << "eAkunPiutang" << empty;
        QTest::newRow("payable") << true << true << true << false << true << "eAkunHutang" << empty;
        // The category is checked last, with its own text, and the expected box kind there is
        // Peringatan rather than Warning.
        QTest::newRow("category last") << true << true << true << true << false << "cbCat"
                                       << "Kategori masih kosong!";
    }
    void customerSaveChecksInOrder()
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
        dialogs.queue<TFEditCustomer>([&](TFEditCustomer &d) {
            // Only the fields marked true are filled. Accounts are set directly through
            // setAccount, so no lookup opens and no step is needed for one.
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
            // Index 0 is the first category by name, Korporat. The dialog opens with no category
            // chosen.
            if (kategori)
                NamedChild<QComboBox>(d, "cbCat")->setCurrentIndex(0);
            QVERIFY(!d.saveClicked());
            QVERIFY(d.isVisible());
            // The focus names the first field that failed, as traced in the data rows.
            QCOMPARE(d.focusWidget()->objectName(), flagged);
            d.cancelClicked();
        });
        // AddCustomer gives 0 when the dialog is not saved.
        QCOMPARE(AddCustomer(), 0);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, message);
        // The expected kind follows the flagged field: Peringatan for cbCat and Warning for every
        // other field.
        QCOMPARE(answers.last().kind, flagged == QLatin1String("cbCat") ? BoxKind::Peringatan : BoxKind::Warning);
        // No customer is added, so 3 remain.
        QCOMPARE(customers(), 3);
    }

    void addsAndEditsWithQuotesAndBackslashes()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        // The name holds a single quote, backslashes and a trailing backslash. The address holds
        // double quotes, a quote after a backslash and statement-like text. Both must come back
        // from the table character for character.
        const QString name = QStringLiteral("O'Brien \\ Travel\\");
        const QString address = QStringLiteral("Jl. \"Baru\" 7 \\'; drop table ref_customer; --");
        dialogs.queue<TFEditCustomer>([&](TFEditCustomer &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Tambah Customer"));
            QCOMPARE(d.mode(), int(TFEditCustomer::ModeAdd));
            // The categories by name, none chosen at first.
            QCOMPARE(NamedChild<QComboBox>(d, "cbCat")->count(), 3);
            QCOMPARE(NamedChild<QComboBox>(d, "cbCat")->itemText(1), QStringLiteral("Sub Agen"));
            QCOMPARE(NamedChild<QComboBox>(d, "cbCat")->currentIndex(), -1);
            NamedChild<TButtonedEdit>(d, "eNama")->setText(name);
            // Index 1 is "Sub Agen", which is stored as category_id 2.
            NamedChild<QComboBox>(d, "cbCat")->setCurrentIndex(1);
            NamedChild<TEdit>(d, "eAlamat")->setText(address);
            NamedChild<TEdit>(d, "eTelp1")->setText(QStringLiteral("0812-345"));
            NamedChild<TEdit>(d, "eTelp2")->setText(QStringLiteral("0813"));
            NamedChild<TEdit>(d, "eFax")->setText(QStringLiteral("021-555"));
            NamedChild<TEdit>(d, "eEmail")->setText(QStringLiteral("ob@example.id"));
            // Each pick is queued just before the pickAccount call that opens its lookup. The step
            // locates the code in the "kode" column and presses OK.
            dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("kode"), QStringLiteral("2120101")));
            d.pickAccount(NamedChild<TButtonedEdit>(d, "eAKunDeposit"));
            dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("kode"), QStringLiteral("1130102")));
            d.pickAccount(NamedChild<TButtonedEdit>(d, "eAkunPiutang"));
            dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("kode"), QStringLiteral("2110201")));
            d.pickAccount(NamedChild<TButtonedEdit>(d, "eAkunHutang"));
            // After the lookup, the edit shows the account as its formatted code and name. 1130102
            // is shown as "1.1.3.01.02 : Piutang Sub Agen".
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eAkunPiutang")->text(),
                     QStringLiteral("1.1.3.01.02 : Piutang Sub Agen"));
            saveShot(d, QStringLiteral("edit_customer"));
            QVERIFY(d.saveClicked());
        });
        // A saved add returns the new id, which is greater than 0.
        const int id = AddCustomer();
        QVERIFY(id > 0);
        QCOMPARE(answers.count(), 1);
        // The success message comes as an Informasi box.
        QCOMPARE(answers.last().kind, BoxKind::Informasi);
        QCOMPARE(answers.last().text, QStringLiteral("Data customer telah disimpan."));
        // The row is kept so that it can be compared with the row after the unchanged edit below.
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
        // Saving the dialog unchanged must write back exactly what was read. The whole-row compare
        // catches a quote or a backslash that changes on the second write.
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
        QCOMPARE(RowOn(m_db.connection(), QStringLiteral("select * from ref_customer where id = %1").arg(id)), row);

        // A change of category and account is written.
        dialogs.queue<TFEditCustomer>([&](TFEditCustomer &d) {
            // findText finds Korporat at index 0, which is category 1. The receivable is then
            // picked as 1130101.
            NamedChild<QComboBox>(d, "cbCat")
                ->setCurrentIndex(NamedChild<QComboBox>(d, "cbCat")->findText(QStringLiteral("Korporat")));
            dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("kode"), QStringLiteral("1130101")));
            d.pickAccount(NamedChild<TButtonedEdit>(d, "eAkunPiutang"));
            QVERIFY(d.saveClicked());
        });
        QVERIFY(EditCustomer(id));
        // concat joins category_id 1 and akun_piutang 1130101, which gives "11130101".
        QCOMPARE(value(
                     QStringLiteral("select concat(category_id, akun_piutang) from ref_customer where id = %1").arg(id))
                     .toString(),
                 QStringLiteral("11130101"));
        // Every queued step was used, so every dialog and lookup the script expected was opened.
        QCOMPARE(dialogs.pendingSteps(), 0);
    }

    void accountLookupsOfferTheirGroupOnly()
    {
        // The query is the one the role account lookups use. The group name is bound as "prefix",
        // and the codes come back in the query's own order, which the comparisons below also
        // check.
        auto offered = [](const QString &group) {
            QStringList codes;
            DbQuery query(RequireKoneksi(), RoleAccountLookupSql());
            query.bind(QStringLiteral("prefix"), group);
            for (query.open(); !query.eof(); query.next())
                codes << query.value(QStringLiteral("kode")).toString();
            return codes;
        };
        // The receivable group offers two codes, and the payable and deposit groups offer one
        // each. These match the accounts that init()'s customers use.
        QCOMPARE(offered(QStringLiteral("PREFIX_PIUTANG_CUSTOMER")),
                 (QStringList{QStringLiteral("1130101"), QStringLiteral("1130102")}));
        QCOMPARE(offered(QStringLiteral("PREFIX_HUTANG_USAHA_CUSTOMER")), QStringList{QStringLiteral("2110201")});
        QCOMPARE(offered(QStringLiteral("PREFIX_JAMINAN_PENJUALAN")), QStringList{QStringLiteral("2120101")});
        // An unknown group, or one without a prefix, offers nothing rather than everything.
        QVERIFY(offered(QStringLiteral("PREFIX_TIDAK_ADA")).isEmpty());
        // The upsert works whether or not the PREFIX_KOSONG row is already there from an earlier
        // run, and it leaves that group's akun empty.
        QVERIFY(
            exec(QStringLiteral("insert into ref_general_account_akun_prefix (nama, akun) values ('PREFIX_KOSONG', '') "
                                "on duplicate key update akun = ''")));
        QVERIFY(offered(QStringLiteral("PREFIX_KOSONG")).isEmpty());

        // The lookup as the dialog shows it; cancelling keeps the account chosen before.
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditCustomer>([&](TFEditCustomer &d) {
            // The lookup's step checks its title, its size of 400 by 250, its first column and its
            // 2 receivable rows, and then cancels.
            dialogs.queue<TFSelectKodeName>([](TFSelectKodeName &lookup) {
                QCOMPARE(lookup.windowTitle(), QStringLiteral("Pilih Rekening"));
                QCOMPARE(lookup.size(), QSize(400, 250));
                QCOMPARE(NamedChild<TDBGridEh>(lookup, "DBGridEh1")->column(0).title, QStringLiteral("Akun/Perkiraan"));
                QCOMPARE(lookup.rows()->rowCount(), 2);
                lookup.cancelClicked();
            });
            // The cancelled lookup leaves both the code and the label that customer 10 had stored.
            d.pickAccount(NamedChild<TButtonedEdit>(d, "eAkunPiutang"));
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eAkunPiutang")->dataText(), QStringLiteral("1130102"));
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eAkunPiutang")->text(),
                     QStringLiteral("1.1.3.01.02 : Piutang Sub Agen"));
            d.cancelClicked();
        });
        // EditCustomer returns false because the dialog was cancelled.
        QVERIFY(!EditCustomer(10));
    }

    // ------------------------------------------------------------------ the list

    void listIsGroupedByCategory()
    {
        // The list window reads its rows when it is built. The size is set for the screenshot
        // below.
        TFCustomer window;
        window.resize(900, 560);
        QCOMPARE(window.rows()->rowCount(), 3);
        // By name; grouped: "Korporat" with one customer, "Sub Agen" with two.
        QCOMPARE(window.rows()->value(QStringLiteral("nama")).toString(), QStringLiteral("Bintang Tour"));
        TDBGridEh *grid = window.grid();
        QVERIFY(grid->isGroupingActive());
        // The kategori column is hidden while grouping is on.
        QVERIFY(!grid->isColumnVisible(grid->columnIndex(QStringLiteral("kategori"))));
        // There are 5 shown rows: 2 group headers and 3 customers.
        QCOMPARE(grid->shownRowCount(), 5);
        QVERIFY(grid->isGroupHeaderRow(0));
        // dataRowOf maps a shown row to its row in the data set. Here shown row 1 maps to the same
        // data row as the bookmark taken at that row.
        QCOMPARE(grid->dataRowOf(1), window.rows()->rowOf(window.rows()->bookmarkAt(grid->dataRowOf(1))));
        QStringList shown;
        for (int row = 0; row < grid->shownRowCount(); ++row)
            shown << (grid->isGroupHeaderRow(row) ? QStringLiteral("#") : grid->cellText(grid->dataRowOf(row), 0));
        QCOMPARE(shown, (QStringList{"#", "PT Andalas", "#", "Bintang Tour", "Cahaya Travel"}));

        // The panel follows the current customer; its button folds it to the caption.
        window.rows()->locate(QStringLiteral("id"), 11);
        QCOMPARE(NamedChild<TButtonedEdit>(window, "ePiutang")->text(),
                 QStringLiteral("1.1.3.01.01 : Piutang Penjualan Tiket"));
        QCOMPARE(NamedChild<TButtonedEdit>(window, "eDeposit")->text(),
                 QStringLiteral("2.1.2.01.01 : Deposit Customer"));
        // The open panel is 125 high. Its toggle folds it to CaptionHeight, and a second click
        // opens it again to 125.
        QCOMPARE(NamedChild<CollapsiblePanel>(window, "pnlPerkiraan")->height(), 125);
        saveShot(window, QStringLiteral("customer_list"));
        NamedChild<CollapsiblePanel>(window, "pnlPerkiraan")->toggleButton()->click();
        QCOMPARE(NamedChild<CollapsiblePanel>(window, "pnlPerkiraan")->height(), CollapsiblePanel::CaptionHeight);
        NamedChild<CollapsiblePanel>(window, "pnlPerkiraan")->toggleButton()->click();
        QCOMPARE(NamedChild<CollapsiblePanel>(window, "pnlPerkiraan")->height(), 125);

        // The actions, in the tool bar's order.
        QStringList tools;
        // The tool bar's action texts are read in the order the bar holds them.
        for (QAction *action : window.toolBar()->actions())
            tools << action->text();
        QCOMPARE(tools,
                 (QStringList{"Close", "Kategori...", "Add", "Edit", "Delete", "Topup Saldo", "Refresh", "Print"}));
    }

    void addReturnsToTheRowBefore()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFCustomer window;
        // Customer 12 is current before Add. The new "Aaa Wisata" would sort first, so staying on
        // 12 shows that the list goes back to the row it was on.
        window.rows()->locate(QStringLiteral("id"), 12);
        dialogs.queue<TFEditCustomer>([](TFEditCustomer &d) {
            NamedChild<TButtonedEdit>(d, "eNama")->setText(QStringLiteral("Aaa Wisata"));
            NamedChild<QComboBox>(d, "cbCat")->setCurrentIndex(0);
            setAccount(NamedChild<TButtonedEdit>(d, "eAKunDeposit"), QStringLiteral("2120101"), QStringLiteral("x"));
            setAccount(NamedChild<TButtonedEdit>(d, "eAkunPiutang"), QStringLiteral("1130101"), QStringLiteral("x"));
            setAccount(NamedChild<TButtonedEdit>(d, "eAkunHutang"), QStringLiteral("2110201"), QStringLiteral("x"));
            QVERIFY(d.saveClicked());
        });
        window.addClicked();
        // After Add the list holds 4 rows, and customer 12 is still current.
        QCOMPARE(window.rows()->rowCount(), 4);
        QCOMPARE(window.rows()->value(QStringLiteral("id")).toInt(), 12);

        // Edit runs on the current customer and lists the change.
        dialogs.queue<TFEditCustomer>([](TFEditCustomer &d) {
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eNama")->text(), QStringLiteral("Cahaya Travel"));
            NamedChild<TButtonedEdit>(d, "eNama")->setText(QStringLiteral("Cahaya Tour"));
            QVERIFY(d.saveClicked());
        });
        // Edit opens on the current customer, 12. After the save, the current row shows the new
        // name.
        window.editClicked();
        QCOMPARE(window.rows()->value(QStringLiteral("nama")).toString(), QStringLiteral("Cahaya Tour"));
        QCOMPARE(dialogs.pendingSteps(), 0);
    }

    void deletesSelectedAndRefusesUsedCustomers()
    {
        ScriptedAnswerer answers;
        TFCustomer window;
        // The delete action is looked up by object name, and the case stops here if it is missing.
        QAction *remove = window.action(QStringLiteral("acDelete"));
        QVERIFY(remove);
        // Nothing selected: no question, nothing deleted.
        remove->trigger();
        QCOMPARE(answers.count(), 0);
        QCOMPARE(customers(), 3);

        // The first row by name is selected, which is customer 10, "Bintang Tour". Its id is read
        // from data row 0.
        window.grid()->setRowSelected(window.rows()->rowOf(window.rows()->bookmarkAt(0)), true);
        const int selectedId = window.rows()->valueAt(0, window.rows()->fieldIndex(QStringLiteral("id"))).toInt();
        // Ya is queued for the question that the delete asks first.
        answers.queueYa();
        remove->trigger();
        QCOMPARE(answers.last().text, QStringLiteral("Akan menghapus data dipilih?"));
        QCOMPARE(customers(), 2);
        QCOMPARE(window.rows()->rowCount(), 2);
        // The deleted customer is gone from the list as well as from the table.
        QVERIFY(!window.rows()->locate(QStringLiteral("id"), selectedId));

        // A customer that a booking names, or a receivable journal, stays.
        QVERIFY(
            exec(QStringLiteral("insert into trans_issued (tanggal, id_cust, unit) values ('2024-05-01', 11, '001')")));
        QVERIFY(exec(QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, jenis, unit, det_table, det_id) "
                                    "values ('2024-05-01', '2024-05-01', 'PU1', '001', 'ref_customer', 12)")));
        // For each used customer, exactly that row is selected and the question is answered Ya.
        // Two messages follow: the question and then the error.
        for (int id : {11, 12}) {
            answers.clear();
            window.grid()->clearSelection();
            QVERIFY(window.rows()->locate(QStringLiteral("id"), id));
            window.grid()->setRowSelected(window.rows()->currentRow(), true);
            answers.queueYa();
            remove->trigger();
            QCOMPARE(answers.count(), 2);
            QCOMPARE(answers.last().kind, BoxKind::Error);
            QVERIFY2(answers.last().text.contains(QLatin1String("tidak dapat dihapus")),
                     qPrintable(answers.last().text));
        }
        // Both used customers stay.
        QCOMPARE(customers(), 2);
    }

    void pickerHandsOverTheCurrentCustomer()
    {
        ScriptedDialogs dialogs;
        // The picker is a QDialog of 600 by 450 with a customer list inside it.
        dialogs.queue<QDialog>([](QDialog &dialog) {
            QCOMPARE(dialog.size(), QSize(600, 450));
            auto *list = dialog.findChild<TFCustomer *>();
            QVERIFY(list);
            // The current row when the list's Close action runs is what the picker hands over. The
            // step makes customer 12 current.
            QVERIFY(list->rows()->locate(QStringLiteral("id"), 12));
            list->action(QStringLiteral("acClose"))->trigger();  // closes the picker
            QVERIFY(!dialog.isVisible());
        });
        // The choice is filled from customer 12's row: its id, its name, category 2 and phone
        // "0813".
        CustomerChoice choice;
        QVERIFY(PilihCustomer(choice));
        QCOMPARE(choice.id, 12);
        QCOMPARE(choice.nama, QStringLiteral("Cahaya Travel"));
        QCOMPARE(choice.categoryId, 2);
        QCOMPARE(choice.telepon1, QStringLiteral("0813"));

        // An empty list hands nothing over.
        QVERIFY(exec(QStringLiteral("delete from ref_customer")));
        dialogs.queue<QDialog>([](QDialog &dialog) { dialog.close(); });
        CustomerChoice none;
        // The id is set to -1 first. Since it is still -1 afterwards, the choice was left
        // untouched.
        none.id = -1;
        QVERIFY(!PilihCustomer(none));
        QCOMPARE(none.id, -1);
    }

    // ------------------------------------------------------------------ categories

    void categoriesAreEditedInPlace()
    {
        ScriptedAnswerer answers;
        // The category dialog's data set "QCek" holds the 3 categories, and its grid is
        // "GDeposit".
        TFCatCustomer dialog;
        dialog.resize(420, 360);
        DataSet *rows = NamedChild<DataSet>(dialog, "QCek");
        QCOMPARE(rows->rowCount(), 3);
        TDBGridEh *grid = NamedChild<TDBGridEh>(dialog, "GDeposit");
        QCOMPARE(grid->cellText(1, 0), QStringLiteral("Sub Agen"));
        // The second column counts the customers in each category: Sub Agen holds customers 10 and
        // 12. The footer is the total, 3. Both texts end with a space.
        QCOMPARE(grid->cellText(1, 1), QStringLiteral("2 "));
        QCOMPARE(grid->footerText(1), QStringLiteral("3 "));
        saveShot(dialog, QStringLiteral("cat_customer"));

        // Writing through the view's model acts like typing in a cell. processEvents lets the
        // queued write reach the server before the checks.
        QAbstractItemModel *model = grid->view()->model();
        const int kategori = grid->columnIndex(QStringLiteral("kategori"));
        // A new name is written by the category's id.
        QVERIFY(model->setData(model->index(1, kategori), QStringLiteral("Sub-Agen \\ O'Neil")));
        QCoreApplication::processEvents();
        QCOMPARE(value(QStringLiteral("select kategori from ref_category_customer where id = 2")).toString(),
                 QStringLiteral("Sub-Agen \\ O'Neil"));
        QVERIFY(!rows->updatesPending());

        // "&Insert": a row typed in place becomes a category.
        dialog.insertClicked();
        QCOMPARE(rows->rowCount(), 4);
        QVERIFY(model->setData(model->index(grid->shownRowOf(rows->currentRow()), kategori), QStringLiteral("VIP")));
        QCoreApplication::processEvents();
        QCOMPARE(value(QStringLiteral("select count(*) from ref_category_customer where kategori = 'VIP'")).toInt(), 1);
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
        // The server's refusal is shown as a Peringatan box with the server's text. The cell goes
        // back to the stored "Korporat", and nothing is left pending.
        QVERIFY(model->setData(model->index(0, kategori), QStringLiteral("Korporasi")));
        QCoreApplication::processEvents();
        QCOMPARE(answers.last().kind, BoxKind::Peringatan);
        QCOMPARE(answers.last().text, QStringLiteral("Kategori dikunci."));
        QCOMPARE(grid->cellText(0, 0), QStringLiteral("Korporat"));
        QVERIFY(!rows->updatesPending());
        // The count of 4 (3 from init() plus VIP) shows that the refused edit did not add or
        // remove a category.
        QCOMPARE(value(QStringLiteral("select count(*) from ref_category_customer")).toInt(), 4);
    }

    // A name typed while a statement of another action waits for the server (the wait runs
    // what is queued) is written once the wait has ended, not lost to the waiting connection.
    void categoryPostedDuringAWaitIsWrittenAfterIt()
    {
        ScriptedAnswerer answers;
        TFCatCustomer dialog;
        TDBGridEh *grid = NamedChild<TDBGridEh>(dialog, "GDeposit");
        QAbstractItemModel *model = grid->view()->model();
        const int kategori = grid->columnIndex(QStringLiteral("kategori"));
        // The name is typed before the blocking statement runs on the dialogs' connection.
        QVERIFY(model->setData(model->index(0, kategori), QStringLiteral("Korporat Saat Menunggu")));
        // The half-second sleep keeps the dialogs' connection busy while queued events run.
        DbQuery(RequireKoneksi(), QStringLiteral("do sleep(0.5)")).execute();
        // QTRY_COMPARE polls until the name is stored, with its default time limit. No message is
        // shown on the way.
        QTRY_COMPARE(value(QStringLiteral("select kategori from ref_category_customer where id = 1")).toString(),
                     QStringLiteral("Korporat Saat Menunggu"));
        QCOMPARE(answers.count(), 0);
        // The old name is put back through the test's own connection.
        QVERIFY(exec(QStringLiteral("update ref_category_customer set kategori = 'Korporat' where id = 1")));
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
        // Row 2 by name is "Umum", which is category 3.
        QCOMPARE(grid->cellText(2, 0), QStringLiteral("Umum"));
        // The other workstation renames it while the grid still shows "Umum". The name typed next
        // is refused with the changed-meanwhile text, and the other name stays.
        QVERIFY(exec(QStringLiteral("update ref_category_customer set kategori = 'Umum Pribadi' where id = 3")));
        QVERIFY(model->setData(model->index(2, kategori), QStringLiteral("Perorangan")));
        QCoreApplication::processEvents();
        QCOMPARE(answers.last().text, RowChangedMeanwhile::changedText());
        QCOMPARE(value(QStringLiteral("select kategori from ref_category_customer where id = 3")).toString(),
                 QStringLiteral("Umum Pribadi"));
    }

    // ================================================================== suppliers

    void airlineText_data()
    {
        // Each row gives an airline id and name, and the text that MaskapaiText makes from them.
        // For 1 that is "001 Garuda Indonesia", for 999 it is "000999 X", and for 0 with an empty
        // name it is "000 ".
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << qint64(1) << "Garuda Indonesia"
                             << "001 Garuda Indonesia";
        QTest::newRow("999 takes six digits") << qint64(999) << "X"
                                              << "000999 X";
        QTest::newRow("none") << qint64(0) << ""
                              << "000 ";
    }
    void airlineText()
    {
        QFETCH(qint64, id);
        QFETCH(QString, nama);
        QFETCH(QString, text);
        // LeadingInt reads the id back from the text's leading digits. "000999 X" gives 999 and
        // "000 " gives 0.
        QCOMPARE(MaskapaiText(id, nama), text);
        QCOMPARE(LeadingInt(text), id);
    }

    // ------------------------------------------------------------------ the dialog

    void supplierSaveChecksInOrder_data()
    {
        // Which of the eight required fields are filled, in check order: name, airline,
        // deposit, purchase, sales, receivable, payable, bank account.
        QTest::addColumn<QString>("filled");
        // Each data row names the field that should get the focus, which is the first '-' in
        // filled, taken in the check order above.
        QTest::addColumn<QString>("flagged");
        QTest::newRow("all empty") << "--------"
                                   << "eNama";
        // In "receivable, payable empty too", receivable and payable are both empty. The
        // receivable comes first, so it is the one flagged.
        QTest::newRow("only the name") << "x-------"
                                       << "eMaskapai";
        QTest::newRow("no airline, accounts chosen") << "x-xxxxxx"
                                                     << "eMaskapai";
        QTest::newRow("deposit") << "xx-xxxxx"
                                 << "eAKunDeposit";
        QTest::newRow("purchase") << "xxx-xxxx"
                                  << "eAkunTrans";
        QTest::newRow("sales") << "xxxx-xxx"
                               << "eAkunJual";
        QTest::newRow("receivable, payable empty too") << "xxxxx--x"
                                                       << "eAkunPiutang";
        QTest::newRow("payable") << "xxxxxx-x"
                                 << "eAkunHutang";
        QTest::newRow("bank account") << "xxxxxxx-"
                                      << "eAkunBank";
    }
    void supplierSaveChecksInOrder()
    {
        QFETCH(QString, filled);
        QFETCH(QString, flagged);
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditSupplier>([&](TFEditSupplier &d) {
            // Position 0 of filled is the name and position 1 is the airline. Positions 2 to 7 are
            // the roles in Role order.
            if (filled.at(0) == u'x')
                NamedChild<TButtonedEdit>(d, "eNama")->setText(QStringLiteral("Agen Baru"));
            if (filled.at(1) == u'x')
                NamedChild<TButtonedEdit>(d, "eMaskapai")
                    ->setText(MaskapaiText(garudaId(), QStringLiteral("Garuda Indonesia")));
            // Only the text of a role edit is set, not its code. The later rows still flag later
            // fields, so an edit with text passes its check.
            for (int role = 0; role < TFEditSupplier::RoleCount; ++role)
                if (filled.at(2 + role) == u'x')
                    roleEdit(d, role)->setText(QStringLiteral("akun"));
            QVERIFY(!d.saveClicked());
            QVERIFY(d.isVisible());
            QCOMPARE(d.focusWidget()->objectName(), flagged);
            d.cancelClicked();
        });
        // No supplier is added. There is exactly one Warning, and the table keeps its 3 rows.
        QCOMPARE(AddSupplier(), 0);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Warning);
        QCOMPARE(answers.last().text, QStringLiteral("Data ini masih kosong!"));
        QCOMPARE(suppliers(), 3);
    }

    void addsThroughTheLookupsAndEdits()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        // The name and the account holder mix quotes, backslashes and a trailing backslash. Both
        // must come back unchanged.
        const QString name = QStringLiteral("Agen O'Hara \\ Jaya\\");
        const QString holder = QStringLiteral("PT \"O'Hara\" \\ Jaya");
        dialogs.queue<TFEditSupplier>([&](TFEditSupplier &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Tambah Supplier"));
            // The lookups are queued on the same scripted dialogs while this dialog's step is
            // running, and each opens within this step.
            fillThroughLookups(d, dialogs, name);
            // The airline edit shows MaskapaiText for Garuda. The sales role shows the label of
            // its chosen account, 4110102.
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eMaskapai")->text(),
                     MaskapaiText(garudaId(), QStringLiteral("Garuda Indonesia")));
            QCOMPARE(roleEdit(d, Role::Penjualan)->text(),
                     QStringLiteral("4.1.1.01.02 : Penjualan Tiket Internasional"));
            NamedChild<TEdit>(d, "eAlamat")->setText(QStringLiteral("Jl. Pemuda \\ 12"));
            NamedChild<TEdit>(d, "eTelp1")->setText(QStringLiteral("031-1234567"));
            NamedChild<TEdit>(d, "eTelp2")->setText(QStringLiteral("0812"));
            NamedChild<TEdit>(d, "eFax")->setText(QStringLiteral("031-7654321"));
            NamedChild<TEdit>(d, "eEmail")->setText(QStringLiteral("agen@example.id"));
            NamedChild<TEdit>(d, "eWebsite")->setText(QStringLiteral("https://agen.example.id"));
            NamedChild<TEdit>(d, "eRekening")->setText(QStringLiteral("123-456"));
            NamedChild<TEdit>(d, "eAtasNama")->setText(holder);
            saveShot(d, QStringLiteral("edit_supplier"));
            QVERIFY(d.saveClicked());
        });
        const int id = AddSupplier();
        QVERIFY(id > 0);
        QCOMPARE(answers.last().kind, BoxKind::Informasi);
        QCOMPARE(answers.last().text, QStringLiteral("Data supplier telah disimpan."));
        const QString rowSql = QStringLiteral("select * from ref_agen_supplier where id = %1").arg(id);
        const QVariantMap row = RowOn(m_db.connection(), rowSql);
        // The save itself writes the columns the dialog does not show: tipe "S", akun "0000000"
        // and negara "ID".
        QCOMPARE(row.value(QStringLiteral("tipe")).toString(), QStringLiteral("S"));
        QCOMPARE(row.value(QStringLiteral("akun")).toString(), QStringLiteral("0000000"));
        QCOMPARE(row.value(QStringLiteral("negara")).toString(), QStringLiteral("ID"));
        QCOMPARE(row.value(QStringLiteral("nama")).toString(), name);
        QCOMPARE(row.value(QStringLiteral("alamat")).toString(), QStringLiteral("Jl. Pemuda \\ 12"));
        QCOMPARE(row.value(QStringLiteral("kota")).toString(), QStringLiteral("Surabaya"));
        QCOMPARE(row.value(QStringLiteral("telepon_1")).toString(), QStringLiteral("031-1234567"));
        QCOMPARE(row.value(QStringLiteral("fax")).toString(), QStringLiteral("031-7654321"));
        QCOMPARE(row.value(QStringLiteral("website")).toString(), QStringLiteral("https://agen.example.id"));
        QCOMPARE(row.value(QStringLiteral("bank_nama")).toString(), QStringLiteral("Bank Mandiri"));
        QCOMPARE(row.value(QStringLiteral("bank_rekening")).toString(), QStringLiteral("123-456"));
        QCOMPARE(row.value(QStringLiteral("bank_atas_nama")).toString(), holder);
        QCOMPARE(row.value(QStringLiteral("id_maskapai")).toInt(), garudaId());
        // The columns are listed in role order, so each one can be compared with ChosenAccounts at
        // the same place.
        const QStringList columns = {"akun_deposit", "akun_transaksi", "akun_penjualan",
                                     "akun_piutang", "akun_hutang",    "akun_bank"};
        for (int role = 0; role < TFEditSupplier::RoleCount; ++role)
            QCOMPARE(row.value(columns.at(role)).toString(), ChosenAccounts.at(role));

        // Edit: the stored values come back; saved unchanged, every column stays.
        dialogs.queue<TFEditSupplier>([&](TFEditSupplier &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Edit Supplier"));
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eNama")->text(), name);
            QCOMPARE(NamedChild<TEdit>(d, "eAtasNama")->text(), holder);
            QCOMPARE(d.roleCode(Role::Hutang), QStringLiteral("2110101"));
            QCOMPARE(roleEdit(d, Role::Bank)->text(), QStringLiteral("1.1.2.01.03 : Bank BNI"));
            QVERIFY(d.saveClicked());
        });
        QVERIFY(EditSupplier(id));
        QCOMPARE(RowOn(m_db.connection(), rowSql), row);

        // The airline is read back from the leading digits whatever the name part says.
        dialogs.queue<TFEditSupplier>([&](TFEditSupplier &d) {
            // Only the leading "001" counts, so id_maskapai is stored as 1, whatever name follows.
            NamedChild<TButtonedEdit>(d, "eMaskapai")->setText(QStringLiteral("001 Apa Saja"));
            QVERIFY(d.saveClicked());
        });
        QVERIFY(EditSupplier(id));
        QCOMPARE(value(QStringLiteral("select id_maskapai from ref_agen_supplier where id = %1").arg(id)).toInt(), 1);
        // Every queued step was used, including all eight lookups of fillThroughLookups.
        QCOMPARE(dialogs.pendingSteps(), 0);
    }

    // Tab goes down the dialog's fields in the order they are declared (the supplier's:
    // down the supplier, then down its accounts and its bank), then to the buttons.
    void tabFollowsTheForm_data()
    {
        // The supplier's expected order has 18 fields and the customer's has 10, and both end with
        // the same 4 buttons.
        QTest::addColumn<bool>("supplier");
        QTest::addColumn<QStringList>("order");
        const QStringList buttons = {"btnDaftarAkun", "btnSave", "btnClear", "btnClose"};
        QTest::newRow("supplier") << true
                                  << QStringList{"eNama",        "eMaskapai",    "eAlamat",    "eKota",
                                                 "eTelp1",       "eTelp2",       "eFax",       "eEmail",
                                                 "eWebsite",     "eAKunDeposit", "eAkunTrans", "eAkunJual",
                                                 "eAkunPiutang", "eAkunHutang",  "eAkunBank",  "eBank",
                                                 "eRekening",    "eAtasNama"}
                + buttons;
        QTest::newRow("customer") << false
                                  << QStringList{"eNama", "cbCat",  "eAlamat",      "eTelp1",       "eTelp2",
                                                 "eFax",  "eEmail", "eAKunDeposit", "eAkunPiutang", "eAkunHutang"}
                + buttons;
    }

    void tabFollowsTheForm()
    {
        QFETCH(bool, supplier);
        QFETCH(QStringList, order);
        // The dialog is held through its PartnerDialog base, so the same steps serve both kinds.
        std::unique_ptr<PartnerDialog> d;
        if (supplier)
            d = std::make_unique<TFEditSupplier>();
        else
            d = std::make_unique<TFEditCustomer>();
        // The dialog is shown non-modal and made active, and the case waits for it to be active
        // before setting the focus. Tab moves the focus only inside the active window.
        d->prepareAdd();
        d->show();
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        NamedChild<TButtonedEdit>(*d, "eNama")->setFocus();
        // TabWalk is given the length of the expected order, and its result is compared with the
        // names in that order.
        QCOMPARE(TabWalk(order.size()), order);
    }

    // A supplier stored without an airline shows the airline of id 0.
    void supplierWithoutAnAirline()
    {
        // Supplier 20 is stored with airline id 0.
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditSupplier>([&](TFEditSupplier &d) {
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eNama")->text(), QStringLiteral("Agen Lion"));
            // Its airline edit shows MaskapaiText(0, ""), which is "000 ".
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eMaskapai")->text(), QStringLiteral("000 "));
            d.cancelClicked();
        });
        QVERIFY(!EditSupplier(20));
        QCOMPARE(dialogs.pendingSteps(), 0);
    }

    void lookupsOfferTheirRows()
    {
        ScriptedDialogs dialogs;
        // Each role's step is queued just before the pickRoleAccount call that opens its lookup.
        // The step captures offer by reference, which holds because the lookup opens and closes
        // inside that call, before the loop moves on.
        dialogs.queue<TFEditSupplier>([&](TFEditSupplier &d) {
            // Each role lists the level-5 accounts under its own group.
            const QList<QPair<Role, QStringList>> offers = {
                {Role::Deposit, {"1140101", "1140102", "1140103", "1140104", "1140105"}},
                {Role::Piutang, {"1130201"}},
                {Role::Hutang, {"2110101"}},
                {Role::Bank, {"1120101", "1120102", "1120103", "1120104"}},
            };
            for (const auto &offer : offers) {
                dialogs.queue<TFSelectKodeName>([&offer](TFSelectKodeName &lookup) {
                    QCOMPARE(lookup.windowTitle(), QStringLiteral("Pilih Rekening"));
                    QStringList codes;
                    for (int row = 0; row < lookup.rows()->rowCount(); ++row)
                        codes << lookup.rows()
                                     ->valueAt(row, lookup.rows()->fieldIndex(QStringLiteral("kode")))
                                     .toString();
                    QCOMPARE(codes, offer.second);
                    lookup.cancelClicked();
                });
                d.pickRoleAccount(offer.first);
            }
            // Cancelled lookups leave the edits as they were.
            QCOMPARE(d.roleCode(Role::Deposit), QStringLiteral("1140101"));
            QCOMPARE(roleEdit(d, Role::Bank)->text(), QStringLiteral("1.1.2.01.01 : Bank BCA"));
            // The airline lookup is 440 by 300, and its fourth column is ICAO. After the cancel,
            // the edit still reads as Garuda.
            dialogs.queue<TFSelectKodeName>([](TFSelectKodeName &lookup) {
                QCOMPARE(lookup.windowTitle(), QStringLiteral("Pilih Maskapai"));
                QCOMPARE(lookup.size(), QSize(440, 300));
                QCOMPARE(NamedChild<TDBGridEh>(lookup, "DBGridEh1")->column(3).title, QStringLiteral("ICAO"));
                lookup.cancelClicked();
            });
            d.pickMaskapai();
            QCOMPARE(LeadingInt(NamedChild<TButtonedEdit>(d, "eMaskapai")->text()), qint64(garudaId()));
            dialogs.queue<TFSelectKodeName>([](TFSelectKodeName &lookup) {
                QCOMPARE(lookup.windowTitle(), QStringLiteral("Pilih Lokasi"));
                // The city lookup has more than 40 rows, and the bank lookup has init()'s 2 banks.
                QVERIFY(lookup.rows()->rowCount() > 40);
                lookup.cancelClicked();
            });
            d.pickKota();
            dialogs.queue<TFSelectKodeName>([](TFSelectKodeName &lookup) {
                QCOMPARE(lookup.windowTitle(), QStringLiteral("Pilih Bank"));
                QCOMPARE(lookup.rows()->rowCount(), 2);
                lookup.cancelClicked();
            });
            d.pickBank();
            d.cancelClicked();
        });
        // EditSupplier returns false because the dialog was cancelled.
        QVERIFY(!EditSupplier(21));
        QCOMPARE(dialogs.pendingSteps(), 0);
    }

    // ------------------------------------------------------------------ the list

    void listShowsOnePartyType()
    {
        // SetTipe("S") chooses the party type, which fixes the title, the first column's title and
        // the label text.
        TFSupplier window;
        window.resize(900, 600);
        window.SetTipe(QStringLiteral("S"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Data Supplier"));
        QCOMPARE(window.grid()->column(0).title, QStringLiteral("Supplier"));
        QCOMPARE(NamedChild<QLabel>(window, "lbPembelian")->text(), QStringLiteral("Pembelian"));
        // Only suppliers 20 and 21 are of type "S". By name, "Agen Garuda" comes first, with its
        // airline's name and IATA code in columns 1 and 2.
        QCOMPARE(window.rows()->rowCount(), 2);
        QCOMPARE(window.grid()->cellText(0, 0), QStringLiteral("Agen Garuda"));
        QCOMPARE(window.grid()->cellText(0, 1), QStringLiteral("Garuda Indonesia"));
        QCOMPARE(window.grid()->cellText(0, 2), QStringLiteral("GA"));
        QVERIFY(window.grid()->isFooterVisible());
        // The panel follows the current supplier.
        QVERIFY(window.rows()->locate(QStringLiteral("id"), 20));
        QCOMPARE(NamedChild<TButtonedEdit>(window, "e_rek_deposit")->text(),
                 QStringLiteral("1.1.4.01.02 : Deposit Lion Group"));
        QCOMPARE(NamedChild<TButtonedEdit>(window, "e_bank_nama")->text(), QStringLiteral("Bank Central Asia"));
        QCOMPARE(NamedChild<CollapsiblePanel>(window, "pnlPerkiraan")->height(), 250);
        saveShot(window, QStringLiteral("supplier_list"));
        NamedChild<CollapsiblePanel>(window, "pnlPerkiraan")->toggleButton()->click();
        QCOMPARE(NamedChild<CollapsiblePanel>(window, "pnlPerkiraan")->height(), CollapsiblePanel::CaptionHeight);

        QStringList tools;
        for (QAction *action : window.toolBar()->actions())
            tools << action->text();
        // Unlike the customer list, this list has no "Kategori..." action.
        QCOMPARE(tools, (QStringList{"Close", "Add", "Edit", "Delete", "Topup Saldo", "Refresh", "Print"}));
    }

    void addReturnsToTheRowBeforeAndEditLists()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFSupplier window;
        window.SetTipe(QStringLiteral("S"));
        // Supplier 20 is current. The new "Aaa Agen" would sort first, so after Add the list has 3
        // rows and 20 is still current.
        QVERIFY(window.rows()->locate(QStringLiteral("id"), 20));
        dialogs.queue<TFEditSupplier>([&](TFEditSupplier &d) {
            fillThroughLookups(d, dialogs, QStringLiteral("Aaa Agen"));
            QVERIFY(d.saveClicked());
        });
        window.addClicked();
        QCOMPARE(window.rows()->rowCount(), 3);
        QCOMPARE(window.rows()->value(QStringLiteral("id")).toInt(), 20);

        dialogs.queue<TFEditSupplier>([](TFEditSupplier &d) {
            NamedChild<TButtonedEdit>(d, "eNama")->setText(QStringLiteral("Agen Lion Air"));
            QVERIFY(d.saveClicked());
        });
        // Edit opens on supplier 20, and the current row then shows the new name.
        window.editClicked();
        QCOMPARE(window.rows()->value(QStringLiteral("nama")).toString(), QStringLiteral("Agen Lion Air"));
        QCOMPARE(dialogs.pendingSteps(), 0);
    }

    void topupOpensForTheCurrentSupplier()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFSupplier window;
        window.SetTipe(QStringLiteral("S"));
        QVERIFY(window.rows()->locate(QStringLiteral("id"), 20));
        // The top-up opens as a QDialog holding a TFTopupSaldo. It gets supplier 20's deposit
        // account, 1140102.
        dialogs.queue<QDialog>([](QDialog &dialog) {
            auto *topup = dialog.findChild<TFTopupSaldo *>();
            QVERIFY(topup);
            QCOMPARE(topup->kodeMaskapai(), QStringLiteral("1140102"));  // the supplier's deposit account
            dialog.close();
        });
        window.action(QStringLiteral("acTopup"))->trigger();
        // Exactly one dialog was shown, under the name "FTopupSaldoModal".
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().name, QStringLiteral("FTopupSaldoModal"));
    }

    void emptyListAndDeleting()
    {
        ScriptedAnswerer answers;
        TFSupplier window;
        window.SetTipe(QStringLiteral("S"));
        QAction *remove = window.action(QStringLiteral("acDelete"));
        // With nothing selected, no question is asked.
        remove->trigger();  // nothing selected
        QCOMPARE(answers.count(), 0);

        // A supplier with a booking stays; one without goes.
        QVERIFY(
            exec(QStringLiteral("insert into trans_issued (tanggal, id_supp, unit) values ('2024-05-01', 21, '001')")));
        // The booking names supplier 21. Its delete is answered Ya and then refused with an Error,
        // and the table keeps its 3 rows.
        QVERIFY(window.rows()->locate(QStringLiteral("id"), 21));
        window.grid()->setRowSelected(window.rows()->currentRow(), true);
        answers.queueYa();
        remove->trigger();
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QVERIFY2(answers.last().text.contains(QLatin1String("tidak dapat dihapus")), qPrintable(answers.last().text));
        QCOMPARE(suppliers(), 3);

        window.grid()->clearSelection();
        // Supplier 20 has no booking, so it goes. That leaves 1 row in the list and 2 in the
        // table, since the tipe 'C' row stays.
        QVERIFY(window.rows()->locate(QStringLiteral("id"), 20));
        window.grid()->setRowSelected(window.rows()->currentRow(), true);
        answers.queueYa();
        remove->trigger();
        QCOMPARE(window.rows()->rowCount(), 1);
        QCOMPARE(suppliers(), 2);

        // On an empty list Edit and a double click do nothing.
        QVERIFY(exec(QStringLiteral("delete from trans_issued")));
        QVERIFY(exec(QStringLiteral("delete from ref_agen_supplier where tipe = 'S'")));
        window.refresh();
        QVERIFY(window.rows()->isEmpty());
        // No step is queued, so Edit, the Edit action and the top-up must show no dialog on the
        // empty list.
        ScriptedDialogs dialogs;  // a dialog shown would fail the test
        window.editClicked();
        window.action(QStringLiteral("acEdit"))->trigger();
        window.action(QStringLiteral("acTopup"))->trigger();
        QCOMPARE(dialogs.count(), 0);
    }

    // ------------------------------------------------------------------ the books

    void saleJournalTakesTheChosenAccounts()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditSupplier>([&](TFEditSupplier &d) {
            // A new supplier is saved with ChosenAccounts as its six role accounts.
            fillThroughLookups(d, dialogs, QStringLiteral("Agen Jurnal"));
            QVERIFY(d.saveClicked());
        });
        const int supplierId = AddSupplier();
        QVERIFY(supplierId > 0);

        DbRows rows(m_db.connection());
        // DbRows inserts a customer with receivable 1130101, and a booking with one passenger line
        // for that customer and the new supplier.
        const int customerId = rows.insertCustomer(QStringLiteral("Pembeli"), QStringLiteral("1130101"));
        QVERIFY2(customerId > 0, qPrintable(rows.error()));
        BookingIds ids;
        QVERIFY2(rows.insertBooking(uniqueBooking(QStringLiteral("Cash"), supplierId, customerId,
                                                  {{QStringLiteral("Budi"), QStringLiteral("T-1"), 900000, 1000000,
                                                    1000000}}),
                                    &ids),
                 qPrintable(rows.error()));
        // Exactly one journal belongs to the booking.
        const QList<qint64> journals = rows.journalsOf(QStringLiteral("trans_issued"), ids.booking);
        QCOMPARE(journals.size(), 1);
        // Each line is keyed by its account in column 0, with columns 2 and 3 as the debit and
        // credit pair. Two lines on the same account would keep only the last one.
        QMap<QString, QPair<double, double>> byAccount;
        for (const QVariantList &line : rows.linesOf(journals.first()))
            byAccount.insert(line.at(0).toString(), {line.at(2).toDouble(), line.at(3).toDouble()});
        // Purchase debited and deposit credited with the NTA, sales credited with the NTC.
        QCOMPARE(byAccount.value(ChosenAccounts.at(Role::Pembelian)), qMakePair(900000.0, 0.0));
        // With the NTA of 900000 and the NTC of 1000000, purchase 5110102 is debited 900000,
        // deposit 1140102 is credited 900000, and sales 4110102 is credited 1000000.
        QCOMPARE(byAccount.value(ChosenAccounts.at(Role::Deposit)), qMakePair(0.0, 900000.0));
        QCOMPARE(byAccount.value(ChosenAccounts.at(Role::Penjualan)), qMakePair(0.0, 1000000.0));
    }
};

// QTEST_MAIN makes the application and runs each private slot in turn, with init() before each
// test. The moc file is included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestPartner)
#include "test_partner.moc"
