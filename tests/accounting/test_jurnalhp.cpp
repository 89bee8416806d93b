// The receivable journal entry on the database: the "Terima"/"Bayar" choice, picking and
// dropping a customer (his receivable account found whatever his other accounts hold),
// what a save writes and what the window keeps for the next journal, the journals moving
// the customer's statement, and the statement's "Add" and "Detail...".
#include "accounting/accounting_menu.h"
#include "accounting/u_detail_jurnal.h"
#include "accounting/u_jurnalhp.h"
#include "accounting/u_piutang.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/menu_registry.h"
#include "core/records/sql_utils.h"
#include "platform/data/db_query.h"
#include "platform/login/password_hash.h"
#include "platform/login/user_control.h"
#include "session/session_state.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shared_connection.h"
#include "tests/support/shared_sql.h"
#include "tests/support/test_database.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QSignalBlocker>
#include <QTest>

#include <memory>

namespace {

// The application id under which user control is installed, so that rights and logins are looked
// up for this module.
const QString Module = QStringLiteral("Kalvendora");

// Picks the customer of that name in the customer list.
void pickCustomer(ScriptedDialogs &dialogs, const QString &nama)
{
    // Finds the customer by the "nama" column and confirms that row. Like pickType, it must be
    // queued before the window opens the picker.
    dialogs.queue<TFSelectKodeName>([nama](TFSelectKodeName &picker) {
        QVERIFY(picker.rows()->locate(QStringLiteral("nama"), nama));
        picker.okClicked();
    });
}

// The fields of one journal line that the tests compare. The defaulted == compares them member by
// member, which lets QCOMPARE work on whole QList<Line> values. vkode is not part of it.
struct Line
{
    QString rek;
    QString uraian;
    QString posx;
    double debet = 0;
    double kredit = 0;
    bool operator==(const Line &) const = default;
};

// Reads every row of the window's line table by field name, in table order, into Line values.
QList<Line> linesOf(const TFJurnalHP &window)
{
    const JournalLineTable &t = *window.lines();
    QList<Line> lines;
    for (int row = 0; row < t.rowCount(); ++row)
        lines.append({t.valueAt(row, t.fieldIndex(QStringLiteral("rek"))).toString(),
                      t.valueAt(row, t.fieldIndex(QStringLiteral("uraian"))).toString(),
                      t.valueAt(row, t.fieldIndex(QStringLiteral("posx"))).toString(),
                      t.valueAt(row, t.fieldIndex(QStringLiteral("debet"))).toDouble(),
                      t.valueAt(row, t.fieldIndex(QStringLiteral("kredit"))).toDouble()});
    return lines;
}

// The receivable line gets the amount on its side; a counter line on the account goes
// on the other.
void completeJournal(TFJurnalHP &window, const QString &counterAccount, double amount)
{
    // Requires exactly one line, the receivable line the customer pick created. The other side is
    // derived from its posx. For example, with Terima the line is D, so 250,000 goes to its debet
    // and a K line on the counter account gets 250,000 kredit. With Bayar, both sides swap.
    JournalLineTable &t = *window.lines();
    QCOMPARE(t.rowCount(), 1);
    const bool debit = t.valueAt(0, t.fieldIndex(QStringLiteral("posx"))).toString() == QLatin1String("D");
    t.setCurrentRow(0);
    t.edit();
    t.setValue(debit ? QStringLiteral("debet") : QStringLiteral("kredit"), amount);
    t.post();
    // The counter account is also passed as its code, with the text "lawan". The amount lands on
    // the side opposite the receivable line, so the journal balances.
    t.appendLine(0, counterAccount, counterAccount, QStringLiteral("lawan"),
                 debit ? QStringLiteral("K") : QStringLiteral("D"), debit ? 0 : amount, debit ? amount : 0);
}

}  // namespace

// Registering the list type lets QTest::addColumn and QFETCH carry expected lines.
Q_DECLARE_METATYPE(QList<Line>)

class TestJurnalHP : public WindowTest
{
    Q_OBJECT
    int m_andi = 0;
    // The ids of the customer with an empty payable account and the customer with an empty
    // receivable account.
    int m_tanpaHutang = 0;
    int m_tanpaPiutang = 0;

    // Takes a whole from-clause, so callers can append a where condition.
    int count(const QString &from) { return ValueOn(m_db.connection(), "select count(*) from " + from).toInt(); }

    // Customers are inserted through the shared connection with category 1 and a fixed deposit
    // account. The returned id is lastInsertId narrowed to int.
    int customer(const QString &nama, const QString &hutang, const QString &piutang)
    {
        DbQuery q(m_shared.connection(),
                  QStringLiteral(
                      "insert into ref_customer (category_id, nama, akun_hutang, akun_piutang, akun_deposit) "
                      "values (1, :nama, :hutang, :piutang, '2120101')"));
        q.bind(QStringLiteral("nama"), nama);
        q.bind(QStringLiteral("hutang"), hutang);
        q.bind(QStringLiteral("piutang"), piutang);
        q.execute();
        return int(q.lastInsertId());
    }
    // Every user gets the password "rahasia", hashed as the login expects. uc_priv carries the
    // right level given in initTestCase.
    void user(const QString &login, int priv)
    {
        DbQuery q(m_shared.connection(),
                  QStringLiteral("insert into sys_user (nama_depan, uid, pwd, uc_type_rec, uc_profile, uc_priv) "
                                 "values (:login, :login, :pwd, 'U', 0, :priv)"));
        q.bind(QStringLiteral("login"), login);
        q.bind(QStringLiteral("pwd"), PasswordHash(QStringLiteral("rahasia")));
        q.bind(QStringLiteral("priv"), priv);
        q.execute();
    }
    // The receivable entry window open on its own, if any.
    static TFJurnalHP *openedEntry()
    {
        // Returns the first visible top-level TFJurnalHP. The tests' own entry windows are never
        // shown here, so only one opened by an action or menu item can match.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TFJurnalHP *>(widget); form && form->isVisible())
                return form;
        return nullptr;
    }
    // Besides the login, the unit is set both on the current user and on CurrentUnit, so the
    // journal header gets unit "001".
    void logIn(const QString &login)
    {
        QVERIFY(m_users->tryLogin(login, QStringLiteral("rahasia")));
        m_users->currentUser().activeUnit = QStringLiteral("001");
        CurrentUnit().kode = QStringLiteral("001");
    }

private slots:
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        UserControlSettings settings;
        settings.applicationId = Module;
        // User control must be installed before the users are inserted and before anyone logs in.
        installUserControl(settings);
        user(QStringLiteral("kasir"), 1);  // every right
        user(QStringLiteral("tamu"), 0);   // none
        logIn(QStringLiteral("kasir"));

        // Andi has both a payable and a receivable account.
        m_andi = customer(QStringLiteral("Andi O'Neil"), QStringLiteral("2110201"), QStringLiteral("1130102"));
        // Empty and legacy codes around a good receivable account: it is still found.
        m_tanpaHutang = customer(QStringLiteral("Bina Wisata"), QStringLiteral(""), QStringLiteral("1130101"));
        // Cahaya has no receivable account. aCustomerWithoutReceivableAccountGetsNoLine later
        // overwrites that value.
        m_tanpaPiutang = customer(QStringLiteral("Cahaya Tour"), QStringLiteral("2110201"), QStringLiteral(""));
        QVERIFY(m_andi > 0 && m_tanpaHutang > 0 && m_tanpaPiutang > 0);
    }
    // A fresh kasir login undoes addFollowsTheRightOfTheMenuItem's switch to "tamu". Only journals
    // are cleared, so the customers stay across tests.
    void init()
    {
        logIn(QStringLiteral("kasir"));
        QVERIFY(ExecOn(m_db.connection(), QStringLiteral("delete from acc_jurnal")));
    }

    void opensAsTheMenuItemSays()
    {
        ScriptedAnswerer answers;
        // The menu must be registered before its handler can be looked up. The handler creates the
        // window itself, so the test takes ownership of it and turns off delete-on-close.
        RegisterAccountingMenu();
        const MenuHandler handler = MenuHandlerFor(JurnalHPMenuItem);
        QVERIFY(handler);
        handler(nullptr);
        TFJurnalHP *opened = nullptr;
        // Every top-level TFJurnalHP is scanned, and the last one found is kept.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TFJurnalHP *>(widget))
                opened = form;
        QVERIFY(opened);
        std::unique_ptr<TFJurnalHP> window(opened);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        // These are the defaults of a fresh window: "Terima", kind PU1, the "Penerima" label bound
        // to eNama, an empty description, and a voucher number containing "JU0".
        QCOMPARE(window->windowTitle(), QStringLiteral("Piutang Usaha"));
        QCOMPARE(window->jenisJurnal(), QStringLiteral("PU1"));
        QCOMPARE(NamedChild<QLabel>(*window, "LbTarget")->text(), QStringLiteral("Penerima"));
        QCOMPARE(NamedChild<QLabel>(*window, "LbTarget")->buddy(), NamedChild<TButtonedEdit>(*window, "eNama"));
        QCOMPARE(NamedChild<QComboBox>(*window, "cbTB")->currentText(), QStringLiteral("Terima"));
        QCOMPARE(window->keteranganEdit()->text(), QString());
        QVERIFY2(window->buktiEdit()->text().contains(QStringLiteral("JU0")), qPrintable(window->buktiEdit()->text()));
        // No journal types here: the choice stands in the "Jurnal:" row.
        QVERIFY(!window->action(QStringLiteral("acJenisJurnal")));
        QVERIFY(window->jurnalEdit()->isHidden());
        // The D/K action remains even though the type picker is absent.
        QVERIFY(window->action(QStringLiteral("acDK")));
        QCOMPARE(answers.count(), 0);
    }

    void choiceSetsKindCaptionAndTheReceivableLine_data()
    {
        // For each choice, the rows cover a blank versus a typed description and a linked customer
        // versus none. A blank description of spaces is replaced by the proposed text, while a
        // typed one is kept.
        QTest::addColumn<bool>("bayar");
        QTest::addColumn<QString>("typed");  // the description before the change
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("keterangan");
        QTest::addColumn<QList<Line>>("lines");
        // The user's own line as linesOf reads it back. It is expected to stay when no customer is
        // linked.
        const Line other{QStringLiteral("1110101"), QStringLiteral("Kas Besar"), QStringLiteral("K"), 0, 0};
        for (bool bayar : {false, true}) {
            const QString jenis = bayar ? QStringLiteral("PU2") : QStringLiteral("PU1");
            const QString caption =
                bayar ? QStringLiteral("Pembayaran Piutang Usaha") : QStringLiteral("Pengakuan Piutang Usaha");
            const QString target = bayar ? QStringLiteral("Dari") : QStringLiteral("Penerima");
            const QString proposed =
                bayar ? QStringLiteral("Pembayaran piutang usaha.") : QStringLiteral("Pengakuan piutang usaha.");
            // The linked customer's receivable line: Andi's account, "Piutang a.n. " plus his
            // name, on D for Terima and K for Bayar.
            const Line receivable{QStringLiteral("1130102"), QStringLiteral("Piutang a.n. Andi O'Neil"),
                                  bayar ? QStringLiteral("K") : QStringLiteral("D"), 0, 0};
            const char *name = bayar ? "Bayar" : "Terima";
            QTest::addRow("%s, blank, linked", name)
                << bayar << "  " << true << jenis << caption << target << proposed << QList<Line>{receivable};
            QTest::addRow("%s, typed, linked", name) << bayar << "Titipan Andi" << true << jenis << caption << target
                                                     << "Titipan Andi" << QList<Line>{receivable};
            QTest::addRow("%s, blank, no customer", name)
                << bayar << "" << false << jenis << caption << target << proposed << QList<Line>{other};
            QTest::addRow("%s, typed, no customer", name)
                << bayar << "Lain" << false << jenis << caption << target << "Lain" << QList<Line>{other};
        }
    }
    void choiceSetsKindCaptionAndTheReceivableLine()
    {
        QFETCH(bool, bayar);
        QFETCH(QString, typed);
        QFETCH(bool, linked);
        QFETCH(QString, jenis);
        QFETCH(QString, caption);
        QFETCH(QString, target);
        QFETCH(QString, keterangan);
        QFETCH(QList<Line>, lines);
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFJurnalHP window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        {
            // The opposite choice first, so that the one below is a change.
            const QSignalBlocker quiet(NamedChild<QComboBox>(window, "cbTB"));
            // With signals blocked, the window does not react to this setting. The later
            // setCurrentIndex then changes the index and emits its signal, which an unchanged
            // index would not.
            NamedChild<QComboBox>(window, "cbTB")->setCurrentIndex(bayar ? 0 : 1);
        }
        // For a linked row, the customer is picked before the user's line is added. The choice
        // change must then leave only the receivable line.
        if (linked) {
            pickCustomer(dialogs, QStringLiteral("Andi O'Neil"));
            window.pickCustomer();
            QCOMPARE(window.customer().id, m_andi);
        }
        // A line of the user's, which a linked customer's line replaces.
        window.lines()->appendLine(0, QStringLiteral("1110101"), QStringLiteral("1110101"), QStringLiteral("Kas Besar"),
                                   QStringLiteral("K"));
        window.keteranganEdit()->setText(typed);
        NamedChild<QComboBox>(window, "cbTB")->setCurrentIndex(bayar ? 1 : 0);
        QCOMPARE(window.jenisJurnal(), jenis);
        QCOMPARE(window.windowTitle(), caption);
        QCOMPARE(NamedChild<QLabel>(window, "LbTarget")->text(), target);
        QCOMPARE(window.keteranganEdit()->text(), keterangan);
        // The whole line list is compared, so an extra or leftover line fails the test.
        QCOMPARE(linesOf(window), lines);
        QCOMPARE(answers.count(), 0);
    }

    void typingOverThePickedNameDropsTheCustomer()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFJurnalHP window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        pickCustomer(dialogs, QStringLiteral("Bina Wisata"));
        window.pickCustomer();
        // His payable account is empty: the receivable account is still his own.
        QCOMPARE(window.customer().id, m_tanpaHutang);
        // The receivable account is found even though the payable account is empty.
        QCOMPARE(window.customer().akunPiutang, QStringLiteral("1130101"));
        QCOMPARE(linesOf(window),
                 (QList<Line>{{QStringLiteral("1130101"), QStringLiteral("Piutang a.n. Bina Wisata"),
                               QStringLiteral("D"), 0, 0}}));
        // Besides the plain account, the line carries its dotted code.
        QCOMPARE(window.lines()->valueAt(0, window.lines()->fieldIndex(QStringLiteral("vkode"))).toString(),
                 QStringLiteral("1.1.3.01.01"));

        // The same text again keeps him; a letter more drops him, the line stays.
        NamedChild<TButtonedEdit>(window, "eNama")->setText(QStringLiteral("Bina Wisata"));
        // Setting the same text again keeps the link to the customer.
        QCOMPARE(window.customer().id, m_tanpaHutang);
        // The cursor is put at the end and "!" is typed through key events, as a user would.
        // Typing over the name is what drops the customer.
        NamedChild<TButtonedEdit>(window, "eNama")->setFocus();
        NamedChild<TButtonedEdit>(window, "eNama")->end(false);
        QTest::keyClicks(NamedChild<TButtonedEdit>(window, "eNama"), QStringLiteral("!"));
        QVERIFY(!window.customer().linked());
        // The edit's dataId returns to 0 along with the customer. The receivable line is kept.
        QCOMPARE(NamedChild<TButtonedEdit>(window, "eNama")->dataId(), 0);
        QCOMPARE(window.lines()->rowCount(), 1);

        // Saved without a source: a typed name is accepted.
        completeJournal(window, QStringLiteral("1110101"), 250000);
        window.save();
        QCOMPARE(answers.last().text, QStringLiteral("Data telah disimpan."));
        const QVariantMap header = RowOn(m_db.connection(), QStringLiteral("select * from acc_jurnal"));
        // Without a linked customer, the header points at no source row. The kind stays the
        // default PU1.
        QCOMPARE(header.value("det_table").toString(), QString());
        QCOMPARE(header.value("det_id").toInt(), 0);
        QCOMPARE(header.value("jenis").toString(), QStringLiteral("PU1"));
    }

    void aCustomerWithoutReceivableAccountGetsNoLine_data()
    {
        // Three unusable receivable accounts: empty text, wrong length, and seven digits missing
        // from the chart.
        QTest::addColumn<QString>("akun");
        QTest::newRow("empty") << QStringLiteral("");  // an empty text, not NULL
        QTest::newRow("not seven digits") << QStringLiteral("11301");
        QTest::newRow("not in the chart") << QStringLiteral("1139999");
    }
    void aCustomerWithoutReceivableAccountGetsNoLine()
    {
        QFETCH(QString, akun);
        // The change goes through the shared connection and is not undone. Only Cahaya is changed,
        // and no other test picks Cahaya.
        SharedExec(QStringLiteral("update ref_customer set akun_piutang = :akun where id = :id"),
                   {{QStringLiteral("akun"), akun}, {QStringLiteral("id"), m_tanpaPiutang}});
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFJurnalHP window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        // Andi is picked first so that there is a line for Cahaya's pick to remove.
        pickCustomer(dialogs, QStringLiteral("Andi O'Neil"));
        window.pickCustomer();
        QCOMPARE(window.lines()->rowCount(), 1);
        pickCustomer(dialogs, QStringLiteral("Cahaya Tour"));
        window.pickCustomer();
        // The single message confirms that Cahaya's pick warns and adds no line.
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, QStringLiteral("Akun piutang customer belum diatur."));
        // Andi's line does not stay under Cahaya's name.
        QCOMPARE(window.lines()->rowCount(), 0);
        // The customer is still Cahaya, even though no line is given.
        QCOMPARE(window.customer().id, m_tanpaPiutang);
    }

    void checksInOrder_data()
    {
        // The rows are built so that each passes exactly the checks before the one it expects.
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("bukti");
        QTest::addColumn<double>("credit");  // against the receivable debit of 100
        QTest::addColumn<bool>("withLines");
        QTest::addColumn<QString>("message");
        QTest::newRow("name first") << ""
                                    << "" << 0.0 << false << "Nama masih kosong.";
        QTest::newRow("voucher") << "Andi"
                                 << " " << 0.0 << false << "No. Bukti/Kwitansi masih kosong.";
        QTest::newRow("balance") << "Andi"
                                 << "B-1" << 99.0 << true << "Jumlah Debet/Kredit belum balance.";
        QTest::newRow("lines") << "Andi"
                               << "B-1" << 0.0 << false << "Rekening Jurnal masih kosong.";
    }
    void checksInOrder()
    {
        QFETCH(QString, nama);
        QFETCH(QString, bukti);
        QFETCH(double, credit);
        QFETCH(bool, withLines);
        QFETCH(QString, message);
        ScriptedAnswerer answers;
        // No picker opens in this test. The name is typed, not picked.
        TFJurnalHP window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        NamedChild<TButtonedEdit>(window, "eNama")->setText(nama);
        window.buktiEdit()->setText(bukti);
        if (withLines) {
            // A receivable debit of 100 set against a revenue credit taken from the row.
            window.lines()->appendLine(0, QStringLiteral("1130102"), {}, QStringLiteral("a"), QStringLiteral("D"), 100,
                                       0);
            window.lines()->appendLine(0, QStringLiteral("4110101"), {}, QStringLiteral("b"), QStringLiteral("K"), 0,
                                       credit);
        }
        window.save();
        // One message and no journal show that save stopped at the first failed check.
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, message);
        QCOMPARE(count(QStringLiteral("acc_jurnal")), 0);
    }

    void aPaymentIsWrittenForTheCustomerAndTheNextIsAPaymentToo()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFJurnalHP window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        // Index 1 is "Bayar". This makes the receivable line a K line and the kind PU2.
        NamedChild<QComboBox>(window, "cbTB")->setCurrentIndex(1);
        window.tanggalEdit()->setDate(QDate(2024, 3, 5));
        window.tglBuktiEdit()->setDate(QDate(2024, 3, 4));
        pickCustomer(dialogs, QStringLiteral("Andi O'Neil"));
        window.pickCustomer();
        // The counter account 1110101 takes the 300,000 debit.
        completeJournal(window, QStringLiteral("1110101"), 300000);
        // The line's text is the user's to change, quotes and all.
        window.lines()->setCurrentRow(0);
        window.lines()->edit();
        window.lines()->setValue(QStringLiteral("uraian"), QStringLiteral("Pelunasan 'INV-7' a.n. Andi"));
        window.lines()->post();
        const QString number = window.buktiEdit()->text();
        window.save();
        QCOMPARE(answers.last().text, QStringLiteral("Data telah disimpan."));

        const QVariantMap header = RowOn(m_db.connection(), QStringLiteral("select * from acc_jurnal"));
        QCOMPARE(header.value("jenis").toString(), QStringLiteral("PU2"));
        // A linked customer's journal points at ref_customer and the customer's id.
        QCOMPARE(header.value("det_table").toString(), QStringLiteral("ref_customer"));
        QCOMPARE(header.value("det_id").toInt(), m_andi);
        QCOMPARE(header.value("bukti").toString(), number);
        QCOMPARE(header.value("tgl_buku").toDate(), QDate(2024, 3, 5));
        QCOMPARE(header.value("tgl_bukti").toDate(), QDate(2024, 3, 4));
        // The description stays the one proposed for Bayar. The user and unit in the header come
        // from logIn.
        QCOMPARE(header.value("keterangan").toString(), QStringLiteral("Pembayaran piutang usaha."));
        QCOMPARE(header.value("user").toString(), QStringLiteral("kasir"));
        QCOMPARE(header.value("unit").toString(), QStringLiteral("001"));
        const QString id = header.value("id").toString();
        // The receivable detail is found by its account within this journal. For Bayar, its
        // 300,000 is on the credit side.
        const QVariantMap receivable =
            RowOn(m_db.connection(),
                  "select * from acc_jurnal_detail where rekening = '1130102' and kode_jurnal = " + id);
        QCOMPARE(receivable.value("uraian").toString(), QStringLiteral("Pelunasan 'INV-7' a.n. Andi"));
        QCOMPARE(receivable.value("kredit").toDouble(), 300000.0);
        QCOMPARE(count("acc_jurnal_detail where kode_jurnal = " + id), 2);
        // Debits minus credits over the journal's two lines must be 0.
        QCOMPARE(ValueOn(m_db.connection(),
                         "select sum(debet) - sum(kredit) from acc_jurnal_detail where kode_jurnal = " + id)
                     .toDouble(),
                 0.0);

        // Ready for the next payment: customer and lines gone, a new number, the
        // description and the kind kept.
        QCOMPARE(window.jenisJurnal(), QStringLiteral("PU2"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Pembayaran Piutang Usaha"));
        QCOMPARE(NamedChild<QComboBox>(window, "cbTB")->currentText(), QStringLiteral("Bayar"));
        QCOMPARE(NamedChild<QLabel>(window, "LbTarget")->text(), QStringLiteral("Dari"));
        QVERIFY(NamedChild<TButtonedEdit>(window, "eNama")->text().isEmpty());
        QVERIFY(!window.customer().linked());
        QCOMPARE(window.lines()->rowCount(), 0);
        QVERIFY(window.buktiEdit()->text() != number);
        QCOMPARE(window.keteranganEdit()->text(), QStringLiteral("Pembayaran piutang usaha."));

        // After the reset, the kind is still Bayar, so the next customer's line is again a K line.
        pickCustomer(dialogs, QStringLiteral("Bina Wisata"));
        window.pickCustomer();
        QCOMPARE(linesOf(window),
                 (QList<Line>{{QStringLiteral("1130101"), QStringLiteral("Piutang a.n. Bina Wisata"),
                               QStringLiteral("K"), 0, 0}}));
        window.resize(820, 560);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // KV_SHOT_DIR chooses where the screenshot goes. When it is empty, the working directory
        // is used.
        const QString shots = qEnvironmentVariable("KV_SHOT_DIR");
        QVERIFY(window.grab().save(
            QDir(shots.isEmpty() ? QDir::currentPath() : shots).filePath(QStringLiteral("FJurnalHP.png"))));
    }

    void aRefusedLineWritesNothing()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFJurnalHP window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        pickCustomer(dialogs, QStringLiteral("Andi O'Neil"));
        window.pickCustomer();
        // The counter account does not exist, so the insert of that line fails.
        completeJournal(window, QStringLiteral("9999999"), 1000);  // no such account
        window.save();
        QCOMPARE(answers.last().text.section(u'\r', 0, 0),
                 QStringLiteral("Maaf. Data gagal disimpan. Jumlah error: 1"));
        QCOMPARE(count(QStringLiteral("acc_jurnal")), 0);
        // The window keeps the customer and both lines, so the entry can be corrected and saved
        // again.
        QCOMPARE(window.customer().id, m_andi);  // the window as it was
        QCOMPARE(window.lines()->rowCount(), 2);
    }

    // The journals entered here are the lines of the customer's statement.
    void journalsMoveTheStatementAndOpenFromIt()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFJurnalHP entry;
        entry.setAttribute(Qt::WA_DeleteOnClose, false);
        // The first journal is a Terima (PU1) on 1 February, with the receivable debited 1,000,000
        // against revenue 4110101.
        entry.tanggalEdit()->setDate(QDate(2024, 2, 1));
        pickCustomer(dialogs, QStringLiteral("Andi O'Neil"));
        entry.pickCustomer();
        completeJournal(entry, QStringLiteral("4110101"), 1000000);
        entry.save();
        // The save kept Terima, so setting index 1 switches to Bayar. The 400,000 payment is then
        // booked on 20 January, before the first journal.
        NamedChild<QComboBox>(entry, "cbTB")->setCurrentIndex(1);
        entry.tanggalEdit()->setDate(QDate(2024, 1, 20));  // booked before the first
        pickCustomer(dialogs, QStringLiteral("Andi O'Neil"));
        entry.pickCustomer();
        completeJournal(entry, QStringLiteral("1110101"), 400000);
        entry.save();
        // Two answers mean both saves were confirmed.
        QCOMPARE(answers.count(), 2);

        TFPiutang statement;
        statement.setAttribute(Qt::WA_DeleteOnClose, false);
        {
            // With the date edits' signals blocked, setting the range does not load a statement.
            // Loading waits until Andi is selected and loadStatement is called.
            const QSignalBlocker b1(NamedChild<QDateEdit>(statement, "dp1"));
            const QSignalBlocker b2(NamedChild<QDateEdit>(statement, "dp2"));
            NamedChild<QDateEdit>(statement, "dp1")->setDate(QDate(2024, 1, 1));
            NamedChild<QDateEdit>(statement, "dp2")->setDate(QDate(2024, 12, 31));
        }
        QVERIFY(statement.customers()->locate(QStringLiteral("id"), m_andi));
        statement.loadStatement();
        const DataSet &rows = *statement.statement();
        // Lines come in booking-date order, with a running balance of debit minus credit. The
        // result is −400,000 after the payment, then −400,000 + 1,000,000 = 600,000.
        QCOMPARE(rows.rowCount(), 2);
        auto at = [&rows](int row, const char *field) {
            return rows.valueAt(row, rows.fieldIndex(QString::fromLatin1(field)));
        };
        QCOMPARE(at(0, "jenis_jurnal").toString(), QStringLiteral("PU2"));
        QCOMPARE(at(0, "saldo").toDouble(), -400000.0);
        QCOMPARE(at(1, "jenis_jurnal").toString(), QStringLiteral("PU1"));
        QCOMPARE(at(1, "saldo").toDouble(), 600000.0);

        // "Detail..." shows the journal of the line; a saved correction is read back on the
        // same line.
        statement.statement()->setCurrentRow(1);
        // Row 1 is the 1 February PU1 journal. Its id is used to check the detail view and the row
        // kept after reloading.
        const qint64 journal = at(1, "id_jurnal").toLongLong();
        // The first visit only checks which journal is shown and cancels. pendingSteps of 0 proves
        // that the dialog opened.
        dialogs.queue<TFDetailJurnal>([journal](TFDetailJurnal &view) {
            QCOMPARE(view.journalId(), journal);
            view.cancelClicked();
        });
        statement.action(QStringLiteral("acDetail"))->trigger();
        QCOMPARE(dialogs.pendingSteps(), 0);
        // Halving every debet and kredit keeps the journal balanced: 1,000,000 becomes 500,000 on
        // each side. queueYa answers the confirmation that view.save asks for.
        dialogs.queue<TFDetailJurnal>([&answers](TFDetailJurnal &view) {
            view.toggleEdit();
            DataSet &lines = *view.lines();
            for (int row = 0; row < lines.rowCount(); ++row) {
                lines.setCurrentRow(row);
                lines.edit();
                for (const char *field : {"debet", "kredit"})
                    lines.setValue(QString::fromLatin1(field), lines.value(QString::fromLatin1(field)).toDouble() / 2);
                lines.post();
            }
            answers.queueYa();
            view.save();
            view.cancelClicked();
        });
        statement.statement()->setCurrentRow(1);
        statement.action(QStringLiteral("acDetail"))->trigger();
        QCOMPARE(dialogs.pendingSteps(), 0);
        QCOMPARE(at(1, "saldo").toDouble(), 100000.0);  // -400,000 + 500,000
        // After the reload, the current row is still on the corrected journal.
        QCOMPARE(statement.statement()->currentRow(), 1);
        QCOMPARE(statement.statement()->value(QStringLiteral("id_jurnal")).toLongLong(), journal);

        // "Add" opens the receivable entry as the menu item does.
        QVERIFY(statement.action(QStringLiteral("acAdd"))->isEnabled());
        statement.action(QStringLiteral("acAdd"))->trigger();
        std::unique_ptr<TFJurnalHP> added(openedEntry());
        QVERIFY(added);
        QCOMPARE(added->windowTitle(), QStringLiteral("Piutang Usaha"));
        QCOMPARE(added->jenisJurnal(), QStringLiteral("PU1"));
        QCOMPARE(NamedChild<QLabel>(*added, "LbTarget")->text(), QStringLiteral("Penerima"));
        QCOMPARE(answers.count(), 4);  // the journal view's question and its outcome
        QCOMPARE(answers.last().text, QStringLiteral("Data jurnal diupdate."));
    }

    void addFollowsTheRightOfTheMenuItem()
    {
        ScriptedAnswerer answers;
        // tamu has no rights, so the statement starts with "Add" disabled.
        logIn(QStringLiteral("tamu"));
        TFPiutang statement;
        statement.setAttribute(Qt::WA_DeleteOnClose, false);
        QAction *add = statement.action(QStringLiteral("acAdd"));
        QVERIFY(!add->isEnabled());
        add->setEnabled(true);  // enabled by a copy of the action: still refused
        add->trigger();
        // No visible entry window was opened and no message was shown.
        QVERIFY(!openedEntry());
        QCOMPARE(answers.count(), 0);
    }
};

// QTEST_MAIN supplies main. The .moc include is needed for the Q_OBJECT class declared in this
// .cpp.
QTEST_MAIN(TestJurnalHP)
#include "test_jurnalhp.moc"
