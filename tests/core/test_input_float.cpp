// The amount and payment dialog: InputFloat reading amounts by the amount rules;
// InputBayar's checks (the limit in whole cents, zero and negative amounts, no account, a
// refused amount text, the date within the books and not before the sale) and what the
// caller gets back; the remembered account; EditBayar's refusal text and its unchanged
// variables; and picking the account on the database.
#include "core/dialogs/u_input_float.h"

#include "core/controls/buttoned_edit.h"
#include "core/dialogs/u_pilih_akun.h"
#include "core/records/date_utils.h"
#include "core/records/number_format.h"
#include "core/records/options.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/widgets/amount_text.h"
#include "platform/widgets/number_edit.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"
#include "tests/support/test_home.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace {

// Types the text over what the edit holds.
void typeInto(QLineEdit *edit, const QString &text)
{
    // Focus is set first and waited on because it arrives through the event loop, and the amount
    // edits show different text when focused. selectAll then makes the typed keys replace the
    // whole content instead of being inserted at the cursor.
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Stores an account code and its shown text in the local options (the `true` flag). InputBayar
// proposes the account from these, so every test that expects an accepted payment calls this
// first. The stored code is what an accepted payment hands back in `code`.
void rememberKas()
{
    SetOption(BayarKeDataOption(), QStringLiteral("1110101"), true);
    SetOption(BayarKeTextOption(), QStringLiteral("1.1.1.01.01 Kas Besar"), true);
}

}  // namespace

// Each slot starts from a fresh TestHome, so options that one test writes, such as the remembered
// account, never reach the next test.
class TestInputFloat : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;  // the local options file lives there

private slots:
    // QtTest calls init before each test function and before each data row, and cleanup after, so
    // every row gets its own empty home.
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    // The limit is checked in whole cents, not as raw doubles. 1234567.89 - 100000.05 is
    // 1134567.8399999999, which a plain <= would put below 1134567.84. Rounded to cents, both are
    // 113456784, so the amount is within. 100.004 rounds to 10000 cents, the same as the limit, so
    // less than half a cent over is accepted.
    void amountWithinLimit_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("limit");
        QTest::addColumn<bool>("within");
        QTest::newRow("equal") << 150000.0 << 150000.0 << true;
        QTest::newRow("one cent more") << 150000.01 << 150000.0 << false;
        QTest::newRow("one cent less") << 149999.99 << 150000.0 << true;
        QTest::newRow("remaining from a subtraction") << 1134567.84 << (1234567.89 - 100000.05) << true;
        QTest::newRow("a cent above that") << 1134567.85 << (1234567.89 - 100000.05) << false;
        QTest::newRow("below half a cent more") << 100.004 << 100.0 << true;
    }
    void amountWithinLimit()
    {
        QFETCH(double, amount);
        QFETCH(double, limit);
        QFETCH(bool, within);
        QCOMPARE(AmountWithinLimit(amount, limit), within);
    }

    // Both the comma and the point are taken as the decimal sign. When both appear, the rows show
    // the later one as the decimal sign and the earlier one as the thousands separator.
    void inputFloatTakesTheDecimalComma_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "1234,5" << 1234.5;
        QTest::newRow("point as decimal sign") << "12.75" << 12.75;
        QTest::newRow("dot thousands, comma decimals") << "1.500,50" << 1500.5;
        QTest::newRow("comma thousands, point decimals") << "1,500.50" << 1500.5;
        QTest::newRow("whole") << "250000" << 250000.0;
    }
    void inputFloatTakesTheDecimalComma()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);
        ScriptedDialogs dialogs;
        // The queued script runs once the dialog is shown. Page 0 of "pages" is the plain amount
        // page; the payment page is 1.
        dialogs.queue<TPInputFloat>([typed](TPInputFloat &d) {
            QCOMPARE(NamedChild<QStackedWidget>(d, "pages")->currentIndex(), 0);
            QCOMPARE(NamedChild<QLabel>(d, "prompt")->text(), QStringLiteral("Masukkan nilai:"));
            // The value edit has the focus as the dialog opens. While focused it shows the 1500.5
            // proposal as "1500,50", with the comma and no thousands separator.
            QVERIFY(NamedChild<CalcEdit>(d, "value")->hasFocus());
            QCOMPARE(NamedChild<CalcEdit>(d, "value")->text(),
                     QStringLiteral("1500,50"));  // the proposal, while focused
            typeInto(NamedChild<CalcEdit>(d, "value"), typed);
            // Return presses the default button, which accepts the dialog, hence TagAccepted
            // below.
            QTest::keyClick(NamedChild<CalcEdit>(d, "value"), Qt::Key_Return);  // the default button
        });
        // The amount is passed both ways: it goes in as the proposal and comes back as the value
        // read from the typed text.
        double amount = 1500.5;
        QVERIFY(InputFloat(QStringLiteral("Edit"), QStringLiteral("Masukkan nilai:"), amount));
        // dialogs.last() records the dialog's name, its caption and how it was closed.
        QCOMPARE(dialogs.last().name, QStringLiteral("PInputFloat"));
        QCOMPARE(dialogs.last().caption, QStringLiteral("Edit"));
        QCOMPARE(dialogs.last().tag, TagAccepted);
        // An exact comparison is used because every expected value here is exact in binary.
        QCOMPARE(amount, value);
    }

    // Two decimals always, whether the amount has the focus (as the dialog opens) or not.
    void inputFloatShowsTwoDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << 0.0 << "0,00";
        QTest::newRow("whole") << 250000.0 << "250000,00";
        QTest::newRow("one decimal") << 1234.5 << "1234,50";
        QTest::newRow("negative") << -75.25 << "-75,25";
    }
    // The block first checks prepareInput on a dialog that is never shown, where the edit has no
    // focus. The braces destroy that dialog before ScriptedDialogs exists, so only the InputFloat
    // dialog is counted.
    void inputFloatShowsTwoDecimals()
    {
        QFETCH(double, value);
        QFETCH(QString, shown);
        {
            TPInputFloat dialog;
            dialog.prepareInput(QStringLiteral("Edit"), QStringLiteral("Masukkan nilai:"), value);
            QVERIFY(!NamedChild<CalcEdit>(dialog, "value")->hasFocus());
            QCOMPARE(NamedChild<CalcEdit>(dialog, "value")->text(), shown);
        }
        ScriptedDialogs dialogs;
        dialogs.queue<TPInputFloat>([shown](TPInputFloat &d) {
            auto *edit = NamedChild<CalcEdit>(d, "value");
            QVERIFY(edit->hasFocus());
            QCOMPARE(edit->text(), shown);
            // Left and entered again, and after a value typed in whole numbers.
            NamedChild<QPushButton>(d, "btnOK")->setFocus();
            edit->setFocus();
            QTRY_VERIFY(edit->hasFocus());
            QCOMPARE(edit->text(), shown);
            typeInto(edit, QStringLiteral("300"));
            NamedChild<QPushButton>(d, "btnOK")->setFocus();
            edit->setFocus();
            QTRY_VERIFY(edit->hasFocus());
            QCOMPARE(edit->text(), QStringLiteral("300,00"));
            // Cancel makes InputFloat return false. The count confirms that no other dialog
            // opened.
            NamedChild<QPushButton>(d, "btnCancel")->click();
        });
        double amount = value;
        QVERIFY(!InputFloat(QStringLiteral("Edit"), QStringLiteral("Masukkan nilai:"), amount));
        QCOMPARE(dialogs.count(), 1);
    }

    void inputFloatCancelledGivesZero_data()
    {
        QTest::addColumn<bool>("byFrame");
        QTest::newRow("Cancel") << false;
        QTest::newRow("frame") << true;
    }
    // Closing by the frame or by Cancel both return false and set the amount to 0. The result is
    // neither the 1500 proposal nor the typed 99; only the recorded tag tells the two ways apart.
    void inputFloatCancelledGivesZero()
    {
        QFETCH(bool, byFrame);
        ScriptedDialogs dialogs;
        dialogs.queue<TPInputFloat>([byFrame](TPInputFloat &d) {
            typeInto(NamedChild<CalcEdit>(d, "value"), QStringLiteral("99"));
            if (byFrame)
                d.close();
            else
                QTest::mouseClick(NamedChild<QPushButton>(d, "btnCancel"), Qt::LeftButton);
        });
        double amount = 1500;
        QVERIFY(!InputFloat(QStringLiteral("Edit"), QStringLiteral("Masukkan nilai:"), amount));
        QCOMPARE(dialogs.last().tag, byFrame ? TagClosed : TagCancelled);
        QCOMPARE(amount, 0.0);
    }

    // For each row: limit is what remains to be paid and is also the proposal. typed is what is
    // typed over it. account says whether an account is remembered. accepted is the expected
    // result. boxKind and message describe the single message box expected when the amount is
    // refused.
    void inputBayarChecks_data()
    {
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("typed");  // empty: the proposal (the limit) stays
        QTest::addColumn<bool>("account");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("boxKind");
        QTest::addColumn<QString>("message");
        const QString over = QStringLiteral("Pembayaran melebihi sisa piutang.");
        const QString notPositive = QStringLiteral("Jumlah pembayaran harus lebih dari 0.");
        const double subtracted = 1234567.89 - 100000.05;  // 1134567.8399999999 in doubles
        // -1 marks the rows where no message box may appear.
        const int none = -1;
        const int peringatan = int(BoxKind::Peringatan);
        QTest::newRow("exactly what remains") << 150000.0 << "" << true << true << none << "";
        QTest::newRow("typed exactly what remains") << 150000.0 << "150000" << true << true << none << "";
        // A single cent over the remaining amount is refused. Here the whole box text is that one
        // sentence.
        QTest::newRow("one cent more") << 150000.0 << "150000,01" << true << false << peringatan << over;
        QTest::newRow("less") << 150000.0 << "50000" << true << true << none << "";
        QTest::newRow("remaining from a subtraction, proposed") << subtracted << "" << true << true << none << "";
        QTest::newRow("remaining from a subtraction, typed")
            << subtracted << "1134567,84" << true << true << none << "";
        // Zero, a negative amount, and a limit of 0 left as the proposal all give the not-positive
        // message rather than the over-limit one.
        QTest::newRow("zero") << 150000.0 << "0" << true << false << peringatan << notPositive;
        QTest::newRow("negative") << 150000.0 << "-5" << true << false << peringatan << notPositive;
        QTest::newRow("nothing left to pay") << 0.0 << "" << true << false << peringatan << notPositive;
        // A missing account gives a box of kind Warning rather than Peringatan.
        QTest::newRow("no account") << 150000.0 << "" << false << false << int(BoxKind::Warning)
                                    << "Rekening Bayar Ke belum dipilih.";
        QTest::newRow("dot thousands") << 150000.0 << "1.500,50" << true << true << none << "";
        // The expected text comes from ParseAmount itself, so the row follows the parser's own
        // refusal. "12abc34" must be refused, not read as 1234.
        QTest::newRow("letters are refused, not dropped")
            << 150000.0 << "12abc34" << true << false << peringatan << ParseAmount(QStringLiteral("12abc34")).problem;
        QTest::newRow("more digits than an amount holds")
            << 150000.0 << "12345678901234567890123" << true << false << peringatan
            << ParseAmount(QStringLiteral("12345678901234567890123")).problem;
    }
    void inputBayarChecks()
    {
        QFETCH(double, limit);
        QFETCH(QString, typed);
        QFETCH(bool, account);
        QFETCH(bool, accepted);
        QFETCH(int, boxKind);
        QFETCH(QString, message);
        if (account)
            rememberKas();
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        // The script captures by reference, so it sees this row's fetched values and the boxes
        // answerer while InputBayar's dialog runs.
        dialogs.queue<TPInputFloat>([&](TPInputFloat &d) {
            // Page 1 is the payment page. amountLabel3 shows the fourth caption passed below, and
            // "pay" is enabled because the last argument is true.
            QCOMPARE(NamedChild<QStackedWidget>(d, "pages")->currentIndex(), 1);
            QCOMPARE(NamedChild<QLabel>(d, "amountLabel3")->text(), QStringLiteral("Sisa"));
            QVERIFY(NamedChild<CalcEdit>(d, "pay")->isEnabled());
            if (!typed.isEmpty())
                typeInto(NamedChild<CalcEdit>(d, "pay"), typed);
            // On an accepted row, OK closes the dialog with no box, and the script ends there.
            QTest::mouseClick(NamedChild<QPushButton>(d, "btnOK"), Qt::LeftButton);
            if (accepted) {
                QCOMPARE(boxes.count(), 0);
                return;
            }
            // On a refused row, the dialog stays open after the box; Cancel then ends it, so
            // InputBayar returns false.
            QVERIFY(d.isVisible());  // refused: the dialog stays open
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(int(boxes.last().kind), boxKind);
            QCOMPARE(boxes.last().text, message);
            QTest::mouseClick(NamedChild<QPushButton>(d, "btnCancel"), Qt::LeftButton);
        });
        // pay starts at the limit as the proposal. date and code start with values that both
        // outcomes must overwrite.
        double pay = limit;
        QDateTime date(QDate(2020, 1, 1), QTime(0, 0));
        QString code = QStringLiteral("old");
        const bool result =
            InputBayar(QStringLiteral("Pembayaran Tiket"), QStringLiteral("Jumlah (NTC)"), QStringLiteral("Terbayar"),
                       QStringLiteral("Sisa"), QStringLiteral("Akan dibayar"), 1234567.89, 100000.05, limit, pay, date,
                       code, true);
        QCOMPARE(result, accepted);
        QCOMPARE(dialogs.last().caption, QStringLiteral("Pembayaran Tiket"));
        if (accepted) {
            // Cents are compared because the subtracted proposal and the typed "1134567,84" differ
            // by less than a cent.
            QCOMPARE(Cents(pay), Cents(typed.isEmpty() ? limit : ParseAmount(typed).value));
            // An accepted payment gets today's date at midnight, from the date edit's default,
            // replacing the 2020 value passed in.
            QCOMPARE(date, QDateTime(QDate::currentDate(), QTime(0, 0)));
            QCOMPARE(code, QStringLiteral("1110101"));
        } else {
            QCOMPARE(pay, 0.0);
            QCOMPARE(date, BlankDate());
            QCOMPARE(code, QString());
        }
    }

    // "Tanggal" of a payment: within the books and not before the ticket was sold.
    void inputBayarDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("message");  // empty: accepted
        // The allowed range runs from 01/01/2000 to one year after today. The bound is built at
        // run time so the expected text follows the current date.
        const QString bounds = QStringLiteral(" di luar batas: harus antara 01/01/2000 dan ")
            + QDate::currentDate().addYears(1).toString(QStringLiteral("dd/MM/yyyy")) + u'.';
        QTest::newRow("1900") << QDate(1900, 1, 14) << "Tanggal 14/01/1900" + bounds;
        QTest::newRow("9999") << QDate(9999, 12, 14) << "Tanggal 14/12/9999" + bounds;
        // The sale date is the inclusive lower bound. The day before is refused with a message
        // naming the sale date, while the sale day itself is accepted.
        QTest::newRow("a day before the sale")
            << QDate(2026, 12, 1) << "Tanggal 01/12/2026 tidak boleh sebelum tanggal penjualan tiket (02/12/2026).";
        QTest::newRow("the day of the sale") << QDate(2026, 12, 2) << "";
    }
    void inputBayarDate()
    {
        QFETCH(QDate, date);
        QFETCH(QString, message);
        rememberKas();
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        dialogs.queue<TPInputFloat>([&](TPInputFloat &d) {
            NamedChild<QDateEdit>(d, "date")->setDate(date);
            QTest::mouseClick(NamedChild<QPushButton>(d, "btnOK"), Qt::LeftButton);
            if (message.isEmpty()) {
                QCOMPARE(boxes.count(), 0);
                return;
            }
            QVERIFY(d.isVisible());
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.last().text, message);
            // After the refusal box, the focus goes back to the date edit. QTRY waits because
            // focus moves through the event loop.
            QTRY_COMPARE(QApplication::focusWidget(), NamedChild<QDateEdit>(d, "date"));
            QTest::mouseClick(NamedChild<QPushButton>(d, "btnCancel"), Qt::LeftButton);
        });
        // The struct form of InputBayar, where only the fields that matter here are set.
        TPInputFloat::Bayar bayar;
        bayar.caption = QStringLiteral("Pembayaran Tiket");
        bayar.amount1 = 150000;
        bayar.amount3 = 150000;
        bayar.pay = 150000;
        bayar.notBefore = QDate(2026, 12, 2);
        double pay = 0;
        QDateTime paid;
        QString code;
        // The call returns true only on the rows where no message is expected; only then is the
        // chosen date handed back.
        QCOMPARE(InputBayar(bayar, pay, paid, code), message.isEmpty());
        if (message.isEmpty())
            QCOMPARE(paid.date(), date);
    }

    // prepareBayar fills the dialog without showing it. Amounts show thousands dots, two decimals
    // and a trailing space; zero shows as "- " and a negative amount in parentheses. The false
    // flag disables the pay edit. The account edit holds the remembered text, with the code as
    // dataText, and is read-only, so the account changes only through the picker.
    void inputBayarShowsItsAmounts()
    {
        rememberKas();
        TPInputFloat dialog;
        dialog.prepareBayar({QStringLiteral("Pembayaran Tiket"), QStringLiteral("Jumlah (NTC)"),
                             QStringLiteral("Terbayar"), QStringLiteral("Sisa"), QStringLiteral("Akan dibayar"),
                             1500000, 0, -250, 1500000, false});
        QCOMPARE(NamedChild<NumberEdit>(dialog, "amount1")->text(), QStringLiteral("1.500.000,00 "));
        QCOMPARE(NamedChild<NumberEdit>(dialog, "amount2")->text(), QStringLiteral("- "));
        QCOMPARE(NamedChild<NumberEdit>(dialog, "amount3")->text(), QStringLiteral("(250,00) "));
        QVERIFY(NamedChild<NumberEdit>(dialog, "amount1")->isReadOnly());
        QVERIFY(!NamedChild<CalcEdit>(dialog, "pay")->isEnabled());  // not editable
        QCOMPARE(NamedChild<QLabel>(dialog, "payLabel")->text(), QStringLiteral("Akan dibayar"));
        QCOMPARE(NamedChild<QDateEdit>(dialog, "date")->date(), QDate::currentDate());
        QCOMPARE(NamedChild<QDateEdit>(dialog, "date")->displayFormat(), QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(NamedChild<TButtonedEdit>(dialog, "eBayar")->text(), QStringLiteral("1.1.1.01.01 Kas Besar"));
        QCOMPARE(NamedChild<TButtonedEdit>(dialog, "eBayar")->dataText(), QStringLiteral("1110101"));
        QVERIFY(NamedChild<TButtonedEdit>(dialog, "eBayar")->isReadOnly());
        QCOMPARE(NamedChild<TButtonedEdit>(dialog, "eBayar")->maxLength(), 100);
    }

    // The first run starts with nothing remembered. It picks an account and cancels, yet the
    // account is stored in the options all the same. The second run proposes that account, and OK
    // hands back its code.
    void theAccountOfACancelledPaymentIsProposedNextTime()
    {
        ScriptedDialogs dialogs;
        dialogs.queue<TPInputFloat>([](TPInputFloat &d) {
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eBayar")->text(), QString());  // nothing remembered yet
            d.setAccount(QStringLiteral("1120101"), QStringLiteral("1.1.2.01.01 Bank BCA"));
            d.cancelClicked();
        });
        dialogs.queue<TPInputFloat>([](TPInputFloat &d) {
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eBayar")->text(), QStringLiteral("1.1.2.01.01 Bank BCA"));
            d.okClicked();
        });
        double pay = 5000;
        QDateTime date;
        QString code;
        // Empty labels and zero amounts are passed; only the limit and the proposal of 5000 matter
        // here.
        QVERIFY(!InputBayar(QStringLiteral("Pembayaran Tiket"), {}, {}, {}, {}, 0, 0, 5000, pay, date, code, true));
        QCOMPARE(GetOption(BayarKeDataOption(), true), QStringLiteral("1120101"));
        QCOMPARE(GetOption(BayarKeTextOption(), true), QStringLiteral("1.1.2.01.01 Bank BCA"));
        // pay is reset because the cancelled call set it to 0.
        pay = 5000;
        QVERIFY(InputBayar(QStringLiteral("Pembayaran Tiket"), {}, {}, {}, {}, 0, 0, 5000, pay, date, code, true));
        QCOMPARE(code, QStringLiteral("1120101"));
        QCOMPARE(pay, 5000.0);
    }

    // EditBayar hides the first amount and the third label, and puts its label argument on "pay".
    // A cent over the 150000 limit is refused. The box adds a second line after "\r" giving the
    // remaining amount in the same format as the amount edits.
    void editBayarRefusesAboveItsLimit()
    {
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        dialogs.queue<TPInputFloat>([&boxes](TPInputFloat &d) {
            QVERIFY(NamedChild<NumberEdit>(d, "amount1")->isHidden());
            QVERIFY(NamedChild<QLabel>(d, "amountLabel3")->isHidden());
            QCOMPARE(NamedChild<QLabel>(d, "payLabel")->text(), QStringLiteral("Jumlah"));
            typeInto(NamedChild<CalcEdit>(d, "pay"), QStringLiteral("150000,01"));
            d.okClicked();
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.last().kind, BoxKind::Peringatan);
            QCOMPARE(boxes.last().text,
                     QStringLiteral("Pembayaran melebihi sisa piutang.\rSisa Piutang: Rp 150.000,00 "));
            QVERIFY(d.isVisible());
            d.cancelClicked();
        });
        double amount = 100000;
        QDateTime date(QDate(2024, 2, 3), QTime(0, 0));
        QString code = QStringLiteral("1110101");
        // The arguments are: caption, label, the amount (in and out), the limit, the date, the
        // code and the account text.
        QVERIFY(!EditBayar(QStringLiteral("Pembayaran Tiket"), QStringLiteral("Jumlah"), amount, 150000, date, code,
                           QStringLiteral("1.1.1.01.01 Kas Besar")));
        // Cancelled: the variables as they were; the account remembered all the same.
        QCOMPARE(amount, 100000.0);
        QCOMPARE(date, QDateTime(QDate(2024, 2, 3), QTime(0, 0)));
        QCOMPARE(code, QStringLiteral("1110101"));
        QCOMPARE(GetOption(BayarKeDataOption(), true), QStringLiteral("1110101"));
    }

    // With an empty account text, the edit shows the code in dotted form. Entering the edit must
    // keep the account. Typing exactly the limit is accepted, and the new date comes back at
    // midnight with the code unchanged.
    void editBayarKeepsItsAccountAndLimitThroughAnEmptyText()
    {
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        dialogs.queue<TPInputFloat>([](TPInputFloat &d) {
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eBayar")->text(),
                     QStringLiteral("1.1.1.01.01"));  // the dotted code stands for the text
            QCOMPARE(NamedChild<QDateEdit>(d, "date")->date(), QDate(2024, 2, 3));
            NamedChild<TButtonedEdit>(d, "eBayar")->setFocus();  // entering the edit
            QTRY_VERIFY(NamedChild<TButtonedEdit>(d, "eBayar")->hasFocus());
            typeInto(NamedChild<CalcEdit>(d, "pay"), QStringLiteral("150000"));
            NamedChild<QDateEdit>(d, "date")->setDate(QDate(2024, 2, 4));
            d.okClicked();
        });
        double amount = 100000;
        QDateTime date(QDate(2024, 2, 3), QTime(0, 0));
        QString code = QStringLiteral("1110101");
        QVERIFY(EditBayar(QStringLiteral("Pembayaran Tiket"), QStringLiteral("Jumlah"), amount, 150000, date, code,
                          QString()));
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(amount, 150000.0);
        QCOMPARE(date, QDateTime(QDate(2024, 2, 4), QTime(0, 0)));
        QCOMPARE(code, QStringLiteral("1110101"));
    }

    // This test runs on a real test database through the shared connection. Triggering the right
    // button opens the picker at once, so dialogs.last() names the picker right after the trigger.
    // The up-arrow key opens it again, and that second picker is cancelled.
    void pickingTheAccountOnTheDatabase()
    {
        TestDatabase db;
        KV_CREATE_TEST_DATABASE(db);
        SharedConnection shared;
        KV_OPEN_SHARED_CONNECTION(shared, db);
        rememberKas();

        // The scripts run in the order the dialogs open: the payment dialog, then the picker that
        // is accepted, then the picker that is cancelled, hence the count of 3.
        ScriptedDialogs dialogs;
        dialogs.queue<TPInputFloat>([&dialogs](TPInputFloat &d) {
            NamedChild<TButtonedEdit>(d, "eBayar")->rightButton()->trigger();  // opens the account picker, driven below
            QCOMPARE(dialogs.last().name, QStringLiteral("FPilihAKun"));
            QCOMPARE(NamedChild<TButtonedEdit>(d, "eBayar")->text(), QStringLiteral("1.1.2.01.02 Bank Mandiri"));
            QCOMPARE(d.accountCode(), QStringLiteral("1120102"));
            NamedChild<TButtonedEdit>(d, "eBayar")->setFocus();
            QTRY_VERIFY(NamedChild<TButtonedEdit>(d, "eBayar")->hasFocus());
            QTest::keyClick(NamedChild<TButtonedEdit>(d, "eBayar"),
                            Qt::Key_Up);  // the picker again, cancelled: no change
            QCOMPARE(d.accountCode(), QStringLiteral("1120102"));
            d.okClicked();
        });
        dialogs.queue<TFPilihAKun>([](TFPilihAKun &d) {
            QStringList codes;
            // Every listed account must have a code starting with 111 or 112; the failing code is
            // printed.
            for (int row = 0; row < d.accounts()->rowCount(); ++row) {
                const QString code =
                    d.accounts()->valueAt(row, d.accounts()->fieldIndex(QStringLiteral("kode"))).toString();
                QVERIFY2(code.startsWith(QLatin1String("111")) || code.startsWith(QLatin1String("112")),
                         qPrintable(code));
            }
            // locate moves the current row to that code, and OK picks it for the payment dialog.
            QVERIFY(d.accounts()->locate(QStringLiteral("kode"), QStringLiteral("1120102")));
            d.okClicked();
        });
        dialogs.queue<TFPilihAKun>([](TFPilihAKun &d) { d.cancelClicked(); });

        double pay = 75000;
        QDateTime date;
        QString code;
        QVERIFY(InputBayar(QStringLiteral("Pembayaran Tiket"), {}, {}, {}, {}, 0, 0, 75000, pay, date, code, true));
        QCOMPARE(dialogs.count(), 3);
        QCOMPARE(code, QStringLiteral("1120102"));
        // The picked account's text is remembered for next time.
        QCOMPARE(GetOption(BayarKeTextOption(), true), QStringLiteral("1.1.2.01.02 Bank Mandiri"));
    }
};

// QTEST_MAIN gives the test a QApplication, which the dialogs need.
QTEST_MAIN(TestInputFloat)
#include "test_input_float.moc"
