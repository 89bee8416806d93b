// What users type, against the running windows and the database: amounts typed into a
// journal's Debet and Kredit cells are stored exactly as meant or refused where they are
// typed; journal dates outside the books, negative lines and all-zero journals are
// refused naming the field; search boxes find "%" and "_" as they are.
#include "accounting/journal_lines.h"
#include "accounting/u_new_ju.h"
#include "accounting/u_ref_bank.h"
#include "accounting/u_sys_akun.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/records/sql_utils.h"
#include "platform/login/user_control.h"
#include "platform/widgets/number_edit.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/window_test.h"

#include <QDateEdit>
#include <QTableView>
#include <QTest>

#include <memory>

// Each slot opens a real journal, account or bank window on the test database and judges the
// outcome in two places: the message boxes caught by the ScriptedAnswerer made in the slot, and
// the rows in the acc_jurnal tables.
class TestInputChecksLive : public WindowTest
{
    Q_OBJECT

    int journals() { return ValueOn(m_db.connection(), QStringLiteral("select count(*) from acc_jurnal")).toInt(); }

    // Two lines on the cash account, amounts as given.
    static void twoLines(TFNewJurnalUmum &window, double debet, double kredit)
    {
        // Both lines use the same account; the first gets only the debit and the second only the
        // credit, so with 5000 and 5000 the journal balances at 5000 a side, and with 0 and 0 both
        // lines are empty.
        for (int i = 0; i < 2; ++i)
            window.lines()->appendLine(0, QStringLiteral("1110101"), QStringLiteral("1.1.1.01.01"),
                                       QStringLiteral("Kas Besar"), QStringLiteral("D"), i == 0 ? debet : 0,
                                       i == 0 ? 0 : kredit);
    }

    // Types the text into a cell of the grid as the user does: the cell's editor opens,
    // takes the keys and is left with Enter. Returns the editor when it stayed open.
    static NumberEdit *typeIntoCell(TFNewJurnalUmum &window, int row, const QString &field, const QString &text)
    {
        QTableView *view = window.grid()->view();
        // The column is looked up by field name, so the test holds whatever order the grid shows
        // its columns in.
        const QModelIndex cell = view->model()->index(row, window.grid()->columnIndex(field));
        view->setFocus();
        view->setCurrentIndex(cell);
        view->edit(cell);
        auto *editor = qobject_cast<NumberEdit *>(view->indexWidget(cell));
        // When the cell opens no NumberEdit, nothing is typed and null comes back.
        if (!editor)
            return nullptr;
        // Selecting first makes the typed text replace the value already in the cell, such as the
        // 0 written by twoLines.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid commits and closes its editor queued
        // The editor is looked up again once events have run: an accepted value closes it, so null
        // comes back, while a refused value leaves it open and it is returned.
        return qobject_cast<NumberEdit *>(view->indexWidget(cell));
    }

private slots:
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        logIn(
            {.id = 1, .name = QStringLiteral("Budi"), .login = QStringLiteral("budi"), .unit = QStringLiteral("001")});
        // The account and bank names hold both "%" and "_", so the search rows can show whether
        // these characters are matched as themselves.
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("insert into sys_akun (kode, rekening, level, tipe, active) "
                                      "values ('1150103', 'Diskon 10%_Khusus', 5, 'D', 'Y')")));
        QVERIFY(ExecOn(m_db.connection(), QStringLiteral("insert into ref_bank (nama) values ('Bank 50%_Syariah')")));
    }
    // Qt runs init before every data row, so each row starts with no journals and journals() can
    // only read 0 or 1.
    void init() { QVERIFY(ExecOn(m_db.connection(), QStringLiteral("delete from acc_jurnal"))); }

    // ------------------------------------------------------------------ amounts
    void amountTypedIntoAJournalCell_data()
    {
        QTest::addColumn<QString>("typed");
        // A negative expected value marks a row whose text the cell must refuse, as -1.0 does for
        // "12abc34".
        QTest::addColumn<double>("stored");  // < 0: refused
        QTest::newRow("point as decimal sign") << "1250000.25" << 1250000.25;
        QTest::newRow("one decimal") << "12.5" << 12.5;
        // Points and commas are expected to work either way round: "1.500,50" and "1,500.50" both
        // give 1500.5, and "1.500", with a single group of three digits, gives 1500 rather than
        // 1.5.
        QTest::newRow("dot thousands, comma decimals") << "1.500,50" << 1500.5;
        QTest::newRow("comma thousands, point decimals") << "1,500.50" << 1500.5;
        QTest::newRow("thousands only") << "1.500" << 1500.0;
        QTest::newRow("letters") << "12abc34" << -1.0;
        // A group of four digits after the point fits neither thousands nor decimals, so the text
        // is expected to be refused.
        QTest::newRow("group of four") << "1.5000" << -1.0;
        QTest::newRow("twenty-three digits") << "12345678901234567890123" << -1.0;
    }
    void amountTypedIntoAJournalCell()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        ScriptedAnswerer answers;
        TFNewJurnalUmum window;
        window.resize(900, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Both lines start at zero, so the typed amount is the only non-zero value the journal can
        // hold.
        twoLines(window, 0, 0);

        NumberEdit *open = typeIntoCell(window, 0, QStringLiteral("debet"), typed);
        if (stored < 0) {
            // Refused where it was typed: the reason names the text; the editor stays on it.
            QCOMPARE(answers.count(), 1);
            // The refusal must quote the typed text in double quotes, for example "12abc34".
            QVERIFY2(answers.last().text.contains(u'"' + typed + u'"'), qPrintable(answers.last().text));
            QVERIFY(open);
            QCOMPARE(open->text(), typed);
            // Escape drops the edit, and the cell must then still hold the 0 it had before.
            QTest::keyClick(open, Qt::Key_Escape);
            QCOMPARE(window.lines()->valueAt(0, window.lines()->fieldIndex(QStringLiteral("debet"))).toDouble(), 0.0);
            // Once the refused text has been dropped, saving must stop at the all-zero check,
            // which shows that the bad text never reached the line.
            window.save();  // the journal is still all zero
            QCOMPARE(answers.last().text, QStringLiteral("Jumlah jurnal masih nol."));
            QCOMPARE(journals(), 0);
            return;
        }
        QVERIFY(!open);
        QCOMPARE(answers.count(), 0);
        // Typing the same text into line two's Kredit balances the journal, so it saves, and both
        // sums in acc_jurnal_detail equal the stored value, for example 1250000.25 on each side.
        QVERIFY(!typeIntoCell(window, 1, QStringLiteral("kredit"), typed));
        window.save();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, QStringLiteral("Data telah disimpan."));
        QCOMPARE(journals(), 1);
        QCOMPARE(ValueOn(m_db.connection(), QStringLiteral("select sum(debet) from acc_jurnal_detail")).toDouble(),
                 stored);
        QCOMPARE(ValueOn(m_db.connection(), QStringLiteral("select sum(kredit) from acc_jurnal_detail")).toDouble(),
                 stored);
    }

    // ------------------------------------------------------------------ dates and journals
    void journalRefusedOrSaved_data()
    {
        QTest::addColumn<QDate>("tanggal");
        QTest::addColumn<QDate>("tglBukti");
        QTest::addColumn<double>("debet");
        QTest::addColumn<double>("kredit");
        QTest::addColumn<QString>("message");  // empty: saved
        const QDate today = QDate::currentDate();
        // The allowed range runs from 01/01/2000 to one year after today, both written dd/MM/yyyy;
        // the last two rows accept both ends, and the row a day past the end is refused.
        const QString bounds = QStringLiteral(" di luar batas: harus antara 01/01/2000 dan ")
            + today.addYears(1).toString(QStringLiteral("dd/MM/yyyy")) + u'.';
        QTest::newRow("booking date 1900")
            << QDate(1900, 1, 14) << today << 5000.0 << 5000.0 << "Tanggal 14/01/1900" + bounds;
        QTest::newRow("booking date 9999")
            << QDate(9999, 12, 14) << today << 5000.0 << 5000.0 << "Tanggal 14/12/9999" + bounds;
        QTest::newRow("a day past a year ahead")
            << today.addYears(1).addDays(1) << today << 5000.0 << 5000.0
            << "Tanggal " + today.addYears(1).addDays(1).toString(QStringLiteral("dd/MM/yyyy")) + bounds;
        QTest::newRow("voucher date 1900")
            << today << QDate(1900, 1, 14) << 5000.0 << 5000.0 << "Tgl. Kwitansi 14/01/1900" + bounds;
        QTest::newRow("negative on both sides")
            << today << today << -5000.0 << -5000.0 << "Jumlah Debet/Kredit tidak boleh minus: baris 1 (1.1.1.01.01).";
        QTest::newRow("all zero") << today << today << 0.0 << 0.0 << "Jumlah jurnal masih nol.";
        QTest::newRow("first day of the books") << QDate(2000, 1, 1) << QDate(2000, 1, 1) << 5000.0 << 5000.0 << "";
        QTest::newRow("a year ahead") << today.addYears(1) << today << 5000.0 << 5000.0 << "";
    }
    void journalRefusedOrSaved()
    {
        QFETCH(QDate, tanggal);
        QFETCH(QDate, tglBukti);
        QFETCH(double, debet);
        QFETCH(double, kredit);
        QFETCH(QString, message);
        // Every message box the window would show is recorded here, so a count of one means save
        // ended after exactly one message.
        ScriptedAnswerer answers;
        TFNewJurnalUmum window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.tanggalEdit()->setDate(tanggal);
        window.tglBuktiEdit()->setDate(tglBukti);
        twoLines(window, debet, kredit);
        window.save();
        QCOMPARE(answers.count(), 1);
        if (message.isEmpty()) {
            QCOMPARE(answers.last().text, QStringLiteral("Data telah disimpan."));
            QCOMPARE(journals(), 1);
            // The saved journal must carry the booking date that was chosen, which for the range
            // ends shows that both limits are inclusive.
            QCOMPARE(ValueOn(m_db.connection(), QStringLiteral("select tgl_buku from acc_jurnal")).toDate(), tanggal);
            return;
        }
        QCOMPARE(answers.last().text, message);
        QCOMPARE(answers.last().caption, QStringLiteral("Peringatan"));
        QCOMPARE(journals(), 0);
        // The field at fault has the focus.
        QWidget *focused = window.focusWidget();
        // The start of the message tells which widget must have the focus; the negative and
        // all-zero messages name no date, so the focus must sit on the grid.
        if (message.startsWith(QStringLiteral("Tanggal ")))
            QCOMPARE(focused, window.tanggalEdit());
        else if (message.startsWith(QStringLiteral("Tgl. Kwitansi")))
            QCOMPARE(focused, window.tglBuktiEdit());
        else
            QCOMPARE(focused, window.grid()->view());
    }

    // ------------------------------------------------------------------ search
    void searchFindsTheTextAsTyped_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");  // the names listed
        QTest::newRow("accounts: percent") << "akun"
                                           << "%" << QStringList{"Diskon 10%_Khusus"};
        QTest::newRow("accounts: underscore") << "akun"
                                              << "_" << QStringList{"Diskon 10%_Khusus"};
        // "10%_k" is expected to find "Diskon 10%_Khusus" although the k is lower case, so the
        // search must ignore case.
        QTest::newRow("accounts: percent inside") << "akun"
                                                  << "10%_k" << QStringList{"Diskon 10%_Khusus"};
        // "diskon_10" must find nothing: the underscore is matched only as itself and does not
        // stand for the space in "Diskon 10".
        QTest::newRow("accounts: no wildcard") << "akun"
                                               << "diskon_10" << QStringList{};
        QTest::newRow("banks: percent") << "bank"
                                        << "%" << QStringList{"Bank 50%_Syariah"};
        QTest::newRow("banks: underscore") << "bank"
                                           << "_" << QStringList{"Bank 50%_Syariah"};
        QTest::newRow("banks: no wildcard") << "bank"
                                            << "50_" << QStringList{};
    }
    void searchFindsTheTextAsTyped()
    {
        QFETCH(QString, window);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        ScriptedAnswerer answers;
        QStringList names;
        // namesOf reads the given field from each row of the form's result in order and appends it
        // to names.
        auto namesOf = [&names](const DataSet &rows, const char *field) {
            for (int row = 0; row < rows.rowCount(); ++row)
                names << rows.valueAt(row, rows.fieldIndex(QString::fromLatin1(field))).toString();
        };
        if (window == QLatin1String("akun")) {
            TFSysAkun form;
            // keyClicks sends one key at a time, so the list is read again after each character;
            // namesOf collects only the last reading.
            QTest::keyClicks(NamedChild<TButtonedEdit>(form, "ButtonedEdit1"),
                             typed);  // every change of the text re-reads
            namesOf(*form.rows(), "rekening");
        } else {
            TFRefBank form;
            QTest::keyClicks(NamedChild<TButtonedEdit>(form, "eCari"), typed);
            namesOf(*form.rows(), "nama");
        }
        // The names are compared in order, so the search must list exactly the expected names and
        // no others.
        QCOMPARE(names, found);
        // The search must run without showing any message box, whatever characters are typed.
        QCOMPARE(answers.count(), 0);
    }
};

QTEST_MAIN(TestInputChecksLive)
#include "test_input_checks_live.moc"
