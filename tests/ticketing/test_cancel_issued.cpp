// The cancellation of a ticket: the journal proposed for each refund method with its
// amounts, the accounts named when they cannot be posted to, the default fee, the order
// of the checks before saving, the save that changes the ticket and writes one balanced
// KCO journal together, what a cancelled credit ticket still owes in the list and the
// receivable statement, the refusal of a second cancellation of the same ticket, a
// failure that rolls both back, and the list's "Cancel" that opens the window as a dialog.
#include "tests/support/named_child.h"
#include "ticketing/records/cancel_refund_journal.h"
#include "ticketing/ticketing_menu.h"
#include "ticketing/u_cancel_issued.h"
#include "ticketing/u_issued_flat.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_pilih_akun.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/dialogs/u_show_plain_text.h"
#include "core/menu_registry.h"
#include "core/messages.h"
#include "core/records/number_format.h"
#include "core/records/options.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/data/db_query.h"
#include "platform/data/row_as_read.h"
#include "platform/login/user_control.h"
#include "platform/widgets/amount_text.h"
#include "platform/widgets/number_edit.h"
#include "session/session_state.h"
#include "tests/db/db_rows.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// A TAkun as the proposal reads it: id, code, level and a name made from the code. These tests use
// level 5 for a posting account, and groupAccountIsUnusable passes 3 to make a group account.
TAkun account(qint64 id, const QString &kode, int level = 5)
{
    TAkun akun;
    akun.id = id;
    akun.kode = kode;
    akun.level = quint8(level);
    akun.rekening = QStringLiteral("Rekening ") + kode;
    return akun;
}

// The five role accounts in role order, ids 1 to 5: entry i is the account of journal line i+1, as
// proposalLines checks line by line.
std::array<TAkun, CancelAccountCount> fiveAccounts()
{
    return {account(1, QStringLiteral("1140101")), account(2, QStringLiteral("5120101")),
            account(3, QStringLiteral("4120101")), account(4, QStringLiteral("4130101")),
            account(5, QStringLiteral("1110103"))};
}

// One journal line as the tests compare it: account, debit, credit.
struct Line
{
    // Account code, compared as text.
    QString rek;
    double debet;
    double kredit;
    // Defaulted equality compares the doubles exactly, so amounts such as 350000.25 must come out
    // of the window to the cent.
    bool operator==(const Line &other) const = default;
};

// How QCOMPARE shows a line.
char *toString(const Line &line)
{
    return qstrdup(QStringLiteral("%1 %2/%3")
                       .arg(line.rek)
                       .arg(line.debet, 0, 'f', 2)
                       .arg(line.kredit, 0, 'f', 2)
                       .toUtf8()
                       .constData());
}

// The journal table's rows in their current order, read by field name, so the columns' positions
// in the table do not matter.
QList<Line> tableLines(const DataSet &lines)
{
    QList<Line> result;
    for (int row = 0; row < lines.rowCount(); ++row)
        result.append({lines.valueAt(row, lines.fieldIndex(QStringLiteral("rek"))).toString(),
                       lines.valueAt(row, lines.fieldIndex(QStringLiteral("debet"))).toDouble(),
                       lines.valueAt(row, lines.fieldIndex(QStringLiteral("kredit"))).toDouble()});
    return result;
}

// The object name of the focused field (a spin box's for its own line edit), or its class.
QString FocusedName()
{
    // Empty when nothing has focus, for instance when the window is not active.
    QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return {};
    // A spin box, such as a date field, gives focus to its inner line edit; the spin box's name is
    // reported instead.
    if (qobject_cast<QAbstractSpinBox *>(focused->parentWidget()))
        focused = focused->parentWidget();
    // Unnamed widgets are reported by class name, so a widget without a name can still appear in a
    // Tab list.
    return focused->objectName().isEmpty() ? QString::fromLatin1(focused->metaObject()->className())
                                           : focused->objectName();
}

// The fields Tab meets from the focused one, one press a field, until `stops` were met; the
// last keeps the focus. A field that keeps the focus for a second press (a date walking
// through its parts) is named once, and leaves the list short.
QStringList TabStops(int stops)
{
    // Example: with stops 10 and a date field that takes two presses, the loop ends after 10
    // presses with 9 names, and the compare shows the short list.
    QStringList met;
    for (int press = 0; press < stops; ++press) {
        const QString name = FocusedName();
        // A name repeated by the next press is not added again.
        if (met.isEmpty() || met.last() != name)
            met << name;
        // Stops before pressing once enough names are met, so the last one keeps the focus; also
        // stops when focus leaves the application.
        if (met.size() == stops || !QApplication::focusWidget())
            break;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return met;
}

QStringList plainTextLines(TFShowPlainText &dialog)
{
    QStringList lines;
    // Each top-level item gives "number=name" from its two columns, e.g. "1=Rekening Retur
    // Penjualan".
    const QTreeWidget *list = NamedChild<QTreeWidget>(dialog, "list");
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        lines << item->text(0) + u'=' + item->text(1);
    }
    return lines;
}

}  // namespace

class TestCancelIssued : public WindowTest
{
    Q_OBJECT
    int m_supplierId = 0;
    // Inserted with 1130101, the account whose balance the credit tests sum as the booking's
    // receivable.
    int m_customerId = 0;
    int m_bankAccountId = 0;
    // Ids of the booking that init inserts for each db test: its booking id and its ticket ids in
    // passenger order.
    BookingIds m_booking;

    DbRows rows() { return DbRows(m_db.connection()); }
    QVariant value(const QString &sql, const QVariantList &values = {}) { return rows().value(sql, values); }
    // KCO journals in the whole database; init deletes them all, so the count starts at 0 in each
    // db test.
    int kcoJournals() { return value(QStringLiteral("select count(*) from acc_jurnal where jenis = 'KCO'")).toInt(); }
    // The ticket's status text; empty when the ticket row is gone.
    QString statusOf(int ticketId)
    {
        return value(QStringLiteral("select status_tiket from trans_issued_detail where id = ?"), {ticketId})
            .toString();
    }
    // The Budi Santoso ticket, 126-1111111; valid only after init has run for a db test.
    int ticket() const { return m_booking.tickets.first(); }

    // A window with the first ticket of the booking loaded.
    void load(TFCancelIssued &form, int ticketId)
    {
        // LoadTiketCancel loads by the id; the placeholder text is replaced by the ticket's
        // number, as dbLoadFillsTheTicket checks.
        form.eTiket()->setDataId(ticketId);
        form.eTiket()->setText(QStringLiteral("anything"));
        form.LoadTiketCancel();
    }

    // Focus and Tab checks need a shown, active window; QVERIFY here fails the test but returns
    // only from this helper.
    static void showActive(QWidget &form)
    {
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }

private slots:
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        CurrentUnit().kode = QStringLiteral("001");
        // A user name with an apostrophe; the KCO journal's user column is expected to hold it
        // unchanged.
        logIn({.name = QStringLiteral("Sari O'Hara"), .unit = QStringLiteral("001")});
        DbRows db = rows();
        m_supplierId = db.insertSupplier(QStringLiteral("Agen Batal"));  // deposit 1140101, receivable 1130201
        m_customerId = db.insertCustomer(QStringLiteral("PT Batal"), QStringLiteral("1130101"));  // payable 2110201
        // Its account 1120101 is the one the Bank refund method is expected to post to.
        m_bankAccountId = db.insertBankAccount(QStringLiteral("Bank Uji"), QStringLiteral("1120101"));
        QVERIFY2(m_supplierId > 0 && m_customerId > 0 && m_bankAccountId > 0, qPrintable(db.error()));
    }

    // Every database test starts from one fresh booking of this year with two tickets of
    // nta 800,000 and ntc 900,000, the fee option at 50,000, and no KCO journal.
    void init()
    {
        // Only tests whose names start with db get database rows; the proposal and option tests
        // work on values alone.
        if (!QByteArray(QTest::currentTestFunction()).startsWith("db"))
            return;
        DbRows db = rows();
        // dbFailureRollsBackBoth creates this trigger and does not drop it; dropping it here lets
        // every later db test write its fee line.
        QVERIFY(db.exec(QStringLiteral("drop trigger if exists test_refuse_kco_line")));
        // All KCO journals are removed, so kcoJournals counts only what the current test writes.
        QVERIFY(db.exec(QStringLiteral("delete from acc_jurnal where jenis = 'KCO'")));
        // Options reset every time: dbLoadFillsTheTicket sets the fee to 12500.5, and
        // dbGenerateRefusals sets a sales-returns code that is not in the chart.
        SetOption(QStringLiteral("RefundCustomerPotongan"), QStringLiteral("50000"), false);
        SetOption(QStringLiteral("COMMON_RETUR_JUAL"), QStringLiteral("4120101"), false);
        // Removes the previous test's tickets under these numbers, so the same numbers can be
        // inserted again.
        QVERIFY2(db.deleteTicketsNumbered({QStringLiteral("126-1111111"), QStringLiteral("126-2222222")}),
                 qPrintable(db.error()));
        BookingRow booking =
            uniqueBooking(QStringLiteral("Cash"), m_supplierId, m_customerId,
                          {{QStringLiteral("Budi Santoso"), QStringLiteral("126-1111111"), 800000, 900000, 900000},
                           {QStringLiteral("Ani Santoso"), QStringLiteral("126-2222222"), 700000, 750000, 750000}});
        // Sold today: the check that refuses a journal date before the sale is tested with
        // yesterday against this date.
        booking.tanggal = QDate::currentDate().toString(Qt::ISODate);
        // The new ids are written to m_booking; a database error stops the test with its text.
        QVERIFY2(db.insertBooking(booking, &m_booking), qPrintable(db.error()));
    }

    // ------------------------------------------------------------ the proposal alone

    void proposalLines_data()
    {
        QTest::addColumn<double>("beli");
        QTest::addColumn<double>("jual");
        QTest::addColumn<double>("admin");
        QTest::addColumn<QList<double>>("expected");  // debit, credit of lines 1-5
        // Beli 800000, jual 900000, fee 50000: supplier debit 800000 against purchase-returns
        // credit 800000; sales-returns debit 900000 against fee credit 50000 and customer credit
        // 850000; 1,700,000 on each side.
        QTest::newRow("agent and customer refunded, fee kept")
            << 800000.0 << 900000.0 << 50000.0 << QList<double>{800000, 0, 0, 800000, 900000, 0, 0, 50000, 0, 850000};
        // Fee 0: the fee line is kept with 0 on both sides, and the customer gets the whole
        // 900000.
        QTest::newRow("no fee: line 4 stays, 0 on both sides")
            << 800000.0 << 900000.0 << 0.0 << QList<double>{800000, 0, 0, 800000, 900000, 0, 0, 0, 0, 900000};
        // Fee 50000 above a 30000 refund: customer credit 30000 - 50000 = -20000, which still
        // balances 30000 against 50000 - 20000.
        QTest::newRow("fee above the refund: a negative credit")
            << 0.0 << 30000.0 << 50000.0 << QList<double>{0, 0, 0, 0, 30000, 0, 0, 50000, 0, -20000};
    }
    void proposalLines()
    {
        QFETCH(double, beli);
        QFETCH(double, jual);
        QFETCH(double, admin);
        QFETCH(QList<double>, expected);
        // No receivable given, as for a ticket with nothing owed: five lines.
        const CancelJournalProposal proposal = ProposeCancelJournal(beli, jual, admin, fiveAccounts());
        QVERIFY(proposal.invalidAccounts.isEmpty());
        // Five lines whenever every account is usable.
        QCOMPARE(proposal.lines.size(), 5);
        double debet = 0;
        double kredit = 0;
        // Line i uses role i's account, in the array's order.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(proposal.lines.at(i).akun.kode, fiveAccounts()[i].kode);
            QCOMPARE(proposal.lines.at(i).debet, expected.at(2 * i));
            QCOMPARE(proposal.lines.at(i).kredit, expected.at(2 * i + 1));
            debet += proposal.lines.at(i).debet;
            kredit += proposal.lines.at(i).kredit;
        }
        // Debit and credit totals must agree; QCOMPARE compares doubles with a fuzzy tolerance.
        QCOMPARE(debet, kredit);
    }

    // A credit ticket not paid in full: the customer gets back only what he paid (less
    // the fee) and what he still owes leaves the ticket receivable.
    void proposalClearsWhatIsStillOwed_data()
    {
        QTest::addColumn<double>("jual");
        QTest::addColumn<double>("admin");
        QTest::addColumn<double>("outstanding");
        QTest::addColumn<double>("customerCredit");  // line 5
        QTest::addColumn<double>("cleared");         // line 6; 0: no sixth line
        // The customer line is jual - fee - cleared, and the cleared line is what is owed, capped
        // at jual - fee: 990000.50 - 50000 - 590000.25 = 350000.25.
        QTest::newRow("paid in part") << 990000.50 << 50000.0 << 590000.25 << 350000.25 << 590000.25;
        // Owes 990000.50 but only 940000.50 is refunded: the whole refund clears the receivable
        // and the customer gets 0.
        QTest::newRow("nothing paid yet") << 990000.50 << 50000.0 << 990000.50 << 0.0 << 940000.50;
        // 500000 - 50000 = 450000 refunded, all of it cleared against the 600000 owed.
        QTest::newRow("owes more than is refunded") << 500000.0 << 50000.0 << 600000.0 << 0.0 << 450000.0;
        // Nothing owed: no sixth line, and the customer gets 940000.50.
        QTest::newRow("paid in full: five lines") << 990000.50 << 50000.0 << 0.0 << 940000.50 << 0.0;
    }
    void proposalClearsWhatIsStillOwed()
    {
        QFETCH(double, jual);
        QFETCH(double, admin);
        QFETCH(double, outstanding);
        QFETCH(double, customerCredit);
        QFETCH(double, cleared);
        const TAkun piutang = account(10, QStringLiteral("1130101"), 5);
        const CancelJournalProposal proposal =
            ProposeCancelJournal(800000, jual, admin, fiveAccounts(), CancelReceivable{outstanding, piutang});
        QVERIFY(proposal.invalidAccounts.isEmpty());
        QCOMPARE(proposal.lines.size(), cleared > 0 ? 6 : 5);
        QCOMPARE(proposal.lines.at(CustomerSide).kredit, customerCredit);
        // Summed as whole cents, so the .25 and .50 amounts add exactly.
        qint64 debetCents = 0;
        qint64 kreditCents = 0;
        for (const CancelJournalLine &line : proposal.lines) {
            debetCents += Cents(line.debet);
            kreditCents += Cents(line.kredit);
        }
        QCOMPARE(debetCents, kreditCents);
        if (cleared > 0) {
            // The sixth line credits the receivable account given, by what is cleared, with no
            // debit.
            QCOMPARE(proposal.lines.last().akun.kode, QStringLiteral("1130101"));
            QCOMPARE(proposal.lines.last().kredit, cleared);
            QCOMPARE(proposal.lines.last().debet, 0.0);
        }
        // Without a usable receivable account the proposal names it and proposes nothing.
        const CancelJournalProposal missing =
            ProposeCancelJournal(800000, jual, admin, fiveAccounts(), CancelReceivable{outstanding, TAkun{}});
        // A blank receivable account matters only when something is cleared: then it is named and
        // no lines are proposed; with nothing owed it is not named.
        if (cleared > 0) {
            QCOMPARE(missing.invalidAccounts, QStringList{QStringLiteral("1=Rekening Piutang Penjualan Tiket")});
            QVERIFY(missing.lines.isEmpty());
        } else {
            QVERIFY(missing.invalidAccounts.isEmpty());
        }
    }

    void invalidAccountsAreNamed_data()
    {
        // Role indices, used to blank entries of the account array.
        QTest::addColumn<QList<int>>("unusable");  // roles whose account is missing
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no ticket: the supplier's account")
            << QList<int>{SupplierSide} << QStringList{QStringLiteral("1=Rekening Piutang/Deposit Suplier.")};
        // Numbers count within the list of unusable accounts: sales returns is "2=" here, though
        // its line is the third.
        QTest::newRow("three missing, numbered within the list")
            << QList<int>{SupplierSide, ReturJual, CustomerSide}
            << QStringList{QStringLiteral("1=Rekening Piutang/Deposit Suplier."),
                           QStringLiteral("2=Rekening Retur Penjualan"),
                           QStringLiteral("3=Rekening Kas/Bank/Hutang Customer")};
        QTest::newRow("purchase returns and admin income")
            << QList<int>{ReturBeli, AdminIncome}
            << QStringList{QStringLiteral("1=Rekening Retur Pembelian."),
                           QStringLiteral("2=Rekening Pendapatan Administrasi")};
    }
    void invalidAccountsAreNamed()
    {
        QFETCH(QList<int>, unusable);
        QFETCH(QStringList, expected);
        std::array<TAkun, CancelAccountCount> accounts = fiveAccounts();
        // A default TAkun stands for a missing account.
        for (int role : unusable)
            accounts[role] = TAkun{};
        // The amounts do not matter: with any unusable account the proposal has no lines.
        const CancelJournalProposal proposal = ProposeCancelJournal(1, 2, 3, accounts);
        // Exactly the unusable accounts, in role order.
        QCOMPARE(proposal.invalidAccounts, expected);
        QVERIFY(proposal.lines.isEmpty());
    }

    // A code that names a group (not a posting account) is as unusable as a missing one.
    void groupAccountIsUnusable()
    {
        std::array<TAkun, CancelAccountCount> accounts = fiveAccounts();
        // A code ending in 0000 at level 3 is rejected like a missing account, and it is numbered
        // 1 as the only one.
        accounts[AdminIncome] = account(9, QStringLiteral("4130000"), 3);
        QCOMPARE(ProposeCancelJournal(1, 2, 3, accounts).invalidAccounts,
                 QStringList{QStringLiteral("1=Rekening Pendapatan Administrasi")});
    }

    void adminFeeOption_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        // Empty or unparsable text falls back to 50000. Both decimal separators are read, so a fee
        // saved with a point and one typed with a comma give the same 12500.5.
        QTest::newRow("missing") << "" << 50000.0;
        QTest::newRow("not a number") << "abc" << 50000.0;
        QTest::newRow("whole") << "25000" << 25000.0;
        QTest::newRow("decimal point, as saved") << "12500.5" << 12500.5;
        QTest::newRow("decimal comma, as typed") << "12500,5" << 12500.5;
    }
    void adminFeeOption()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(RefundAdminFee(text), expected);
    }

    // ------------------------------------------------------------ the window on the database

    void dbLoadFillsTheTicket()
    {
        // Set before the window opens, so the fee field reads it as 12500.5, fraction included.
        SetOption(QStringLiteral("RefundCustomerPotongan"), QStringLiteral("12500.5"), false);
        ScriptedAnswerer answers;
        TFCancelIssued form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Pembatalan Tiket"));
        load(form, ticket());
        // Loading opens no box.
        QCOMPARE(answers.count(), 0);
        QCOMPARE(form.eTiket()->text(), QStringLiteral("126-1111111"));
        QCOMPARE(form.eTiket()->dataId(), ticket());
        QCOMPARE(NamedChild<TEdit>(form, "eKdBooking")->dataId(), m_booking.booking);
        QCOMPARE(NamedChild<TEdit>(form, "eCust")->text(), QStringLiteral("Budi Santoso"));
        QVERIFY(NamedChild<TEdit>(form, "eRute")->text().contains(QStringLiteral(" -> ")));
        // The document date starts as today.
        QCOMPARE(NamedChild<QDateEdit>(form, "dtBukti")->date(), QDate::currentDate());
        QCOMPARE(NamedChild<TEdit>(form, "eKeterangan")->text(),
                 QStringLiteral("Pembatalan/Cancel tiket No. 126-1111111, a.n. Budi Santoso."));
        QCOMPARE(NamedChild<NumberEdit>(form, "eValBeli")->value(), 800000.0);
        QCOMPARE(NamedChild<NumberEdit>(form, "eValJual")->value(), 900000.0);
        QCOMPARE(NamedChild<NumberEdit>(form, "eValAdmin")->value(), 12500.5);
        // Loading proposes the five lines at once.
        QCOMPARE(form.lines()->rowCount(), 5);
        // Balanced lines keep the balance label hidden; dbGenerateRefusals shows it by unbalancing
        // them.
        QVERIFY(form.balanceLabel()->isHidden());
    }

    // The five lines for each way of refunding, with the amounts the ticket gives.
    void dbProposalPerMethod_data()
    {
        QTest::addColumn<int>("agentMethod");
        QTest::addColumn<int>("customerMethod");
        QTest::addColumn<QString>("supplierAccount");
        QTest::addColumn<QString>("customerAccount");
        QTest::newRow("cash, cash") << 0 << 0 << "1140101"
                                    << "1110103";
        QTest::newRow("agent owes it (Piutang)") << 1 << 0 << "1130201"
                                                 << "1110103";
        QTest::newRow("customer paid by bank") << 0 << 1 << "1140101"
                                               << "1120101";
        QTest::newRow("customer kept as payable (Hutang)") << 1 << 2 << "1130201"
                                                           << "2110201";
    }
    void dbProposalPerMethod()
    {
        QFETCH(int, agentMethod);
        QFETCH(int, customerMethod);
        QFETCH(QString, supplierAccount);
        QFETCH(QString, customerAccount);
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFCancelIssued form;
        load(form, ticket());
        NamedChild<QComboBox>(form, "cbReturBeli")->setCurrentIndex(agentMethod);
        NamedChild<QComboBox>(form, "cbReturJual")->setCurrentIndex(customerMethod);
        // Bank: the lookup picks the bank row whose akun is 1120101, and choosing it proposes the
        // journal by itself; the other methods call generateJurnal.
        if (customerMethod == 1) {
            dialogs.queue<TFSelectKodeName>([](TFSelectKodeName &lookup) {
                QVERIFY(lookup.rows()->locate(QStringLiteral("akun"), QStringLiteral("1120101")));
                lookup.okClicked();
            });
            form.pickBank();
            // The field shows the bank's name and account number text, while its data holds the
            // account code.
            QCOMPARE(NamedChild<TButtonedEdit>(form, "eBank")->text(), QStringLiteral("PT Uji, No. Rek.: 555-1"));
            QCOMPARE(NamedChild<TButtonedEdit>(form, "eBank")->dataText(), QStringLiteral("1120101"));
        } else {
            form.generateJurnal();
        }
        QCOMPARE(answers.count(), 0);
        const QList<Line> expected = {{supplierAccount, 800000, 0},
                                      {QStringLiteral("5120101"), 0, 800000},
                                      {QStringLiteral("4120101"), 900000, 0},
                                      {QStringLiteral("4130101"), 0, 50000},
                                      {customerAccount, 0, 850000}};
        QCOMPARE(tableLines(*form.lines()), expected);
        // Each line carries the account's display code and name.
        QCOMPARE(form.lines()->valueAt(1, form.lines()->fieldIndex(QStringLiteral("vkode"))).toString(),
                 QStringLiteral("5.1.2.01.01"));
        QCOMPARE(form.lines()->valueAt(1, form.lines()->fieldIndex(QStringLiteral("uraian"))).toString(),
                 QStringLiteral("Retur Pembelian Tiket"));
        // The first line: its debit on the amounts' grey, its empty credit on the row's own.
        QAbstractItemModel *model = form.grid()->view()->model();
        const QModelIndex debet = model->index(0, form.grid()->columnIndex(QStringLiteral("debet")));
        const QModelIndex kredit = model->index(0, form.grid()->columnIndex(QStringLiteral("kredit")));
        QCOMPARE(model->data(debet, Qt::BackgroundRole).value<QColor>(), QColor(0xEE, 0xEF, 0xED));
        // A 0 credit is drawn as empty text.
        QCOMPARE(model->data(kredit, Qt::DisplayRole).toString(), QString());
        QVERIFY(model->data(kredit, Qt::BackgroundRole).value<QColor>() != QColor(0xEE, 0xEF, 0xED));
    }

    // "Bank" without a bank account: the warning and no new lines. An unusable account:
    // the list of them and the lines stay as they were, edits included.
    void dbGenerateRefusals()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFCancelIssued form;
        // Shown and active, so focus can be checked after the warning.
        showActive(form);
        load(form, ticket());
        form.lines()->first();
        form.lines()->edit();
        form.lines()->setValue(QStringLiteral("debet"), 1.0);
        form.lines()->post();
        const QList<Line> edited = tableLines(*form.lines());
        QVERIFY(form.balanceLabel()->isVisible());

        // Choosing "Bank" shows the bank field and waits for the account.
        NamedChild<QComboBox>(form, "cbReturJual")->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which only a user's choice sends; the emit
        // makes the window react as it would to a choice.
        emit NamedChild<QComboBox>(form, "cbReturJual")->activated(1);
        QVERIFY(NamedChild<TButtonedEdit>(form, "eBank")->isVisible());
        QCOMPARE(answers.count(), 0);
        // With Bank chosen and no account picked, generating only warns once and moves focus to
        // eBank.
        form.generateJurnal();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Peringatan);
        QCOMPARE(answers.last().text, QStringLiteral("Data bank tidak valid."));
        QCOMPARE(QApplication::focusWidget(), NamedChild<TButtonedEdit>(form, "eBank"));
        QCOMPARE(tableLines(*form.lines()), edited);

        // Back to "Cash" proposes the journal anew, with a sales-returns account that is
        // not in the chart.
        SetOption(QStringLiteral("COMMON_RETUR_JUAL"), QStringLiteral("9999999"), false);
        QStringList listed;
        // The dialog's lines are captured, then OK closes it.
        dialogs.queue<TFShowPlainText>([&listed](TFShowPlainText &shown) {
            listed = plainTextLines(shown);
            NamedChild<QPushButton>(shown, "btnOK")->click();
        });
        NamedChild<QComboBox>(form, "cbReturJual")->setCurrentIndex(0);
        // Back to Cash hides the bank field and proposes at once, which here meets the unusable
        // account and shows the list.
        emit NamedChild<QComboBox>(form, "cbReturJual")->activated(0);
        QVERIFY(NamedChild<TButtonedEdit>(form, "eBank")->isHidden());
        QVERIFY(dialogs.allDone());
        QCOMPARE(dialogs.last().caption, QStringLiteral("Rekening Berikut Tidak Valid."));
        QCOMPARE(listed, QStringList{QStringLiteral("1=Rekening Retur Penjualan")});
        // The refused proposal leaves the table as it was edited, the 1.0 debit included.
        QCOMPARE(tableLines(*form.lines()), edited);

        // Without a ticket the supplier's account is the first one named.
        TFCancelIssued empty;
        dialogs.queue<TFShowPlainText>([&listed](TFShowPlainText &shown) {
            listed = plainTextLines(shown);
            NamedChild<QPushButton>(shown, "btnOK")->click();
        });
        empty.generateJurnal();
        QCOMPARE(listed.value(0), QStringLiteral("1=Rekening Piutang/Deposit Suplier."));
        // No lines are proposed either.
        QCOMPARE(empty.lines()->rowCount(), 0);
    }

    // Both forms of the window: the menu's child window opens on the ticket field, the
    // list's dialog (its ticket loaded before it shows) on "Retur Deposit/Pembelian". Tab
    // goes from the journal date on the tool bar to the ticket, through the refunds and
    // their methods, the fee, "Generate Jurnal" and the description to the journal's lines;
    // Ctrl+Tab leaves the lines for the journal date again, Shift+Tab from the ticket goes
    // back to it.
    void dbTabOrderAndFirstFocus_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("first");
        QTest::newRow("the menu's child window") << false << QStringLiteral("eTiket");
        QTest::newRow("the list's dialog") << true << QStringLiteral("eValBeli");
    }

    void dbTabOrderAndFirstFocus()
    {
        QFETCH(bool, dialog);
        QFETCH(QString, first);
        ScriptedAnswerer answers;
        // Shared by both forms: the first focus after activation, then ten Tab stops from the
        // journal date, then Ctrl+Tab from the lines and Shift+Tab from the ticket field.
        const auto check = [&first](QWidget &window, TFCancelIssued &form) {
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QCOMPARE(FocusedName(), first);
            // Tab focus reason, as a user's Tab would give, before the walk starts.
            NamedChild<QDateEdit>(form, "dtTrans")->setFocus(Qt::TabFocusReason);
            QCOMPARE(TabStops(10),
                     (QStringList{QStringLiteral("dtTrans"), QStringLiteral("eTiket"), QStringLiteral("eValBeli"),
                                  QStringLiteral("cbReturBeli"), QStringLiteral("eValJual"),
                                  QStringLiteral("cbReturJual"), QStringLiteral("eValAdmin"),
                                  QStringLiteral("btGenerate"), QStringLiteral("eKeterangan"),
                                  QStringLiteral("GridView")}));
            // Ctrl+Tab from the journal's lines goes back to the date.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            QCOMPARE(FocusedName(), QStringLiteral("dtTrans"));
            form.eTiket()->setFocus(Qt::TabFocusReason);
            // Shift+Tab is sent as Backtab with Shift, as a keyboard delivers it.
            QTest::keyClick(form.eTiket(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(FocusedName(), QStringLiteral("dtTrans"));
        };
        if (dialog) {
            ScriptedDialogs dialogs;
            // The dialog is modal: the handler runs while it is shown, checks it, and closes it so
            // ShowCancelIssued returns.
            dialogs.queue<QDialog>([&check](QDialog &shown) {
                auto *form = shown.findChild<TFCancelIssued *>();
                QVERIFY(form);
                // Five lines already: the ticket was loaded before the dialog showed.
                QCOMPARE(form->lines()->rowCount(), 5);
                check(shown, *form);
                shown.close();
            });
            ShowCancelIssued(ticket(), QStringLiteral("126-1111111"), nullptr);
            QVERIFY(dialogs.allDone());
        } else {
            // The menu opens a top-level window; it is found among the top-level widgets and
            // deleted by the unique_ptr when the test ends.
            RegisterTicketingMenu();
            MenuHandlerFor(QStringLiteral("CancelRefund1"))(nullptr);
            TFCancelIssued *form = nullptr;
            // If more than one is open, the last one found is used.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *found = qobject_cast<TFCancelIssued *>(top))
                    form = found;
            QVERIFY(form);
            const std::unique_ptr<TFCancelIssued> owned(form);
            check(*form, *form);
        }
    }

    void dbLeavingAnAmountProposesAgain()
    {
        ScriptedAnswerer answers;
        TFCancelIssued form;
        showActive(form);
        load(form, ticket());
        // The fee is typed as a user would: select all, type 60000, leave with Tab.
        NamedChild<NumberEdit>(form, "eValAdmin")->setFocus();
        NamedChild<NumberEdit>(form, "eValAdmin")->selectAll();
        QTest::keyClicks(NamedChild<NumberEdit>(form, "eValAdmin"), QStringLiteral("60000"));
        QTest::keyClick(NamedChild<NumberEdit>(form, "eValAdmin"), Qt::Key_Tab);
        QTRY_COMPARE(tableLines(*form.lines()).value(4), (Line{QStringLiteral("1110103"), 0, 840000}));
        QCOMPARE(tableLines(*form.lines()).value(3), (Line{QStringLiteral("4130101"), 0, 60000}));
        QCOMPARE(answers.count(), 0);
    }

    // The proposal that leaving an amount starts a moment later, due while a statement of
    // another action waits for the server (the wait lets the timers run), is made once the
    // wait has ended; it is not refused in an "Error" box.
    void dbProposalDueDuringAWaitRunsAfterIt()
    {
        ScriptedAnswerer answers;
        TFCancelIssued form;
        showActive(form);
        load(form, ticket());
        NamedChild<NumberEdit>(form, "eValAdmin")->setFocus();
        NamedChild<NumberEdit>(form, "eValAdmin")->selectAll();
        QTest::keyClicks(NamedChild<NumberEdit>(form, "eValAdmin"), QStringLiteral("60000"));
        QTest::keyClick(NamedChild<NumberEdit>(form, "eValAdmin"), Qt::Key_Tab);
        // A half-second statement on the program's connection, started right after the field is
        // left, so the delayed proposal falls due during the wait.
        DbQuery(RequireKoneksi(), QStringLiteral("do sleep(0.5)")).execute();
        // Once the wait ends the proposal is made; no box shows, so it was not refused.
        QTRY_COMPARE(tableLines(*form.lines()).value(3), (Line{QStringLiteral("4130101"), 0, 60000}));
        QCOMPARE(answers.count(), 0);
    }

    // The checks before saving, in their order; nothing is written.
    void dbSaveChecksInOrder_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        // Nothing loaded and a blank description: the ticket message comes first.
        QTest::newRow("blank ticket wins over a blank description") << "blank"
                                                                    << "Nomor Tiket masih kosong."
                                                                    << "eTiket";
        // A number typed over the loaded one without a lookup; the field is also expected empty
        // afterwards.
        QTest::newRow("a number typed, not looked up") << "typed"
                                                       << "Nomor tiket tidak valid!"
                                                       << "eTiket";
        QTest::newRow("blank description") << "keterangan"
                                           << "Keterangan Pembatalan masih kosong."
                                           << "eKeterangan";
        QTest::newRow("unbalanced wins over no lines") << "unbalanced"
                                                       << "Jumlah Debet/Kredit belum balance."
                                                       << "gep";
        QTest::newRow("no lines") << "nolines"
                                  << "Rekening Jurnal masih kosong."
                                  << "gep";
        // The booking is sold today, so yesterday is before the sale; the allowed dates run from
        // 01/01/2000 to one year after today.
        const QDate today = QDate::currentDate();
        QTest::newRow("dated before the sale")
            << "before"
            << "Tgl. Jurnal " + today.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))
                + " tidak boleh sebelum tanggal penjualan tiket (" + today.toString(QStringLiteral("dd/MM/yyyy")) + ")."
            << "dtTrans";
        QTest::newRow("dated 1900") << "1900"
                                    << "Tgl. Jurnal 14/01/1900 di luar batas: harus antara 01/01/2000 dan "
                + today.addYears(1).toString(QStringLiteral("dd/MM/yyyy")) + "."
                                    << "dtTrans";
        // The expected text is what ParseAmount itself reports for the same input.
        QTest::newRow("a refund typed with letters")
            << "letters" << ParseAmount(QStringLiteral("9oo.000")).problem << "eValJual";
    }
    void dbSaveChecksInOrder()
    {
        QFETCH(QString, case_);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        ScriptedAnswerer answers;
        TFCancelIssued form;
        showActive(form);
        // The blank case loads no ticket; every other case starts from the loaded ticket.
        if (case_ == QLatin1String("blank")) {
            NamedChild<TEdit>(form, "eKeterangan")->clear();
        } else {
            load(form, ticket());
            if (case_ == QLatin1String("typed")) {
                form.eTiket()->setFocus();
                form.eTiket()->selectAll();
                QTest::keyClicks(form.eTiket(), QStringLiteral("126-2222222"));
            } else if (case_ == QLatin1String("keterangan")) {
                NamedChild<TEdit>(form, "eKeterangan")->clear();
            } else if (case_ == QLatin1String("unbalanced")) {
                form.lines()->first();
                form.lines()->deleteRow();
            } else if (case_ == QLatin1String("before")) {
                NamedChild<QDateEdit>(form, "dtTrans")->setDate(QDate::currentDate().addDays(-1));
            } else if (case_ == QLatin1String("1900")) {
                NamedChild<QDateEdit>(form, "dtTrans")->setDate(QDate(1900, 1, 14));
            } else if (case_ == QLatin1String("letters")) {
                NamedChild<NumberEdit>(form, "eValJual")->setFocus();
                NamedChild<NumberEdit>(form, "eValJual")->selectAll();
                QTest::keyClicks(NamedChild<NumberEdit>(form, "eValJual"), QStringLiteral("9oo.000"));
                NamedChild<TEdit>(form, "eKeterangan")->setFocus();  // left: the text stays, refused
            } else {
                // nolines: every line is deleted.
                while (!form.lines()->isEmpty())
                    form.lines()->deleteRow();
            }
        }
        // Boxes from loading or typing are dropped, so the one counted is the save's.
        answers.clear();
        // Each case stops at its own check before anything is written.
        form.save();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, message);
        QVERIFY(QApplication::focusWidget());
        const QWidget *focus = QApplication::focusWidget();
        // The focused widget may be the named field or a child inside it, such as a spin box's
        // line edit or the grid's view.
        QVERIFY2(focus->objectName() == focused
                     || (focus->parentWidget() && focus->parentWidget()->objectName() == focused),
                 qPrintable(focus->objectName()));
        if (case_ == QLatin1String("typed"))
            QVERIFY(form.eTiket()->text().isEmpty());
        // No refusal writes: the ticket stays issued and no KCO journal exists.
        QCOMPARE(statusOf(ticket()), QStringLiteral("issued"));
        QCOMPARE(kcoJournals(), 0);
    }

    // "Tidak" to the journal question writes nothing and keeps the form.
    void dbSaveAnsweredNo()
    {
        ScriptedAnswerer answers;
        TFCancelIssued form;
        load(form, ticket());
        // mrTidak answers the journal question.
        answers.queue(mrTidak);
        form.save();
        // Only that question; no other box follows.
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, KonfirmasiJurnalText());
        // The five lines stay on the form.
        QCOMPARE(form.lines()->rowCount(), 5);
        QCOMPARE(statusOf(ticket()), QStringLiteral("issued"));
        QCOMPARE(kcoJournals(), 0);
    }

    void dbSaveCancelsTheTicketWithOneJournal()
    {
        ScriptedAnswerer answers;
        TFCancelIssued form;
        // Sold three days ago, cancelled two days ago.
        const QDate date = QDate::currentDate().addDays(-2);
        // The sale is moved three days back by a direct update, so a journal dated two days ago
        // comes after the sale.
        QVERIFY(rows().exec(QStringLiteral("update trans_issued set tanggal = '%1' where id = %2")
                                .arg(date.addDays(-1).toString(Qt::ISODate))
                                .arg(m_booking.booking)));
        load(form, ticket());
        NamedChild<QDateEdit>(form, "dtTrans")->setDate(date);
        NamedChild<NumberEdit>(form, "eValAdmin")->setValue(75000);
        form.generateJurnal();
        answers.queue(mrYa);
        form.save();
        // Two boxes: the journal question, answered Ya, then the saved message.
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.last().kind, BoxKind::Informasi);
        QCOMPARE(answers.last().text, QStringLiteral("Data telah disimpan."));

        const QList<QVariantList> ticketRow =
            rows().rows(QStringLiteral(
                            "select status_tiket, retur_supp, retur_cust, retur_adm from trans_issued_detail "
                            "where id = ?"),
                        {ticket()});
        QCOMPARE(ticketRow.size(), 1);
        QCOMPARE(ticketRow.first().at(0).toString(), QStringLiteral("Cancel"));
        // The refunds and the fee are kept on the ticket: supplier 800000, customer 900000, fee
        // 75000.
        QCOMPARE(ticketRow.first().at(1).toDouble(), 800000.0);
        QCOMPARE(ticketRow.first().at(2).toDouble(), 900000.0);
        QCOMPARE(ticketRow.first().at(3).toDouble(), 75000.0);
        // The other ticket of the booking stays issued.
        QCOMPARE(statusOf(m_booking.tickets.at(1)), QStringLiteral("issued"));

        QCOMPARE(kcoJournals(), 1);
        const QList<QVariantList> header = rows().rows(
            QStringLiteral("select id, tgl_buku, tgl_bukti, user, bukti, unit, det_table, det_id, keterangan "
                           "from acc_jurnal where jenis = 'KCO'"));
        const QVariantList &h = header.first();
        // Both journal dates take the chosen date, not today.
        QCOMPARE(h.at(1).toDate(), date);
        QCOMPARE(h.at(2).toDate(), date);
        QCOMPARE(h.at(3).toString(), QStringLiteral("Sari O'Hara"));
        QVERIFY2(h.at(4).toString().contains(QStringLiteral("KCO")), qPrintable(h.at(4).toString()));
        QCOMPARE(h.at(5).toString(), QStringLiteral("001"));
        QCOMPARE(h.at(6).toString(), QStringLiteral("trans_issued"));
        // The journal points at the booking, not at the ticket.
        QCOMPARE(h.at(7).toInt(), m_booking.booking);
        QCOMPARE(h.at(8).toString(), QStringLiteral("Pembatalan/Cancel tiket No. 126-1111111, a.n. Budi Santoso."));
        const QList<QVariantList> lines = rows().linesOf(h.at(0).toLongLong());
        const QList<Line> expected = {{QStringLiteral("1140101"), 800000, 0},
                                      {QStringLiteral("5120101"), 0, 800000},
                                      {QStringLiteral("4120101"), 900000, 0},
                                      {QStringLiteral("4130101"), 0, 75000},
                                      {QStringLiteral("1110103"), 0, 825000}};
        QCOMPARE(lines.size(), expected.size());
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE((Line{lines.at(i).at(0).toString(), lines.at(i).at(2).toDouble(), lines.at(i).at(3).toDouble()}),
                     expected.at(i));
            // Column 1 is the detail id, 0 on every line.
            QCOMPARE(lines.at(i).at(1).toLongLong(), 0);  // detail
        }
        // The database adds no journal of its own for the cancellation.
        QCOMPARE(value(QStringLiteral("select count(*) from acc_jurnal where det_table = 'trans_issued' and "
                                      "det_id = ? and jenis <> 'KCO' and jenis <> 'KJO'"),
                       {m_booking.booking})
                     .toInt(),
                 0);

        // New: the window is empty again, the fee kept, the lines gone.
        QVERIFY(form.eTiket()->text().isEmpty());
        QCOMPARE(form.eTiket()->dataId(), 0);
        QCOMPARE(NamedChild<TEdit>(form, "eKeterangan")->text(), QStringLiteral("Cancel/Pembatalan Tiket"));
        QCOMPARE(NamedChild<NumberEdit>(form, "eValBeli")->value(), 0.0);
        QCOMPARE(NamedChild<NumberEdit>(form, "eValAdmin")->value(), 75000.0);
        QCOMPARE(form.lines()->rowCount(), 0);
    }

    // A credit ticket paid in part: the customer gets back what he paid less the fee,
    // and what he still owed leaves the receivable, so the booking's receivable is 0.
    void dbCreditTicketPaidInPartClearsTheReceivable()
    {
        DbRows db = rows();
        // A Kredit booking: ntc 990000.50, paid 400000.25, so 990000.50 - 400000.25 = 590000.25
        // owed.
        BookingRow credit = uniqueBooking(QStringLiteral("Kredit"), m_supplierId, m_customerId,
                                          {{QStringLiteral("Citra Dewi"), QStringLiteral("126-3333333"), 800000,
                                            990000.50, 400000.25}});
        credit.tanggal = QDate::currentDate().toString(Qt::ISODate);
        BookingIds ids;
        QVERIFY2(db.insertBooking(credit, &ids), qPrintable(db.error()));
        // The receivable on 1130101 over the booking's journals, rounded to cents.
        const auto receivable = [&] {
            return value(QStringLiteral("select round(sum(d.debet - d.kredit), 2) from acc_jurnal_detail d "
                                        "join acc_jurnal j on j.id = d.kode_jurnal where j.det_table = "
                                        "'trans_issued' and j.det_id = ? and d.rekening = '1130101'"),
                         {ids.booking})
                .toDouble();
        };
        QCOMPARE(receivable(), 590000.25);

        ScriptedAnswerer answers;
        TFCancelIssued form;
        load(form, ids.tickets.first());
        const QList<Line> expected = {{QStringLiteral("1140101"), 800000, 0},
                                      {QStringLiteral("5120101"), 0, 800000},
                                      {QStringLiteral("4120101"), 990000.50, 0},
                                      {QStringLiteral("4130101"), 0, 50000},
                                      {QStringLiteral("1110103"), 0, 350000.25},
                                      {QStringLiteral("1130101"), 0, 590000.25}};
        QCOMPARE(tableLines(*form.lines()), expected);
        answers.queue(mrYa);
        form.save();
        QCOMPARE(answers.last().text, QStringLiteral("Data telah disimpan."));
        // After saving, the receivable nets to 0.
        QCOMPARE(receivable(), 0.0);
    }

    // What a cancelled credit ticket still owes is what the books hold: nothing once what
    // the customer paid covers the fee (NTC 1,065,000.50, paid 400,000.25, fee 75,000),
    // the fee when he paid nothing. The list's "Sisa" shows it, its footer sums it with the
    // ticket not cancelled, and the customer's receivable statement comes to the same.
    void dbCancelledTicketsOweWhatTheBooksHold()
    {
        DbRows db = rows();
        // A customer of its own, so its statement sums only this booking.
        const int customer = db.insertCustomer(QStringLiteral("PT Sisa Batal"), QStringLiteral("1130101"));
        QVERIFY2(customer > 0, qPrintable(db.error()));
        BookingRow credit =
            uniqueBooking(QStringLiteral("Kredit"), m_supplierId, customer,
                          {{QStringLiteral("Dewi Part"), QStringLiteral("126-5555555"), 900000, 1065000.50, 400000.25},
                           {QStringLiteral("Eka Nol"), QStringLiteral("126-6666666"), 700000, 800000, 0},
                           {QStringLiteral("Fajar Tetap"), QStringLiteral("126-7777777"), 400000, 500000, 100000}});
        credit.tanggal = QDate::currentDate().toString(Qt::ISODate);
        // Unit S69, with CurrentUnit switched to it for the rest of the test; the guard sets 001
        // back even when a check fails first.
        credit.unit = QStringLiteral("S69");
        BookingIds ids;
        QVERIFY2(db.insertBooking(credit, &ids), qPrintable(db.error()));
        CurrentUnit().kode = credit.unit;
        auto unitBack = qScopeGuard([] { CurrentUnit().kode = QStringLiteral("001"); });

        ScriptedAnswerer answers;
        // The first two tickets are cancelled with a 75000 fee; the third stays issued.
        for (int ticketId : {ids.tickets.at(0), ids.tickets.at(1)}) {
            TFCancelIssued form;
            load(form, ticketId);
            NamedChild<NumberEdit>(form, "eValAdmin")->setValue(75000);
            form.generateJurnal();
            answers.queue(mrYa);
            form.save();
            QCOMPARE(answers.last().text, QStringLiteral("Data telah disimpan."));
        }

        TFIssuedFlat list;
        // Cents of the ticket's "sisa", or -1 when the list lacks the ticket, so a missing row
        // fails the compare.
        const auto sisaOf = [&list](int ticketId) {
            return list.rows()->locate(QStringLiteral("id_tiket"), ticketId)
                ? Cents(list.rows()->value(QStringLiteral("sisa")).toDouble())
                : -1;
        };
        // All three tickets stay in the list, the cancelled ones included.
        QCOMPARE(list.rows()->rowCount(), 3);
        // Dewi paid 400000.25, more than the 75000 fee: 0 owed. Eka paid nothing: the 75000 fee.
        // Fajar is not cancelled: 500000 - 100000 = 400000.
        QCOMPARE(sisaOf(ids.tickets.at(0)), Cents(0));
        QCOMPARE(sisaOf(ids.tickets.at(1)), Cents(75000));
        QCOMPARE(sisaOf(ids.tickets.at(2)), Cents(400000));
        // Footer: 0 + 75000 + 400000 = 475000, the same total the customer's statement view gives.
        QCOMPARE(Cents(list.grid()->footerSum(list.grid()->columnIndex(QStringLiteral("sisa")))), Cents(475000));
        QCOMPARE(Cents(
                     value(QStringLiteral("select sum(debet - kredit) from vw_customer_piutang where customer_id = ?"),
                           {customer})
                         .toDouble()),
                 Cents(475000));
    }

    // Two sessions: this window proposes the cancellation of a credit ticket paid 500,000
    // of 850,000 (350,000 of receivable cleared, 450,000 paid back); another workstation
    // pays 200,000 before this one saves. The save is refused and writes nothing; the
    // window proposes again from what is paid now (150,000 cleared, 650,000 paid back)
    // and says so; saved then, the booking's receivable is 0. At each step the receivable
    // over the sale, payment and cancellation journals is NTC - paid.
    void dbPaymentSinceTheProposalProposesAgain()
    {
        DbRows db = rows();
        BookingRow credit =
            uniqueBooking(QStringLiteral("Kredit"), m_supplierId, m_customerId,
                          {{QStringLiteral("Gita Dewi"), QStringLiteral("126-4444444"), 800000, 850000, 500000}});
        credit.tanggal = QDate::currentDate().toString(Qt::ISODate);
        BookingIds ids;
        QVERIFY2(db.insertBooking(credit, &ids), qPrintable(db.error()));
        const int ticketId = ids.tickets.first();
        // Receivable on 1130101 over the booking's journals and the journals of the ticket's
        // payments; 0 when there are none.
        const auto receivable = [&] {
            return value(QStringLiteral("select coalesce(round(sum(d.debet - d.kredit), 2), 0) from "
                                        "acc_jurnal_detail d join acc_jurnal j on j.id = d.kode_jurnal "
                                        "where d.rekening = '1130101' and ((j.det_table = 'trans_issued' and "
                                        "j.det_id = ?) or (j.det_table = 'trans_issued_bayar' and j.det_id in "
                                        "(select id from trans_issued_bayar where id_tiket = ?)))"),
                         {ids.booking, ticketId})
                .toDouble();
        };
        // What the ticket row says is owed: 0 once cancelled, otherwise ntc - paid.
        const auto owed = [&] {
            return value(QStringLiteral("select if(lower(status_tiket) = 'cancel', 0, round(ntc - paid, 2)) "
                                        "from trans_issued_detail where id = ?"),
                         {ticketId})
                .toDouble();
        };
        // 850000 - 500000 = 350000 before anything else happens.
        QCOMPARE(receivable(), 350000.0);
        QCOMPARE(owed(), 350000.0);

        ScriptedAnswerer answers;
        TFCancelIssued form;
        load(form, ticketId);
        // The six lines for a given cleared amount: jual 850000 less the 50000 fee leaves 800000,
        // split between the customer line and the receivable line, e.g. 350000 cleared and 450000
        // paid back.
        const auto proposal = [](double cleared) {
            return QList<Line>{{QStringLiteral("1140101"), 800000, 0},
                               {QStringLiteral("5120101"), 0, 800000},
                               {QStringLiteral("4120101"), 850000, 0},
                               {QStringLiteral("4130101"), 0, 50000},
                               {QStringLiteral("1110103"), 0, 800000 - cleared},
                               {QStringLiteral("1130101"), 0, cleared}};
        };
        QCOMPARE(tableLines(*form.lines()), proposal(350000));

        // The other workstation pays while this window shows its proposal.
        QVERIFY2(db.insertPayment(ticketId, 200000, QStringLiteral("1110103"),
                                  QDate::currentDate().toString(Qt::ISODate))
                     > 0,
                 qPrintable(db.error()));
        // Now 150000 is owed, while the window still shows 350000 to clear.
        QCOMPARE(receivable(), 150000.0);
        QCOMPARE(owed(), 150000.0);

        answers.queue(mrYa);
        // The save meets the payment: an Error box with the proposed-again text, nothing written,
        // and the window keeps the ticket with a new proposal.
        form.save();
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, CancellationProposedAgainText());
        QCOMPARE(statusOf(ticketId), QStringLiteral("issued"));
        QCOMPARE(kcoJournals(), 0);
        QCOMPARE(receivable(), 150000.0);
        QCOMPARE(form.eTiket()->dataId(), ticketId);
        // 150000 cleared and 650000 paid back.
        QCOMPARE(tableLines(*form.lines()), proposal(150000));

        // The same window saves the new proposal.
        answers.queue(mrYa);
        form.save();
        QCOMPARE(answers.last().text, QStringLiteral("Data telah disimpan."));
        QCOMPARE(statusOf(ticketId), QStringLiteral("Cancel"));
        QCOMPARE(kcoJournals(), 1);
        QCOMPARE(receivable(), 0.0);
        QCOMPARE(owed(), 0.0);
    }

    // Two windows load the same ticket; the second save is refused as a whole and says
    // that the ticket is cancelled already, in the list's words. Loading a cancelled
    // ticket is refused with the same words.
    void dbSecondCancellationRefused()
    {
        ScriptedAnswerer answers;
        // Both windows load the ticket while it is still issued.
        TFCancelIssued first;
        TFCancelIssued second;
        load(first, ticket());
        load(second, ticket());
        answers.queue(mrYa);
        first.save();
        QCOMPARE(answers.last().text, QStringLiteral("Data telah disimpan."));
        // The booking code is read back for the expected message.
        const QString kodeBooking =
            value(QStringLiteral("select kode_booking from trans_issued where id = ?"), {m_booking.booking}).toString();
        answers.queue(mrYa);
        second.save();
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, QStringLiteral("Tiket ini [%1] sudah dibatalkan.").arg(kodeBooking));
        QCOMPARE(kcoJournals(), 1);
        QCOMPARE(second.lines()->rowCount(), 5);  // kept for the user to see

        TFCancelIssued third;
        // Loading an already cancelled ticket informs with the same text and proposes nothing.
        load(third, ticket());
        QCOMPARE(answers.last().kind, BoxKind::Informasi);
        QCOMPARE(answers.last().text, QStringLiteral("Tiket ini [%1] sudah dibatalkan.").arg(kodeBooking));
        QCOMPARE(third.lines()->rowCount(), 0);

        TFCancelIssued none;
        // An id with no ticket row: the not-found message.
        load(none, 999999);
        QCOMPARE(answers.last().text, QStringLiteral("No. Tiket tidak ditemukan."));
    }

    // The other workstation (another session on the server) cancels the first ticket, or
    // deletes the second, after this window loaded it: the save says so and writes
    // nothing; a failure of another kind keeps the count (dbFailureRollsBackBoth).
    void dbCancelledOrDeletedByAnotherWorkstation()
    {
        ScriptedAnswerer answers;
        TFCancelIssued form;
        load(form, ticket());
        // Cancelled behind the window's back, through the test database's connection.
        QVERIFY(rows().exec(QStringLiteral("update trans_issued_detail set status_tiket = 'Cancel' where id = ?"),
                            {ticket()}));
        answers.queue(mrYa);
        form.save();
        const QString kodeBooking =
            value(QStringLiteral("select kode_booking from trans_issued where id = ?"), {m_booking.booking}).toString();
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, QStringLiteral("Tiket ini [%1] sudah dibatalkan.").arg(kodeBooking));
        QCOMPARE(kcoJournals(), 0);
        // retur_adm is still 0: the refused save wrote nothing to the ticket.
        QCOMPARE(value(QStringLiteral("select retur_adm from trans_issued_detail where id = ?"), {ticket()}).toDouble(),
                 0.0);

        TFCancelIssued other;
        const int second = m_booking.tickets.at(1);
        load(other, second);
        // The second ticket is deleted after the other window loaded it.
        QVERIFY(rows().exec(QStringLiteral("delete from trans_issued_detail where id = ?"), {second}));
        answers.queue(mrYa);
        other.save();
        QCOMPARE(answers.last().kind, BoxKind::Error);
        // The deleted-row text begins the message; more may follow it.
        QVERIFY2(answers.last().text.startsWith(RowChangedMeanwhile::deletedText()), qPrintable(answers.last().text));
        QCOMPARE(kcoJournals(), 0);
    }

    // A journal line the database refuses: the ticket stays issued and no journal stays.
    void dbFailureRollsBackBoth()
    {
        // The trigger refuses only lines posted to 4130101, the fee line of the proposal, so the
        // save fails on one journal line.
        QVERIFY(rows().exec(QStringLiteral(
            "create trigger test_refuse_kco_line before insert on acc_jurnal_detail for each row "
            "begin if new.rekening = '4130101' then signal sqlstate '45000' set message_text = 'ditolak'; "
            "end if; end")));
        ScriptedAnswerer answers;
        TFCancelIssued form;
        load(form, ticket());
        answers.queue(mrYa);
        form.save();
        QCOMPARE(answers.last().kind, BoxKind::Error);
        // The part before \r carries the error count; the database's text follows it.
        QCOMPARE(answers.last().text.section(u'\r', 0, 0),
                 QStringLiteral("Maaf. Data gagal disimpan. Jumlah error: 1"));
        // The ticket update is undone along with the journal: status, fee and journal count are as
        // before.
        QCOMPARE(statusOf(ticket()), QStringLiteral("issued"));
        QCOMPARE(value(QStringLiteral("select retur_adm from trans_issued_detail where id = ?"), {ticket()}).toDouble(),
                 0.0);
        QCOMPARE(kcoJournals(), 0);
        // The form keeps the ticket and its lines for another try.
        QCOMPARE(form.lines()->rowCount(), 5);
        QCOMPARE(form.eTiket()->dataId(), ticket());
    }

    // "Tambah Perkiraan" adds the account picked with the customer refund as its debit.
    void dbAddedLineTakesTheCustomerRefund()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFCancelIssued form;
        load(form, ticket());
        // The picker chooses 2110201, and OK adds it.
        dialogs.queue<TFPilihAKun>([](TFPilihAKun &picker) {
            QVERIFY(picker.accounts()->locate(QStringLiteral("kode"), QStringLiteral("2110201")));
            picker.okClicked();
        });
        form.action(QStringLiteral("acAdd"))->trigger();
        QCOMPARE(form.lines()->rowCount(), 6);
        // The new line's debit is the customer refund, the ticket's 900000.
        QCOMPARE(tableLines(*form.lines()).last(), (Line{QStringLiteral("2110201"), 900000, 0}));
        // The sixth line unbalances the journal, so the label is shown.
        QVERIFY(form.balanceLabel()->isVisibleTo(&form));
    }

    // "Tiket" > "Cancel & Refund..." opens an empty window of its own caption.
    void dbMenuOpensTheWindow()
    {
        ScriptedAnswerer answers;
        RegisterTicketingMenu();
        // The handler must be registered under this name.
        const MenuHandler open = MenuHandlerFor(QStringLiteral("CancelRefund1"));
        QVERIFY(open);
        open(nullptr);
        TFCancelIssued *window = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<TFCancelIssued *>(top))
                window = found;
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Pembatalan/Cancel Tiket"));
        QVERIFY(window->eTiket()->text().isEmpty());
        QCOMPARE(window->lines()->rowCount(), 0);
        QCOMPARE(answers.count(), 0);
        window->action(QStringLiteral("acClose"))->trigger();  // frees itself
        // Deleted later by the event loop, so QTRY waits until it leaves the top-level list.
        QTRY_VERIFY(!QApplication::topLevelWidgets().contains(window));
    }

    // The list's "Cancel": one ticket, the dialog with the ticket loaded, the list read
    // again; a cancelled ticket is refused before anything opens.
    void dbListCancelOpensTheDialog()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFIssuedFlat list;
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), ticket()));
        // Cancel is enabled for the located ticket and bound to F7.
        QVERIFY(NamedChild<QAction>(list, "Cancel")->isEnabled());
        QCOMPARE(NamedChild<QAction>(list, "Cancel")->shortcut(), QKeySequence(Qt::Key_F7));
        answers.queue(mrYa);  // the journal question of the list
        dialogs.queue<QDialog>([this, &answers](QDialog &dialog) {
            auto *form = dialog.findChild<TFCancelIssued *>();
            QVERIFY(form);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Pembatalan Tiket"));
            // Shown maximized, with the ticket and its five lines already loaded.
            QVERIFY(dialog.windowState() & Qt::WindowMaximized);
            QCOMPARE(form->eTiket()->text(), QStringLiteral("126-1111111"));
            QCOMPARE(form->lines()->rowCount(), 5);
            // A screenshot of the window is saved only when the environment variable names a
            // folder.
            const QString shots = qEnvironmentVariable("KV_SCREENSHOT_DIR");
            if (!shots.isEmpty()) {
                dialog.resize(1100, 640);
                form->grab().save(shots + QStringLiteral("/cancel_issued.png"));
            }
            answers.queue(mrYa);  // the journal question of the save
            form->save();
            // Closing the window ends the modal dialog.
            form->action(QStringLiteral("acClose"))->trigger();
        });
        list.cancelClicked();
        QVERIFY(dialogs.allDone());
        // The dialog carries the modal form's object name.
        QCOMPARE(dialogs.last().name, QStringLiteral("FCancelIssuedModal"));
        QCOMPARE(statusOf(ticket()), QStringLiteral("Cancel"));
        // The list is read again: the ticket is still there, now with status "Cancel".
        QVERIFY(list.rows()->locate(QStringLiteral("id_tiket"), ticket()));
        QCOMPARE(list.rows()->value(QStringLiteral("status_tiket")).toString(), QStringLiteral("Cancel"));

        // A second Cancel on the cancelled ticket is refused with an information box before any
        // dialog opens; the dialog count stays 1.
        answers.queue(mrYa);
        list.cancelClicked();
        QCOMPARE(answers.last().kind, BoxKind::Informasi);
        QVERIFY(answers.last().text.endsWith(QStringLiteral("] sudah dibatalkan.")));
        QCOMPARE(dialogs.count(), 1);
    }
};

// Runs every private slot in declaration order, with init before each one.
QTEST_MAIN(TestCancelIssued)
#include "test_cancel_issued.moc"
