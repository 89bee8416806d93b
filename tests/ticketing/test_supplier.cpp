// The suppliers on the database: the order of the save checks, adding and editing through
// the lookups with texts that hold quotes and backslashes, the airline read back from its
// text, a supplier changed or deleted meanwhile by another workstation, Clear, the accounts each role lookup offers,
// the list of one party type with its panel, deleting (refused for a supplier with bookings), and the six accounts
// where the sale journal of a booking takes them.
#include "tests/support/named_child.h"
#include "ticketing/partner_lookups.h"
#include "ticketing/ticketing_menu.h"
#include "ticketing/u_edit_supplier.h"
#include "ticketing/u_supplier.h"
#include "ticketing/u_topup_saldo_maskapai.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/menu_registry.h"
#include "core/text_utils.h"
#include "platform/data/data_set.h"
#include "platform/widgets/collapsible_panel.h"
#include "tests/core/db_check.h"
#include "tests/db/db_rows.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

using Role = TFEditSupplier::Role;

// The edit of a role account, by the name the dialog gives it.
TButtonedEdit *roleEdit(const TFEditSupplier &dialog, int role)
{
    // Indexed by role, so the order has to follow TFEditSupplier's roles: deposit, purchase,
    // sales, receivable, payable, bank. The array is sized RoleCount, so an extra name would not
    // compile.
    static const char *const Names[TFEditSupplier::RoleCount] = {"eAKunDeposit", "eAkunTrans",  "eAkunJual",
                                                                 "eAkunPiutang", "eAkunHutang", "eAkunBank"};
    // The role must lie between 0 and RoleCount - 1; callers loop only within that range.
    return NamedChild<TButtonedEdit>(dialog, Names[role]);
}

// Picks the lookup's row whose field holds the value.
std::function<void(TFSelectKodeName &)> pick(const QString &field, const QString &value)
{
    // The field and the value are captured by copy, because the step runs later, when the lookup
    // opens, after pick's arguments are gone.
    return [field, value](TFSelectKodeName &dialog) {
        // locate makes the matching row current, and okClicked takes the current row. If no row
        // matches, the failure shows the value that was sought.
        QVERIFY2(dialog.rows()->locate(field, value), qPrintable(value));
        dialog.okClicked();
    };
}

// The six accounts chosen for a new supplier, in the dialog's role order.
const QStringList ChosenAccounts = {"1140102", "5110102", "4110102", "1130201", "2110101", "1120103"};

// Writes a PNG only when KV_SHOTS is set. The result of the save is not checked, so a failed write
// does not fail a test.
void saveShot(QWidget &widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("KV_SHOTS");
    if (!dir.isEmpty())
        widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace

// Each test starts from the rows that init writes, through the window test's database connection.
// Dialogs and message boxes are answered by scripted steps that are queued before the call that
// shows them.
class TestSupplier : public WindowTest
{
    Q_OBJECT

    bool exec(const QString &sql) { return ExecOn(m_db.connection(), sql); }
    QVariant value(const QString &sql) { return ValueOn(m_db.connection(), sql); }
    // Counts rows of every party type, so the fixture gives 3: two of type "S" and one of type
    // "C".
    int suppliers() { return value(QStringLiteral("select count(*) from ref_agen_supplier")).toInt(); }
    // The id of the airline with IATA code GA. The fixture and the expected texts are built from
    // it, so no test depends on its number.
    int garudaId() { return value(QStringLiteral("select id from sys_maskapai where iata = 'GA'")).toInt(); }

    // Fills a new supplier through the lookups.
    void fillThroughLookups(TFEditSupplier &d, ScriptedDialogs &dialogs, const QString &name)
    {
        // Each pick is queued before the call that opens its lookup. The lookup is modal, so its
        // step must already be waiting when it is shown.
        NamedChild<TButtonedEdit>(d, "eNama")->setText(name);
        dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("iata"), QStringLiteral("GA")));
        d.pickMaskapai();
        dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("kota"), QStringLiteral("Surabaya")));
        d.pickKota();
        dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("nama"), QStringLiteral("Bank Mandiri")));
        d.pickBank();
        // Picks ChosenAccounts[role] by its code for each role, in role order.
        for (int role = 0; role < TFEditSupplier::RoleCount; ++role) {
            dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("kode"), ChosenAccounts.at(role)));
            d.pickRoleAccount(Role(role));
        }
    }

private slots:
    void initTestCase() { KV_OPEN_WINDOW_TEST(); }

    // Every test starts from two suppliers of type "S", one of another type, two banks
    // and no booking.
    void init()
    {
        // Bookings and journals are deleted too, so the delete and journal tests decide for
        // themselves which supplier has a booking.
        QVERIFY(exec(QStringLiteral("delete from trans_issued_detail")));
        QVERIFY(exec(QStringLiteral("delete from trans_issued")));
        QVERIFY(exec(QStringLiteral("delete from acc_jurnal")));
        QVERIFY(exec(QStringLiteral("delete from ref_bank_account")));
        QVERIFY(exec(QStringLiteral("delete from ref_agen_supplier")));
        QVERIFY(exec(QStringLiteral("delete from ref_bank")));
        // Two banks with fixed ids. The bank lookup is expected to offer exactly these two.
        QVERIFY(exec(QStringLiteral("insert into ref_bank (id, kode, nama) values "
                                    "(1, '014', 'Bank Central Asia'), (2, '008', 'Bank Mandiri')")));
        // Supplier 20 is stored with id_maskapai 0, so its airline edit reads "000 ". Supplier 21
        // gets the GA airline. Row 22 is type "C": it is left out of the "S" list but still
        // counted by suppliers().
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

    void menuOpensTheList()
    {
        RegisterTicketingMenu();
        QVERIFY(HasMenuHandler(QStringLiteral("DataSupplier1")));
    }

    // Worked examples: id 1 with a name gives "001 " plus the name; 999 gives "000999 X"; 0 with
    // an empty name gives "000 ", and the separating space stays.
    void airlineText_data()
    {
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
    // Checks both directions: LeadingInt reads the leading digits of the text back to the id, so
    // "000999 X" gives 999 and "000 " gives 0.
    void airlineText()
    {
        QFETCH(qint64, id);
        QFETCH(QString, nama);
        QFETCH(QString, text);
        QCOMPARE(MaskapaiText(id, nama), text);
        QCOMPARE(LeadingInt(text), id);
    }

    // ------------------------------------------------------------------ the dialog

    void saveChecksInOrder_data()
    {
        // Which of the eight required fields are filled, in check order: name, airline,
        // deposit, purchase, sales, receivable, payable, bank account.
        QTest::addColumn<QString>("filled");
        // The objectName of the edit that should hold focus after the refused save. That is the
        // first position marked '-' in check order. For example, in "xxxxx--x" the receivable and
        // payable are both empty, and the receivable is flagged because it is checked first.
        QTest::addColumn<QString>("flagged");
        QTest::newRow("all empty") << "--------"
                                   << "eNama";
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
    // Fills only the positions marked 'x'. The save must fail, the dialog must stay open with
    // focus on the flagged edit, and Cancel then makes AddSupplier return 0.
    void saveChecksInOrder()
    {
        QFETCH(QString, filled);
        QFETCH(QString, flagged);
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditSupplier>([&](TFEditSupplier &d) {
            if (filled.at(0) == u'x')
                NamedChild<TButtonedEdit>(d, "eNama")->setText(QStringLiteral("Agen Baru"));
            if (filled.at(1) == u'x')
                NamedChild<TButtonedEdit>(d, "eMaskapai")
                    ->setText(MaskapaiText(garudaId(), QStringLiteral("Garuda Indonesia")));
            // Positions 2 to 7 of the string map to roles 0 to 5, in the order of roleEdit's
            // names.
            for (int role = 0; role < TFEditSupplier::RoleCount; ++role)
                if (filled.at(2 + role) == u'x')
                    roleEdit(d, role)->setText(QStringLiteral("akun"));
            QVERIFY(!d.saveClicked());
            QVERIFY(d.isVisible());
            QCOMPARE(d.focusWidget()->objectName(), flagged);
            d.cancelClicked();
        });
        QCOMPARE(AddSupplier(), 0);
        // Exactly one message for the refused save, and no row was inserted (the count is still
        // 3).
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Warning);
        QCOMPARE(answers.last().text, QStringLiteral("Data ini masih kosong!"));
        QCOMPARE(suppliers(), 3);
    }

    void addsThroughTheLookupsAndEdits()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        // The name holds an apostrophe and backslashes, one of them at the end, and the holder
        // also holds double quotes. Both must come back from the database character for character.
        const QString name = QStringLiteral("Agen O'Hara \\ Jaya\\");
        const QString holder = QStringLiteral("PT \"O'Hara\" \\ Jaya");
        dialogs.queue<TFEditSupplier>([&](TFEditSupplier &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Tambah Supplier"));
            // The lookup steps are queued into the same ScriptedDialogs while this step is
            // running, because the lookups open from inside the edit dialog.
            fillThroughLookups(d, dialogs, name);
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eMaskapai")->text(),
                     MaskapaiText(garudaId(), QStringLiteral("Garuda Indonesia")));
            // The role edit shows the dotted code and the account name for the chosen 4110102.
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
        // A successful add returns the new supplier's id.
        const int id = AddSupplier();
        QVERIFY(id > 0);
        QCOMPARE(answers.last().kind, BoxKind::Informasi);
        QCOMPARE(answers.last().text, QStringLiteral("Data supplier telah disimpan."));
        const QString rowSql = QStringLiteral("select * from ref_agen_supplier where id = %1").arg(id);
        const QVariantMap row = RowOn(m_db.connection(), rowSql);
        QCOMPARE(row.value(QStringLiteral("tipe")).toString(), QStringLiteral("S"));
        // These columns are not on the dialog and are given fixed values on an add: tipe "S", akun
        // "0000000", negara "ID".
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
        // Column names in role order, matching ChosenAccounts.
        const QStringList columns = {"akun_deposit", "akun_transaksi", "akun_penjualan",
                                     "akun_piutang", "akun_hutang",    "akun_bank"};
        for (int role = 0; role < TFEditSupplier::RoleCount; ++role)
            QCOMPARE(row.value(columns.at(role)).toString(), ChosenAccounts.at(role));

        // Edit: the stored values come back; saved unchanged, every column stays.
        dialogs.queue<TFEditSupplier>([&](TFEditSupplier &d) {
            // The edit reads the stored row back. Saving it unchanged must leave the whole row
            // equal to the map read after the add.
            QCOMPARE(d.windowTitle(), QStringLiteral("Edit Supplier"));
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eNama")->text(), name);
            QCOMPARE(NamedChild<TEdit>(d, "eAtasNama")->text(), holder);
            // roleCode holds the bare code, while the edit shows the dotted code and the name.
            QCOMPARE(d.roleCode(Role::Hutang), QStringLiteral("2110101"));
            QCOMPARE(roleEdit(d, Role::Bank)->text(), QStringLiteral("1.1.2.01.03 : Bank BNI"));
            QVERIFY(d.saveClicked());
        });
        QVERIFY(EditSupplier(id));
        QCOMPARE(RowOn(m_db.connection(), rowSql), row);

        // The airline is read back from the leading digits whatever the name part says.
        dialogs.queue<TFEditSupplier>([&](TFEditSupplier &d) {
            // Only the leading digits count: "001 Apa Saja" stores id_maskapai 1, whatever the
            // name part says.
            NamedChild<TButtonedEdit>(d, "eMaskapai")->setText(QStringLiteral("001 Apa Saja"));
            QVERIFY(d.saveClicked());
        });
        QVERIFY(EditSupplier(id));
        QCOMPARE(value(QStringLiteral("select id_maskapai from ref_agen_supplier where id = %1").arg(id)).toInt(), 1);
        // Every queued step, the lookup picks included, was used.
        QCOMPARE(dialogs.pendingSteps(), 0);
    }

    void editOfADeletedSupplierIsReported()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditSupplier>([&](TFEditSupplier &d) {
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eNama")->text(), QStringLiteral("Agen Lion"));
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eMaskapai")->text(),
                     QStringLiteral("000 "));                                              // stored without an airline
            QVERIFY(exec(QStringLiteral("delete from ref_agen_supplier where id = 20")));  // another user
            // The save over a deleted row fails and leaves the dialog open. Cancel then makes
            // EditSupplier return false.
            QVERIFY(!d.saveClicked());
            QVERIFY(d.isVisible());
            d.cancelClicked();
        });
        QVERIFY(!EditSupplier(20));
        // One error whose text starts with the deleted message; more text may follow it.
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QVERIFY2(answers.last().text.startsWith(RowChangedMeanwhile::deletedText()), qPrintable(answers.last().text));
        // The deletion stands: the refused save does not insert the row again.
        QCOMPARE(suppliers(), 2);
        answers.clear();
        QVERIFY(!EditSupplier(20));  // opens nothing
        // A second edit of the missing row shows only the deleted message and opens no dialog,
        // since no step is queued.
        QCOMPARE(answers.last().text, RowChangedMeanwhile::deletedText());
    }

    // The other workstation changes the address, this one the phone: the second save is
    // refused, the address stands and the phone is not written.
    void secondSaveOfAChangedSupplierIsRefused()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditSupplier>([&](TFEditSupplier &d) {
            // The other workstation changes the address while this one changes the phone, so a
            // save that compared only edited columns would still be refused.
            QVERIFY(exec(QStringLiteral("update ref_agen_supplier set alamat = 'Jl. Juanda' where id = 21")));
            NamedChild<TEdit>(d, "eTelp1")->setText(QStringLiteral("021-9"));
            QVERIFY(!d.saveClicked());
            QVERIFY(d.isVisible());
            d.cancelClicked();
        });
        QVERIFY(!EditSupplier(21));
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, RowChangedMeanwhile::changedText());
        // The other workstation's address stands, and the phone keeps its fixture value 021-2.
        QCOMPARE(value(QStringLiteral("select concat(alamat, '|', telepon_1) from ref_agen_supplier where id = 21"))
                     .toString(),
                 QStringLiteral("Jl. Juanda|021-2"));
    }

    void clearThenSaveStopsAtTheName()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        // Taken before the dialog opens, to prove later that nothing was written.
        const QVariantMap before =
            RowOn(m_db.connection(), QStringLiteral("select * from ref_agen_supplier where id = 21"));
        dialogs.queue<TFEditSupplier>([&](TFEditSupplier &d) {
            // Answering no to the clear question leaves every field as it was.
            answers.queueTidak();
            d.clearClicked();
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eNama")->text(), QStringLiteral("Agen Garuda"));
            // Answering yes empties every field: the role codes as well as the texts shown.
            answers.queueYa();
            d.clearClicked();
            QVERIFY(NamedChild<TButtonedEdit>(d, "eNama")->text().isEmpty());
            QVERIFY(NamedChild<TButtonedEdit>(d, "eMaskapai")->text().isEmpty());
            QVERIFY(NamedChild<TButtonedEdit>(d, "eKota")->text().isEmpty());
            for (int role = 0; role < TFEditSupplier::RoleCount; ++role) {
                QVERIFY(roleEdit(d, role)->text().isEmpty());
                QVERIFY(d.roleCode(Role(role)).isEmpty());
            }
            // Clear empties the fields but keeps the dialog in edit mode for supplier 21.
            QCOMPARE(d.mode(), int(TFEditSupplier::ModeEdit));
            QCOMPARE(d.supplierId(), 21);
            // The cleared dialog fails the name check first, and focus goes to the name.
            QVERIFY(!d.saveClicked());
            QCOMPARE(d.focusWidget(), NamedChild<TButtonedEdit>(d, "eNama"));
            d.cancelClicked();
        });
        QVERIFY(!EditSupplier(21));
        QCOMPARE(answers.last().kind, BoxKind::Warning);
        QCOMPARE(RowOn(m_db.connection(), QStringLiteral("select * from ref_agen_supplier where id = 21")), before);
    }

    void lookupsOfferTheirRows()
    {
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditSupplier>([&](TFEditSupplier &d) {
            // Each role lists the level-5 accounts under its own group.
            const QList<QPair<Role, QStringList>> offers = {
                {Role::Deposit, {"1140101", "1140102", "1140103", "1140104", "1140105"}},
                {Role::Piutang, {"1130201"}},
                {Role::Hutang, {"2110101"}},
                {Role::Bank, {"1120101", "1120102", "1120103", "1120104"}},
            };
            for (const auto &offer : offers) {
                // Capturing offer by reference is enough, because the step runs inside
                // pickRoleAccount while this loop iteration is still alive.
                dialogs.queue<TFSelectKodeName>([&offer](TFSelectKodeName &lookup) {
                    QCOMPARE(lookup.windowTitle(), QStringLiteral("Pilih Rekening"));
                    QStringList codes;
                    // Collects the kode column in row order, so the order of the offer is checked
                    // too.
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
            // The bank edit still shows supplier 21's stored account 1120101.
            QCOMPARE(roleEdit(d, Role::Bank)->text(), QStringLiteral("1.1.2.01.01 : Bank BCA"));
            dialogs.queue<TFSelectKodeName>([](TFSelectKodeName &lookup) {
                QCOMPARE(lookup.windowTitle(), QStringLiteral("Pilih Maskapai"));
                // The airline lookup has its own size and an ICAO column at index 3.
                QCOMPARE(lookup.size(), QSize(440, 300));
                QCOMPARE(NamedChild<TDBGridEh>(lookup, "DBGridEh1")->column(3).title, QStringLiteral("ICAO"));
                lookup.cancelClicked();
            });
            d.pickMaskapai();
            // After the cancelled airline lookup, the edit still names supplier 21's airline.
            QCOMPARE(LeadingInt(NamedChild<TButtonedEdit>(d, "eMaskapai")->text()), qint64(garudaId()));
            dialogs.queue<TFSelectKodeName>([](TFSelectKodeName &lookup) {
                QCOMPARE(lookup.windowTitle(), QStringLiteral("Pilih Lokasi"));
                QVERIFY(lookup.rows()->rowCount() > 40);
                lookup.cancelClicked();
            });
            d.pickKota();
            dialogs.queue<TFSelectKodeName>([](TFSelectKodeName &lookup) {
                QCOMPARE(lookup.windowTitle(), QStringLiteral("Pilih Bank"));
                // Exactly the two banks written by init.
                QCOMPARE(lookup.rows()->rowCount(), 2);
                lookup.cancelClicked();
            });
            d.pickBank();
            d.cancelClicked();
        });
        // The dialog closed with Cancel, so EditSupplier returns false.
        QVERIFY(!EditSupplier(21));
        QCOMPARE(dialogs.pendingSteps(), 0);
    }

    // ------------------------------------------------------------------ the list

    void listShowsOnePartyType()
    {
        TFSupplier window;
        window.resize(900, 600);
        // SetTipe limits the list to type "S", giving two rows, and sets the supplier captions.
        window.SetTipe(QStringLiteral("S"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Data Supplier"));
        QCOMPARE(window.grid()->column(0).title, QStringLiteral("Supplier"));
        QCOMPARE(NamedChild<QLabel>(window, "lbPembelian")->text(), QStringLiteral("Pembelian"));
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
        // The panel opens 250 high, and its toggle collapses it down to the caption height.
        QCOMPARE(NamedChild<CollapsiblePanel>(window, "pnlPerkiraan")->height(), 250);
        saveShot(window, QStringLiteral("supplier_list"));
        NamedChild<CollapsiblePanel>(window, "pnlPerkiraan")->toggleButton()->click();
        QCOMPARE(NamedChild<CollapsiblePanel>(window, "pnlPerkiraan")->height(), CollapsiblePanel::CaptionHeight);

        // The toolbar's action texts, checked in order.
        QStringList tools;
        for (QAction *action : window.toolBar()->actions())
            tools << action->text();
        QCOMPARE(tools, (QStringList{"Close", "Add", "Edit", "Delete", "Topup Saldo", "Refresh", "Print"}));
    }

    void addReturnsToTheRowBeforeAndEditLists()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFSupplier window;
        window.SetTipe(QStringLiteral("S"));
        // Supplier 20 is current before the add.
        QVERIFY(window.rows()->locate(QStringLiteral("id"), 20));
        dialogs.queue<TFEditSupplier>([&](TFEditSupplier &d) {
            fillThroughLookups(d, dialogs, QStringLiteral("Aaa Agen"));
            QVERIFY(d.saveClicked());
        });
        window.addClicked();
        // The list is re-read with the new supplier, and the current row returns to supplier 20
        // instead of moving to the new row.
        QCOMPARE(window.rows()->rowCount(), 3);
        QCOMPARE(window.rows()->value(QStringLiteral("id")).toInt(), 20);

        // The edit works on the current row (20), and the list shows its new name on that row.
        dialogs.queue<TFEditSupplier>([](TFEditSupplier &d) {
            NamedChild<TButtonedEdit>(d, "eNama")->setText(QStringLiteral("Agen Lion Air"));
            QVERIFY(d.saveClicked());
        });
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
        // The top-up window opens inside a plain QDialog, so the step looks for it among the
        // dialog's children.
        dialogs.queue<QDialog>([](QDialog &dialog) {
            auto *topup = dialog.findChild<TFTopupSaldo *>();
            QVERIFY(topup);
            QCOMPARE(topup->kodeMaskapai(), QStringLiteral("1140102"));  // the supplier's deposit account
            dialog.close();
        });
        window.action(QStringLiteral("acTopup"))->trigger();
        QCOMPARE(dialogs.count(), 1);
        // The dialog's name tells which modal wrapper was shown.
        QCOMPARE(dialogs.last().name, QStringLiteral("FTopupSaldoModal"));
    }

    void emptyListAndDeleting()
    {
        ScriptedAnswerer answers;
        TFSupplier window;
        window.SetTipe(QStringLiteral("S"));
        QAction *remove = window.action(QStringLiteral("acDelete"));
        remove->trigger();  // nothing selected
        // With no row selected, no question or message is shown.
        QCOMPARE(answers.count(), 0);

        // A supplier with a booking stays; one without goes.
        QVERIFY(
            exec(QStringLiteral("insert into trans_issued (tanggal, id_supp, unit) values ('2024-05-01', 21, '001')")));
        QVERIFY(window.rows()->locate(QStringLiteral("id"), 21));
        // Delete works on the ticked grid rows, so the current row is ticked.
        window.grid()->setRowSelected(window.rows()->currentRow(), true);
        // Yes answers the confirmation. The delete is then refused with an error, and no row goes.
        answers.queueYa();
        remove->trigger();
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QVERIFY2(answers.last().text.contains(QLatin1String("tidak dapat dihapus")), qPrintable(answers.last().text));
        QCOMPARE(suppliers(), 3);

        // The earlier tick is cleared so that only supplier 20 is deleted.
        window.grid()->clearSelection();
        QVERIFY(window.rows()->locate(QStringLiteral("id"), 20));
        window.grid()->setRowSelected(window.rows()->currentRow(), true);
        answers.queueYa();
        remove->trigger();
        // The list keeps supplier 21, and the table keeps 21 and the type "C" row 22.
        QCOMPARE(window.rows()->rowCount(), 1);
        QCOMPARE(suppliers(), 2);

        // On an empty list Edit and a double click do nothing.
        QVERIFY(exec(QStringLiteral("delete from trans_issued")));
        QVERIFY(exec(QStringLiteral("delete from ref_agen_supplier where tipe = 'S'")));
        window.refresh();
        QVERIFY(window.rows()->isEmpty());
        ScriptedDialogs dialogs;  // a dialog shown would fail the test
        // Edit, the edit action and top-up must all do nothing on an empty list.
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
            fillThroughLookups(d, dialogs, QStringLiteral("Agen Jurnal"));
            QVERIFY(d.saveClicked());
        });
        // The new supplier carries ChosenAccounts in role order.
        const int supplierId = AddSupplier();
        QVERIFY(supplierId > 0);

        DbRows rows(m_db.connection());
        const int customerId = rows.insertCustomer(QStringLiteral("Pembeli"), QStringLiteral("1130101"));
        QVERIFY2(customerId > 0, qPrintable(rows.error()));
        BookingIds ids;
        // A cash booking with one ticket, whose sale journal is checked below.
        QVERIFY2(rows.insertBooking(uniqueBooking(QStringLiteral("Cash"), supplierId, customerId,
                                                  {{QStringLiteral("Budi"), QStringLiteral("T-1"), 900000, 1000000,
                                                    1000000}}),
                                    &ids),
                 qPrintable(rows.error()));
        // Exactly one journal for the booking: the sale.
        const QList<qint64> journals = rows.journalsOf(QStringLiteral("trans_issued"), ids.booking);
        QCOMPARE(journals.size(), 1);
        // Maps each account code (column 0) to its debit (column 2) and credit (column 3). insert
        // overwrites, so an account that appears on two lines keeps only the last.
        QMap<QString, QPair<double, double>> byAccount;
        for (const QVariantList &line : rows.linesOf(journals.first()))
            byAccount.insert(line.at(0).toString(), {line.at(2).toDouble(), line.at(3).toDouble()});
        // Purchase debited and deposit credited with the NTA, sales credited with the NTC.
        QCOMPARE(byAccount.value(ChosenAccounts.at(Role::Pembelian)), qMakePair(900000.0, 0.0));
        // The deposit is credited with the same 900000 that the purchase is debited with.
        QCOMPARE(byAccount.value(ChosenAccounts.at(Role::Deposit)), qMakePair(0.0, 900000.0));
        QCOMPARE(byAccount.value(ChosenAccounts.at(Role::Penjualan)), qMakePair(0.0, 1000000.0));
    }
};

QTEST_MAIN(TestSupplier)
#include "test_supplier.moc"
