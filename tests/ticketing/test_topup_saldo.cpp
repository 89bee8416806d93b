// The airline deposit top-up on the database: the agents the lookup offers, the
// preselected agent, the order of the checks before a transfer, the KTS journal with its
// three lines and the balances it moves, a failing line that rolls everything back, the
// order Tab takes through the form, and the two ways the window opens.
#include "ticketing/u_topup_saldo_maskapai.h"

#include "core/controls/buttoned_edit.h"
#include "core/dialogs/u_pilih_akun.h"
#include "core/dialogs/u_select_kode_name.h"
#include "platform/data/data_set.h"
#include "platform/login/user_control.h"
#include "platform/widgets/number_edit.h"
#include "session/session_state.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/tab_walk.h"
#include "tests/support/window_test.h"

#include <QApplication>
#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

// Picks the lookup's row whose field holds the value.
std::function<void(TFSelectKodeName &)> pick(const QString &field, const QString &value)
{
    // The returned handler answers the queued lookup. locate must find a row whose field equals
    // the value, and only then is OK pressed. A failing QVERIFY2 leaves the lambda first, so OK is
    // not pressed and the message names the value searched for.
    return [field, value](TFSelectKodeName &dialog) {
        QVERIFY2(dialog.rows()->locate(field, value), qPrintable(value));
        dialog.okClicked();
    };
}

// Reads every row's value of one field, in the data set's row order, as strings. An empty data set
// gives an empty list.
QStringList column(const DataSet &rows, const QString &field)
{
    QStringList values;
    for (int row = 0; row < rows.rowCount(); ++row)
        values << rows.valueAt(row, rows.fieldIndex(field)).toString();
    return values;
}

}  // namespace

class TestTopupSaldo : public WindowTest
{
    Q_OBJECT

    bool exec(const QString &sql) { return ExecOn(m_db.connection(), sql); }
    // Returns the first value the query yields on the test database connection.
    QVariant value(const QString &sql) { return ValueOn(m_db.connection(), sql); }
    // The account's balance in unit '001', from the unit's start date up to today, as the
    // database's get_saldo computes it. The code goes into the SQL text through arg.
    double saldo(const QString &kode)
    {
        return value(QStringLiteral("select get_saldo('%1', '001', get_tgl_start('001'), current_date)").arg(kode))
            .toDouble();
    }
    // Counts the journal headers of kind KTS. A transfer writes this kind, so a count of 0 shows
    // that nothing was written.
    int ktsJournals() { return value(QStringLiteral("select count(*) from acc_jurnal where jenis = 'KTS'")).toInt(); }

    // Chooses the agent, the bank account and the charge account through their lookups.
    void fill(TFTopupSaldo &form, ScriptedDialogs &dialogs, bool agent, bool bank, bool admin,
              const QString &adminCode = QStringLiteral("7230101"))
    {
        // Each handler is queued before the call that opens its lookup, so it is waiting when the
        // modal dialog comes up. The defaults pick GA as the agent, the own account 123-456 as the
        // bank, and 7230101 as the charge account.
        if (agent) {
            dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("iata"), QStringLiteral("GA")));
            form.pilihMaskapai();
        }
        if (bank) {
            dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("no_rek"), QStringLiteral("123-456")));
            form.pilihSumberDana();
        }
        // The flags let a test leave out any of the three choices, so checksInOrder can stop at
        // each check in turn.
        if (admin) {
            dialogs.queue<TFPilihAKun>([adminCode](TFPilihAKun &picker) {
                QVERIFY(picker.accounts()->locate(QStringLiteral("kode"), adminCode));
                picker.okClicked();
            });
            form.pilihAdmin();
        }
    }

    // The form shown and active, so that the focus can be checked.
    static void showActive(QWidget &form)
    {
        // The focus widget is only reliable for an active window. The QVERIFY fails the test if
        // the window never becomes active.
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }

private slots:
    void initTestCase()
    {
        // The environment is opened first. The unit is then set directly, because the login here
        // names no unit.
        KV_OPEN_WINDOW_TEST();
        CurrentUnit().kode = QStringLiteral("001");
        logIn({.name = QStringLiteral("Dewi")});
    }

    // Every test starts from four agents, one own bank account holding 1,000,000 in unit
    // 001 and no top-up.
    void init()
    {
        // Journals are deleted first, then suppliers, bank accounts and banks, so each test starts
        // with no top-up.
        QVERIFY(exec(QStringLiteral("delete from acc_jurnal")));
        QVERIFY(exec(QStringLiteral("delete from ref_agen_supplier")));
        QVERIFY(exec(QStringLiteral("delete from ref_bank_account")));
        QVERIFY(exec(QStringLiteral("delete from ref_bank")));
        // Only airlines with ids of 900 and up are replaced, so that reruns never hit duplicate
        // ids 901 to 903. Lower ids are left alone.
        QVERIFY(exec(QStringLiteral("delete from sys_maskapai where id >= 900")));
        QVERIFY(exec(QStringLiteral("insert into sys_maskapai (id, nama, iata) values "
                                    "(901, 'Garuda Indonesia', 'GA'), (902, 'Lion Air', 'JT'), "
                                    "(903, 'Citilink', 'QG')")));
        // Rows 3, 4 and 5 stand abroad, are of type C, and have airline 0, so the lookup must
        // leave them out. Row 6 has an empty deposit account but is still offered. Row 1's
        // lowercase 'id' shows that the country is compared in any case. Row 2's quotes are
        // escaped with backslashes for the database.
        QVERIFY(exec(QStringLiteral(
            "insert into ref_agen_supplier (id, tipe, nama, negara, akun_deposit, id_maskapai, website) values "
            "(1, 'S', 'Lion Agent Jakarta', 'id', '1140102', 902, 'www.lionair.co.id'), "
            "(2, 'S', 'Garuda Agent \\'Pusat\\'', 'ID', '1140101', 901, 'https://www.garuda-indonesia.com'), "
            "(3, 'S', 'Citilink Singapore', 'SG', '1140103', 903, ''), "
            "(4, 'C', 'Pelanggan Maskapai', 'ID', '1140104', 903, ''), "
            "(5, 'S', 'Agen Tanpa Maskapai', 'ID', '1140105', 0, ''), "
            "(6, 'S', 'Agen Tanpa Deposit', 'ID', '', 903, '')")));
        QVERIFY(exec(QStringLiteral("insert into ref_bank (id, kode, nama) values (1, '014', 'Bank Central Asia')")));
        // The single 'own' account, posting to 1120101, is the only source the bank lookup can
        // offer.
        QVERIFY(exec(QStringLiteral("insert into ref_bank_account (master_table, bank_id, no_rek, nama, akun) "
                                    "values ('own', 1, '123-456', 'PT Kalvendora', '1120101')")));
        // The opening balance of the bank, booked ten days ago.
        QVERIFY(exec(QStringLiteral("insert into acc_jurnal (id, tgl_buku, tgl_bukti, bukti, jenis, unit) values "
                                    "(1, current_date - interval 10 day, current_date - interval 10 day, 'SA', "
                                    "'JU', '001')")));
        // Journal 1 is balanced: 1,000,000 debit on the bank and the same amount credited to
        // 3110101. supplierPreselectedOrLeftEmpty later adds its own lines to this journal.
        QVERIFY(exec(QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, debet, kredit) values "
                                    "(1, '1120101', 1000000, 0), (1, '3110101', 0, 1000000)")));
        // Guards every test against a balance function that does not match these lines.
        QCOMPARE(saldo(QStringLiteral("1120101")), 1000000.0);
    }

    void agentLookupOffersAirlineSuppliersOfIndonesia()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFTopupSaldo form;
        QStringList agents;
        QStringList iata;
        // The first lookup only records its rows and is cancelled, so eDst must stay empty
        // afterwards. The expected lists show GA, JT and QG in that order. The QG row is the agent
        // without a deposit account.
        dialogs.queue<TFSelectKodeName>([&](TFSelectKodeName &lookup) {
            agents = column(*lookup.rows(), QStringLiteral("agen"));
            iata = column(*lookup.rows(), QStringLiteral("iata"));
            lookup.cancelClicked();
        });
        form.pilihMaskapai();
        // Country in any case; no customer, no agent without an airline, none abroad;
        // ordered by the IATA code, then the name.
        QCOMPARE(agents,
                 (QStringList{QStringLiteral("Garuda Agent 'Pusat'"), QStringLiteral("Lion Agent Jakarta"),
                              QStringLiteral("Agen Tanpa Deposit")}));
        QCOMPARE(iata, (QStringList{QStringLiteral("GA"), QStringLiteral("JT"), QStringLiteral("QG")}));
        QVERIFY(NamedChild<TButtonedEdit>(form, "eDst")->text().isEmpty());

        // Picking GA fills eDst with the dotted account code, a colon, the IATA code and the name.
        // kodeMaskapai keeps the plain code, so "1140101" is shown as "1.1.4.01.01". The balance
        // is 0, since no line posts to that account.
        dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("iata"), QStringLiteral("GA")));
        form.pilihMaskapai();
        QCOMPARE(NamedChild<TButtonedEdit>(form, "eDst")->text(),
                 QStringLiteral("1.1.4.01.01:GA Garuda Agent 'Pusat'"));
        QCOMPARE(form.kodeMaskapai(), QStringLiteral("1140101"));
        QCOMPARE(NamedChild<NumberEdit>(form, "eSaldoDst")->value(), 0.0);

        // The bank's balance shows the 1,000,000 from the opening journal in init.
        dialogs.queue<TFSelectKodeName>(pick(QStringLiteral("no_rek"), QStringLiteral("123-456")));
        form.pilihSumberDana();
        QCOMPARE(NamedChild<TButtonedEdit>(form, "eSrc")->text(),
                 QStringLiteral("1.1.2.01.01:Bank Central Asia No. Rek.: 123-456"));
        QCOMPARE(form.kodeSumberDana(), QStringLiteral("1120101"));
        QCOMPARE(NamedChild<NumberEdit>(form, "eSaldoSrc")->value(), 1000000.0);

        // The charge accounts come from under 723 only.
        QStringList offered;
        // The handler records every offered code, then presses OK on 7230102 without checking that
        // locate found it. The checks on eAdmin and kodeAdmin below catch a wrong pick.
        dialogs.queue<TFPilihAKun>([&offered](TFPilihAKun &picker) {
            offered = column(*picker.accounts(), QStringLiteral("kode"));
            picker.accounts()->locate(QStringLiteral("kode"), QStringLiteral("7230102"));
            picker.okClicked();
        });
        form.pilihAdmin();
        // Without this check, an empty offer would pass the prefix loop below without checking
        // anything.
        QVERIFY(!offered.isEmpty());
        for (const QString &code : offered)
            QVERIFY2(code.startsWith(QStringLiteral("723")), qPrintable(code));
        QCOMPARE(NamedChild<TButtonedEdit>(form, "eAdmin")->text(),
                 QStringLiteral("7.2.3.01.02:Biaya Transfer Antar Bank"));
        QCOMPARE(form.kodeAdmin(), QStringLiteral("7230102"));
        // The whole flow raises no message box and uses every queued dialog.
        QCOMPARE(answers.count(), 0);
        QVERIFY(dialogs.allDone());
    }

    void supplierPreselectedOrLeftEmpty_data()
    {
        // The rows cover a supplier that exists with a deposit account, an id with no supplier
        // row, and 0.
        QTest::addColumn<qint64>("supplier");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kode");
        QTest::newRow("agent with a deposit") << qint64(1) << "1.1.4.01.02:JT Lion Agent Jakarta"
                                              << "1140102";
        QTest::newRow("no such supplier") << qint64(999) << ""
                                          << "";
        QTest::newRow("none") << qint64(0) << ""
                              << "";
    }
    void supplierPreselectedOrLeftEmpty()
    {
        QFETCH(qint64, supplier);
        QFETCH(QString, text);
        QFETCH(QString, kode);
        // 250,000 is moved from the bank to 1140102, so a preselected agent shows a balance other
        // than 0.
        QVERIFY(exec(QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, debet, kredit) values "
                                    "(1, '1140102', 250000, 0), (1, '1120101', 0, 250000)")));
        ScriptedAnswerer answers;
        TFTopupSaldo form;
        form.loadSupplier(supplier);
        QCOMPARE(NamedChild<TButtonedEdit>(form, "eDst")->text(), text);
        QCOMPARE(form.kodeMaskapai(), kode);
        // A balance is expected only when an agent was found. Otherwise the field shows 0.
        QCOMPARE(NamedChild<NumberEdit>(form, "eSaldoDst")->value(), kode.isEmpty() ? 0.0 : 250000.0);
        // An unknown or zero supplier leaves the fields empty without any message.
        QCOMPARE(answers.count(), 0);
    }

    // The checks before a transfer, in their order; the first failure is told and its
    // field focused, and nothing is written.
    void checksInOrder_data()
    {
        QTest::addColumn<bool>("agent");
        QTest::addColumn<bool>("bank");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("charge");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        // The checks for empty fields use Warning. The amount and balance checks use Peringatan.
        const int warning = int(BoxKind::Warning);
        const int peringatan = int(BoxKind::Peringatan);
        const QString blank = QStringLiteral("Data ini masih kosong!");
        const QString amount = QStringLiteral("Jumlah tidak boleh nol/minus!");
        // Each row sets one more choice than the row before, so the first unmet check moves from
        // eDst to eSrc to eAdmin. The "no bank" row has a charge account, which shows that the
        // bank is checked before it.
        QTest::newRow("nothing chosen") << false << false << false << 100.0 << 0.0 << warning << blank << "eDst";
        QTest::newRow("no bank") << true << false << true << 100.0 << 0.0 << warning << blank << "eSrc";
        // The charge account is required even when the charge is 0.
        QTest::newRow("no charge account, charge 0")
            << true << true << false << 100.0 << 0.0 << warning << blank << "eAdmin";
        QTest::newRow("amount 0") << true << true << true << 0.0 << 0.0 << peringatan << amount << "eJUmlah";
        QTest::newRow("amount below 0") << true << true << true << -1.0 << 0.0 << peringatan << amount << "eJUmlah";
        // A negative charge is refused with the same text as the amount, but the focus goes to the
        // charge field.
        QTest::newRow("charge below 0") << true << true << true << 100.0 << -1.0 << peringatan << amount
                                        << "eJumlahAdmin";
        QTest::newRow("amount above the balance")
            << true << true << true << 1000001.0 << 0.0 << peringatan << "Saldo tidak mencukupi!"
            << "eJUmlah";
        // 1,000,000.01 against 1,000,000 must fail, so the balance check compares exact amounts
        // and does not round to whole units.
        QTest::newRow("a cent above the balance")
            << true << true << true << 1000000.01 << 0.0 << peringatan << "Saldo tidak mencukupi!"
            << "eJUmlah";
    }
    void checksInOrder()
    {
        QFETCH(bool, agent);
        QFETCH(bool, bank);
        QFETCH(bool, admin);
        QFETCH(double, amount);
        QFETCH(double, charge);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFTopupSaldo form;
        showActive(form);
        // The form gets its number first, so each row's failure can only come from the fields set
        // below.
        form.newBukti();
        fill(form, dialogs, agent, bank, admin);
        NamedChild<NumberEdit>(form, "eJUmlah")->setValue(amount);
        NamedChild<NumberEdit>(form, "eJumlahAdmin")->setValue(charge);

        // The method returns false when it refuses. Exactly one box shows that only the first
        // failure is told.
        QVERIFY(!form.transferClicked());
        QCOMPARE(answers.count(), 1);
        QCOMPARE(int(answers.last().kind), kind);
        QCOMPARE(answers.last().text, message);
        // The window's own focus field: it stays whatever the platform does with the
        // activation of the window while the box was up.
        QVERIFY(form.focusWidget());
        QCOMPARE(form.focusWidget()->objectName(), focused);
        QCOMPARE(ktsJournals(), 0);
    }

    // A code that is no posting account is refused before anything is written: the
    // agent without a deposit account, preselected from the supplier list.
    void accountWithoutCodeIsRefused()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFTopupSaldo form;
        showActive(form);
        form.newBukti();
        // Supplier 6 has an empty deposit account, so nothing stands before the colon. Agent is
        // false in fill, so the preselection stays. 1,000 is within the balance, so only the
        // account can be refused.
        form.loadSupplier(6);
        QCOMPARE(NamedChild<TButtonedEdit>(form, "eDst")->text(), QStringLiteral(":QG Agen Tanpa Deposit"));
        fill(form, dialogs, false, true, true);
        NamedChild<NumberEdit>(form, "eJUmlah")->setValue(1000);
        QVERIFY(!form.transferClicked());
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, QStringLiteral("Perkiraan Maskapai tidak valid, pilih ulang."));
        QCOMPARE(form.focusWidget(), NamedChild<TButtonedEdit>(form, "eDst"));
        QCOMPARE(ktsJournals(), 0);
    }

    // The charge is not held against the balance: 1,000,000 + 6,500 from 1,000,000 goes.
    // A charge of 0 still makes its line.
    void transferWritesOneBalancedJournal_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("charge");
        QTest::newRow("whole balance and a charge") << 1000000.0 << 6500.0;
        QTest::newRow("no charge") << 250000.0 << 0.0;
    }
    void transferWritesOneBalancedJournal()
    {
        QFETCH(double, amount);
        QFETCH(double, charge);
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFTopupSaldo form;
        showActive(form);
        // Yesterday's date shows that the journal takes its dates from dtBukti and not from today.
        const QDate date = QDate::currentDate().addDays(-1);
        NamedChild<QDateEdit>(form, "dtBukti")->setDate(date);
        form.newBukti();
        // The number is kept, to compare with the header and with the new number the form draws
        // after the transfer.
        const QString bukti = NamedChild<TButtonedEdit>(form, "eBukti")->text();
        QVERIFY2(bukti.contains(QStringLiteral("KTS-")), qPrintable(bukti));
        fill(form, dialogs, true, true, true);
        const QString agentText = NamedChild<TButtonedEdit>(form, "eDst")->text();
        NamedChild<NumberEdit>(form, "eJUmlah")->setValue(amount);
        NamedChild<NumberEdit>(form, "eJumlahAdmin")->setValue(charge);

        QVERIFY(form.transferClicked());
        // A successful transfer raises two boxes: the information that it is done, then the
        // reminder.
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.boxes().at(0).kind, BoxKind::Informasi);
        QCOMPARE(answers.boxes().at(0).text, QStringLiteral("Topup saldo selesai."));
        QCOMPARE(answers.boxes().at(1).text,
                 QStringLiteral("Periksa Tanggal, Maskapai dan Bank sebelum melakukan topup berikutnya."));

        QCOMPARE(ktsJournals(), 1);
        const QVariantMap header =
            RowOn(m_db.connection(), QStringLiteral("select * from acc_jurnal where jenis = 'KTS'"));
        QCOMPARE(header.value(QStringLiteral("tgl_buku")).toDate(), date);
        QCOMPARE(header.value(QStringLiteral("tgl_bukti")).toDate(), date);
        QCOMPARE(header.value(QStringLiteral("bukti")).toString(), bukti);
        // The header records the logged-in user and the unit set in initTestCase.
        QCOMPARE(header.value(QStringLiteral("user")).toString(), QStringLiteral("Dewi"));
        QCOMPARE(header.value(QStringLiteral("unit")).toString(), QStringLiteral("001"));
        QCOMPARE(header.value(QStringLiteral("det_table")).toString(), QString());
        QCOMPARE(header.value(QStringLiteral("det_id")).toInt(), 0);
        QCOMPARE(header.value(QStringLiteral("crosscheks")).toString(), QString());
        // The description is the fixed prefix followed by the text eDst shows.
        QCOMPARE(header.value(QStringLiteral("keterangan")).toString(),
                 QStringLiteral("Topup Saldo Deposit ") + agentText);

        QSqlQuery lines(m_db.connection());
        // Ordering by id gives the insertion order: deposit debit, charge debit, then bank credit.
        QVERIFY(lines.exec(QStringLiteral("select rekening, uraian, debet, kredit, detail from acc_jurnal_detail "
                                          "where kode_jurnal = %1 order by id")
                               .arg(header.value(QStringLiteral("id")).toLongLong())));
        const QList<QStringList> expected = {
            {QStringLiteral("1140101"), QStringLiteral("GA Garuda Agent 'Pusat'")},
            {QStringLiteral("7230101"), QStringLiteral("GA Garuda Agent 'Pusat'")},
            {QStringLiteral("1120101"), QStringLiteral("Bank Central Asia No. Rek.: 123-456")},
        };
        // In the first row, the deposit is debited 1,000,000 and 7230101 is debited 6,500. The
        // bank is credited 1,006,500, which is more than its balance.
        const QList<QPair<double, double>> amounts = {{amount, 0}, {charge, 0}, {0, amount + charge}};
        for (int i = 0; i < expected.size(); ++i) {
            QVERIFY(lines.next());
            QCOMPARE(lines.value(0).toString(), expected.at(i).at(0));
            QCOMPARE(lines.value(1).toString(), expected.at(i).at(1));
            QCOMPARE(lines.value(2).toDouble(), amounts.at(i).first);
            QCOMPARE(lines.value(3).toDouble(), amounts.at(i).second);
            // Every line is written with detail 0.
            QCOMPARE(lines.value(4).toLongLong(), 0);
        }
        // Exactly three lines are written, including the charge line when the charge is 0.
        QVERIFY(!lines.next());

        // The deposit moved by the amount and the bank by amount + charge; the window
        // shows the new balances, zero amounts and a new number, and keeps the accounts.
        QCOMPARE(saldo(QStringLiteral("1140101")), amount);
        // In the first row, the bank ends at 1,000,000 − 1,000,000 − 6,500 = −6,500.
        QCOMPARE(saldo(QStringLiteral("1120101")), 1000000.0 - amount - charge);
        QCOMPARE(NamedChild<NumberEdit>(form, "eSaldoDst")->value(), amount);
        QCOMPARE(NamedChild<NumberEdit>(form, "eSaldoSrc")->value(), 1000000.0 - amount - charge);
        QCOMPARE(NamedChild<NumberEdit>(form, "eJUmlah")->value(), 0.0);
        QCOMPARE(NamedChild<NumberEdit>(form, "eJumlahAdmin")->value(), 0.0);
        QVERIFY(NamedChild<TButtonedEdit>(form, "eBukti")->text().contains(QStringLiteral("KTS-")));
        // The form draws a fresh number that still has the KTS- form.
        QVERIFY(NamedChild<TButtonedEdit>(form, "eBukti")->text() != bukti);
        QCOMPARE(NamedChild<TButtonedEdit>(form, "eDst")->text(), agentText);
        QCOMPARE(form.kodeMaskapai(), QStringLiteral("1140101"));
        QCOMPARE(form.kodeSumberDana(), QStringLiteral("1120101"));
        QCOMPARE(form.kodeAdmin(), QStringLiteral("7230101"));
        QCOMPARE(NamedChild<QDateEdit>(form, "dtBukti")->date(), date);
        // After a transfer, the focus goes back to the date for the next top-up.
        QCOMPARE(form.focusWidget(), NamedChild<QDateEdit>(form, "dtBukti"));
    }

    // A line the database refuses: nothing of the journal stays and the window keeps
    // what was typed.
    void failingLineRollsBackEverything()
    {
        // The trigger refuses only lines on 7230102. The charge line is the second line, written
        // after the deposit line, so the counts below show that the deposit line was rolled back
        // too.
        QVERIFY(exec(QStringLiteral(
            "create trigger test_refuse_line before insert on acc_jurnal_detail for each row "
            "begin if new.rekening = '7230102' then signal sqlstate '45000' set message_text = 'ditolak'; "
            "end if; end")));
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFTopupSaldo form;
        form.newBukti();
        const QString bukti = NamedChild<TButtonedEdit>(form, "eBukti")->text();
        fill(form, dialogs, true, true, true, QStringLiteral("7230102"));
        NamedChild<NumberEdit>(form, "eJUmlah")->setValue(500000);
        NamedChild<NumberEdit>(form, "eJumlahAdmin")->setValue(2500);
        // The result is kept, and only checked after the trigger is dropped, so the trigger is
        // removed before any assertion can stop the test.
        const bool written = form.transferClicked();
        QVERIFY(exec(QStringLiteral("drop trigger test_refuse_line")));

        QVERIFY(!written);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        // The window's own text, and the database's refusal as it stands.
        QCOMPARE(answers.last().text, QStringLiteral("Gagal melakukan topup saldo deposit.\rditolak"));
        QCOMPARE(ktsJournals(), 0);
        // Only the two opening lines from init remain.
        QCOMPARE(value(QStringLiteral("select count(*) from acc_jurnal_detail")).toInt(), 2);
        // On failure, the amounts, the number and the chosen charge account all stay as typed.
        QCOMPARE(NamedChild<NumberEdit>(form, "eJUmlah")->value(), 500000.0);
        QCOMPARE(NamedChild<NumberEdit>(form, "eJumlahAdmin")->value(), 2500.0);
        QCOMPARE(NamedChild<TButtonedEdit>(form, "eBukti")->text(), bukti);
        QCOMPARE(form.kodeAdmin(), QStringLiteral("7230102"));
    }

    // Enter anywhere in the window presses "&Transfer".
    void enterTransfers()
    {
        ScriptedAnswerer answers;
        TFTopupSaldo form;
        showActive(form);
        // Return on the amount field runs the transfer. The empty form stops at the first check,
        // which shows that the transfer button is the default.
        NamedChild<NumberEdit>(form, "eJUmlah")->setFocus();
        QTest::keyClick(NamedChild<NumberEdit>(form, "eJUmlah"), Qt::Key_Return);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, QStringLiteral("Data ini masih kosong!"));
    }

    // Tab goes down the form as it is declared, the balance under each account included
    // (read, not changed), on to the buttons.
    void tabFollowsTheForm()
    {
        TFTopupSaldo form;
        showActive(form);
        NamedChild<QDateEdit>(form, "dtBukti")->setFocus();
        // TabWalk gives eleven names, starting from the focused date field.
        QCOMPARE(TabWalk(11),
                 (QStringList{QStringLiteral("dtBukti"), QStringLiteral("eBukti"), QStringLiteral("eDst"),
                              QStringLiteral("eSaldoDst"), QStringLiteral("eSrc"), QStringLiteral("eSaldoSrc"),
                              QStringLiteral("eJUmlah"), QStringLiteral("eAdmin"), QStringLiteral("eJumlahAdmin"),
                              QStringLiteral("btnTransfer"), QStringLiteral("btnBatal")}));
        // The balance fields take part in the Tab order but cannot be edited.
        QVERIFY(NamedChild<NumberEdit>(form, "eSaldoDst")->isReadOnly());
        QVERIFY(NamedChild<NumberEdit>(form, "eSaldoSrc")->isReadOnly());
    }

    void opensAsDialogWithTheSupplier()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        QString caption;
        QString agent;
        QString bukti;
        // The handler finds the form inside the modal dialog, reads its fields and presses Batal,
        // which rejects the dialog.
        dialogs.queue<QDialog>([&](QDialog &dialog) {
            caption = dialog.windowTitle();
            auto *form = dialog.findChild<TFTopupSaldo *>();
            QVERIFY(form);
            agent = NamedChild<TButtonedEdit>(*form, "eDst")->text();
            bukti = NamedChild<TButtonedEdit>(*form, "eBukti")->text();
            NamedChild<QPushButton>(*form, "btnBatal")->click();
        });
        // Opens with false and supplier 2, the GA agent, whose deposit account becomes the
        // preselection.
        ShowTopupSaldo(false, 2, 0);
        QVERIFY(dialogs.allDone());
        // The recorded tag is the dialog's result, Rejected after Batal.
        QCOMPARE(dialogs.last().tag, int(QDialog::Rejected));
        QCOMPARE(caption, QStringLiteral("Topup Saldo Deposit"));
        QCOMPARE(agent, QStringLiteral("1.1.4.01.01:GA Garuda Agent 'Pusat'"));
        QVERIFY2(bukti.contains(QStringLiteral("KTS-")), qPrintable(bukti));
        QCOMPARE(answers.count(), 0);
    }

    // From the menu: a window of its own (no main window here) with a number, no agent
    // and both balances 0; "Batal" closes and frees it.
    void opensAsChildWithoutSupplier()
    {
        // With true, the call returns with the form left open as a visible top-level window, and
        // the form is found there.
        ShowTopupSaldo(true, 0, 0);
        TFTopupSaldo *form = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<TFTopupSaldo *>(widget); found && found->isVisible())
                form = found;
        QVERIFY(form);
        QVERIFY(NamedChild<TButtonedEdit>(*form, "eBukti")->text().contains(QStringLiteral("KTS-")));
        QVERIFY(NamedChild<TButtonedEdit>(*form, "eDst")->text().isEmpty());
        QVERIFY(NamedChild<TButtonedEdit>(*form, "eSrc")->text().isEmpty());
        QVERIFY(NamedChild<TButtonedEdit>(*form, "eAdmin")->text().isEmpty());
        QCOMPARE(NamedChild<NumberEdit>(*form, "eSaldoDst")->value(), 0.0);
        QCOMPARE(NamedChild<NumberEdit>(*form, "eSaldoSrc")->value(), 0.0);
        QCOMPARE(NamedChild<QDateEdit>(*form, "dtBukti")->date(), QDate::currentDate());
        // The QPointer becomes null once the form is destroyed. QTRY_VERIFY keeps polling, so a
        // destruction later in the event loop also passes.
        QPointer<TFTopupSaldo> watched(form);
        NamedChild<QPushButton>(*form, "btnBatal")->click();
        QTRY_VERIFY(watched.isNull());
    }
};

// Creates the QApplication and runs every slot, calling init before each test.
QTEST_MAIN(TestTopupSaldo)
#include "test_topup_saldo.moc"
