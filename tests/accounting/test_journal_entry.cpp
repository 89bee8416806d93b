// The shared journal entry and the general journal: the balance rule, the type filter,
// the order of the checks before saving, a type's template, the counted-failure save
// (nothing stays when one statement fails, and a failed commit is never reported as
// saved), the date saved as the clerk typed it (an impossible one refused), a pasted
// description kept on one line, and a picture of the window.
#include "accounting/journal_entry_window.h"
#include "accounting/journal_lines.h"
#include "accounting/records/journal_writer.h"
#include "accounting/u_new_ju.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_pilih_akun.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "platform/data/db_query.h"
#include "platform/data/error_text.h"
#include "platform/login/user_control.h"
#include "tests/core/db_check.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Amounts of one journal line as fill takes them; both sides may be nonzero on the same line, as
// the "both sides on one line" row of balanceRule shows.
struct Line
{
    double debet;
    double kredit;
};

// Appends one line per entry of amounts, in list order, all on account rek with the same code,
// name and side D whatever the amounts are; an empty list appends nothing.
void fill(JournalLineTable &lines, const QList<Line> &amounts, const QString &rek = QStringLiteral("1110101"))
{
    for (const Line &line : amounts)
        lines.appendLine(0, rek, QStringLiteral("1.1.1.01.01"), QStringLiteral("Kas Besar"), QStringLiteral("D"),
                         line.debet, line.kredit);
}

// A window whose write ends by cutting its own connection off, so that the commit fails.
class CommitLostWindow : public TFNewJurnalUmum
{
public:
    // A connection other than the window's, set by the test to its own; the kill is sent through
    // it, so it must not be the session it ends.
    QSqlDatabase observer;

protected:
    // The normal write runs first, so every statement of the journal has been sent; only then is
    // the program's session killed, so the commit that follows the write finds its connection
    // gone.
    void writeJournal(JournalWriter &writer) override
    {
        TFNewJurnalUmum::writeJournal(writer);
        // connection_id() is asked on RequireKoneksi, so the id is that of the session the window
        // writes on.
        DbQuery id(RequireKoneksi(), QStringLiteral("select connection_id()"));
        id.open();
        // Killing from the observer ends the window's session on the server; the window's own
        // connection object is not told until it next uses it.
        ExecOn(observer, QStringLiteral("kill %1").arg(id.value(0).toLongLong()));
    }
};

}  // namespace

// Slots run in the order they are declared: the pure rules need no database, the database tests
// each start from an empty acc_jurnal, and aFailedCommitIsNotReportedAsSaved must stay last
// because it cuts the program's connection off.
class TestJournalEntry : public WindowTest
{
    Q_OBJECT

    int count(const QString &table) { return ValueOn(m_db.connection(), "select count(*) from " + table).toInt(); }

    // Picks the journal type of that code in the type picker.
    static void pickType(ScriptedDialogs &dialogs, const QString &ref, QStringList *offered = nullptr)
    {
        // Queues an answer for the next type picker the window opens; when offered is given, every
        // ref the picker lists is collected, in its row order, before the type is looked for.
        dialogs.queue<TFSelectKodeName>([ref, offered](TFSelectKodeName &picker) {
            DataSet &rows = *picker.rows();
            if (offered)
                for (int row = 0; row < rows.rowCount(); ++row)
                    *offered << rows.valueAt(row, rows.fieldIndex(QStringLiteral("ref"))).toString();
            // A failing QVERIFY returns from the lambda only, so okClicked is not reached and the
            // picker stays unanswered, which the caller's allDone check can see.
            QVERIFY(rows.locate(QStringLiteral("ref"), ref));
            // Accepts the row that locate made current.
            picker.okClicked();
        });
    }

private slots:
    // ------------------------------------------------------------------ pure rules
    void balanceRule_data()
    {
        QTest::addColumn<QList<double>>("debits");
        QTest::addColumn<QList<double>>("credits");
        QTest::addColumn<bool>("balanced");
        // 0.1 + 0.2 is not exactly 0.3 in binary floating point, yet the journal must balance.
        QTest::newRow("0.1 + 0.2 against 0.3") << QList<double>{0.1, 0.2, 0} << QList<double>{0, 0, 0.3} << true;
        // A difference of exactly 0.0001 already counts as unbalanced.
        QTest::newRow("100 against 99.9999") << QList<double>{100, 0} << QList<double>{0, 99.9999} << false;
        // 100.00004 against 100 differs by less than 0.0001 and counts as balanced.
        QTest::newRow("below the fourth decimal") << QList<double>{100.00004, 0} << QList<double>{0, 100} << true;
        QTest::newRow("all zero") << QList<double>{0, 0} << QList<double>{0, 0} << true;
        QTest::newRow("both sides on one line") << QList<double>{50, 25} << QList<double>{50, 25} << true;
        // Debits -10 + 30 = 20 against a credit of 20: negative amounts are summed as they stand.
        QTest::newRow("negative amounts") << QList<double>{-10, 30} << QList<double>{20, 0} << true;
        // 1,234,567.89 against 1,234,567.88: a difference of one cent on a large amount is still
        // caught.
        QTest::newRow("one cent off") << QList<double>{1234567.89} << QList<double>{1234567.88} << false;
    }
    // Pairs debits[i] with credits[i] into one line each, then checks both the verdict and that
    // the totals handed back equal the plain sums to within 0.0001.
    void balanceRule()
    {
        QFETCH(QList<double>, debits);
        QFETCH(QList<double>, credits);
        QFETCH(bool, balanced);
        JournalLineTable lines;
        QList<Line> amounts;
        for (int i = 0; i < debits.size(); ++i)
            amounts.append({debits.at(i), credits.at(i)});
        fill(lines, amounts);
        // Seeded with -1 so that totals left unset would fail the comparisons below; no data row
        // sums to -1.
        double debet = -1;
        double kredit = -1;
        QCOMPARE(CheckJurnalBalance(lines, debet, kredit), balanced);
        double sumDebet = 0;
        double sumKredit = 0;
        for (int i = 0; i < debits.size(); ++i) {
            sumDebet += debits.at(i);
            sumKredit += credits.at(i);
        }
        QVERIFY(qAbs(debet - sumDebet) < 0.0001);
        QVERIFY(qAbs(kredit - sumKredit) < 0.0001);
    }

    // An empty table balances, and the totals passed in stay untouched: 7 and 8 come back as they
    // went in.
    void balanceOfAnEmptyTableLeavesTheTotals()
    {
        JournalLineTable lines;
        double debet = 7;
        double kredit = 8;
        QVERIFY(CheckJurnalBalance(lines, debet, kredit));
        QCOMPARE(debet, 7.0);
        QCOMPARE(kredit, 8.0);
    }

    // Starts from 0.1 and 0.2 debit against 0.3 credit, which balances; deleting the 0.2 line
    // leaves 0.1 against 0.3.
    void balanceFollowsEditsAndDeletes()
    {
        JournalLineTable lines;
        fill(lines, {{0.1, 0}, {0.2, 0}, {0, 0.3}});
        QVERIFY(lines.totals().balanced());
        // deleteRow removes the current row, so row 1, the 0.2 debit, is made current first.
        lines.setCurrentRow(1);
        lines.deleteRow();
        QVERIFY(!lines.totals().balanced());
        // After the delete, row 1 is the former credit line; swapped, the debits are 0.1 + 0.3 =
        // 0.4, held in ten-thousandths as 4000, with no credit left.
        lines.swapSides(1);  // the credit of 0.3 becomes a debit
        QCOMPARE(lines.totals().debetFixed, qint64(4000));
        QCOMPARE(lines.totals().kreditFixed, qint64(0));
        QCOMPARE(lines.valueAt(1, lines.fieldIndex(QStringLiteral("posx"))).toString(), QStringLiteral("D"));
    }

    // The failure text ends with the number of statements that failed.
    void failureText()
    {
        QCOMPARE(CountedSave::countText(3), QStringLiteral("Maaf. Data gagal disimpan. Jumlah error: 3"));
    }

    // ------------------------------------------------------------------ on the database
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        // Longer than the 30 characters of acc_jurnal.user: cut when written.
        logIn({.id = 1,
               .name = QStringLiteral("Budi Santoso Wiryo Atmodjo Kusumo Negoro"),
               .login = QStringLiteral("budi"),
               .unit = QStringLiteral("001")});
    }
    // Every database test starts with no journal headers.
    void init() { QVERIFY(ExecOn(m_db.connection(), QStringLiteral("delete from acc_jurnal"))); }

    // The type picker's filter, run on the journal types of the database: the types it
    // offers, against those whose code starts with KR.
    void typeFilter_data()
    {
        QTest::addColumn<QString>("filter");
        // "KR" and "not KR" are compared against lists built from the database, so the test does
        // not hang on which types exist.
        QTest::addColumn<QString>("offered");  // "KR": the KR types; "not KR": all others; "all"; "none"
        QTest::newRow("code") << "KR"
                              << "KR";
        // Blanks around the code stay part of the pattern, so no type matches.
        QTest::newRow("blanks kept in the pattern") << " KR "
                                                    << "none";
        QTest::newRow("not") << "-KR"
                             << "not KR";
        // Leading blanks before the minus sign do not stop the negation.
        QTest::newRow("not, with blanks") << " -KR"
                                          << "not KR";
        QTest::newRow("all") << "*"
                             << "all";
        // Blanks around the star still give every type.
        QTest::newRow("all, with blanks") << " * "
                                          << "all";
    }
    // Builds the expected lists straight from ref_jenis_jurnal in ref order; the picker's query
    // must return the same refs in the same order.
    void typeFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, offered);
        QStringList all;
        QStringList kr;
        QSqlQuery types(m_db.connection());
        QVERIFY(types.exec(QStringLiteral("select ref from ref_jenis_jurnal order by ref")));
        while (types.next()) {
            all << types.value(0).toString();
            if (all.last().startsWith(QLatin1String("KR")))
                kr << all.last();
        }
        // Without at least one KR type and one other, the "KR" and "not KR" rows could not tell a
        // working filter from none.
        QVERIFY(!kr.isEmpty() && kr.size() < all.size());
        QStringList notKr = all;
        for (const QString &ref : kr)
            notKr.removeOne(ref);
        const QStringList expected = offered == QLatin1String("KR") ? kr
            : offered == QLatin1String("not KR")                    ? notKr
            : offered == QLatin1String("all")                       ? all
                                                                    : QStringList();

        // The picker's query comes as text with its bound values, which bindTo attaches before it
        // runs on the shared connection.
        const SqlCondition picker = JenisJurnalPickerQuery(filter);
        DbQuery query(m_shared.connection(), picker.text);
        picker.bindTo(query);
        query.open();
        QStringList found;
        for (; !query.eof(); query.next())
            found << query.value(QStringLiteral("ref")).toString();
        QCOMPARE(found, expected);
    }

    // A new window: its title, a voucher number of the JU0 series, the logged-in user, "-" as
    // description, type JU0, and no balance warning while there are no lines.
    void opensWithANumberOfTheSeries()
    {
        TFNewJurnalUmum window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Jurnal Umum"));
        QVERIFY2(window.buktiEdit()->text().contains(QStringLiteral("JU0")), qPrintable(window.buktiEdit()->text()));
        QCOMPARE(window.userEdit()->text(), CurrentUser().userName);
        QCOMPARE(window.keteranganEdit()->text(), QStringLiteral("-"));
        QCOMPARE(window.jenisJurnal(), QStringLiteral("JU0"));
        QVERIFY(window.balanceLabel()->isHidden());
        QCOMPARE(window.action(QStringLiteral("acDK"))->text(), QStringLiteral("Debet \u00AB  \u00BB Kredit"));
        const QString first = window.buktiEdit()->text();
        // New takes a fresh number even though nothing was saved under the first one.
        window.newEntry();
        QVERIFY(window.buktiEdit()->text() != first);  // every New takes a number
    }

    // The rows fix the order of the checks: voucher before balance, balance before the check for
    // lines.
    void checksInOrder_data()
    {
        QTest::addColumn<bool>("blankVoucher");
        QTest::addColumn<QList<double>>("debits");  // one line per amount, credited 0
        QTest::addColumn<QString>("message");
        QTest::newRow("voucher first") << true << QList<double>{5} << "No. Bukti/Kwitansi masih kosong.";
        // A voucher of blanks counts as empty, and it is refused before the missing lines.
        QTest::newRow("voucher of blanks") << true << QList<double>{} << "No. Bukti/Kwitansi masih kosong.";
        QTest::newRow("unbalanced") << false << QList<double>{5} << "Jumlah Debet/Kredit beleum balance.";
        // With no lines the totals are zero and balance, so only the third check speaks.
        QTest::newRow("no lines after the balance") << false << QList<double>{} << "Rekening Jurnal masih kosong.";
    }
    // Each debit becomes its own line credited 0; a save that stops at any check shows exactly one
    // box and writes no header.
    void checksInOrder()
    {
        QFETCH(bool, blankVoucher);
        QFETCH(QList<double>, debits);
        QFETCH(QString, message);
        ScriptedAnswerer answers;
        TFNewJurnalUmum window;
        if (blankVoucher)
            window.buktiEdit()->setText(QStringLiteral("   "));
        for (double debit : debits)
            fill(*window.lines(), {{debit, 0}});
        window.save();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, message);
        QCOMPARE(count(QStringLiteral("acc_jurnal")), 0);
        // isVisibleTo is used because the window is never shown; the warning appears whenever
        // there are lines, all of which are unbalanced here.
        QCOMPARE(window.balanceLabel()->isVisibleTo(&window), !debits.isEmpty());
    }

    // Picking a type replaces the typed line and description with that type's template, without
    // asking first.
    void typeTemplateReplacesTheLines()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFNewJurnalUmum window;
        fill(*window.lines(), {{10, 0}});
        window.keteranganEdit()->setText(QStringLiteral("typed by the user"));

        QStringList offered;
        pickType(dialogs, QStringLiteral("KBG"), &offered);
        window.pickJournalType();
        QVERIFY(dialogs.allDone());
        // The picker opens without a filter, so it lists every journal type.
        QCOMPARE(offered.size(), count(QStringLiteral("ref_jenis_jurnal")));  // every type

        QCOMPARE(window.jenisJurnal(), QStringLiteral("KBG"));
        QVERIFY(window.idJenisJurnal() > 0);
        QCOMPARE(window.jurnalEdit()->text(), QStringLiteral("KBG : Pembayaran Gaji dan Tunjangan"));
        QCOMPARE(window.keteranganEdit()->text(), QStringLiteral("Pembayaran gaji dan tunjangan karyawan."));
        const JournalLineTable &lines = *window.lines();
        QCOMPARE(lines.rowCount(), 3);
        QStringList rek, posx;
        for (int row = 0; row < lines.rowCount(); ++row) {
            rek << lines.valueAt(row, lines.fieldIndex(QStringLiteral("rek"))).toString();
            posx << lines.valueAt(row, lines.fieldIndex(QStringLiteral("posx"))).toString();
            // Template lines come with no amounts and carry the id of the picked type.
            QCOMPARE(lines.valueAt(row, lines.fieldIndex(QStringLiteral("debet"))).toDouble(), 0.0);
            QCOMPARE(lines.valueAt(row, lines.fieldIndex(QStringLiteral("kdjur"))).toInt(), window.idJenisJurnal());
        }
        QCOMPARE(rek, (QStringList{"6110101", "6110102", "1110101"}));
        QCOMPARE(posx, (QStringList{"D", "D", "K"}));
        QCOMPARE(answers.count(), 0);  // the lines were dropped without a question

        // A cancelled picker changes nothing; a type without template lines empties them.
        dialogs.queue<TFSelectKodeName>([](TFSelectKodeName &picker) { picker.cancelClicked(); });
        // A cancelled picker leaves both the type and the template lines as they were.
        window.pickJournalType();
        QCOMPARE(window.jenisJurnal(), QStringLiteral("KBG"));
        QCOMPARE(lines.rowCount(), 3);
        // CR1 brings no template lines here, so picking it leaves the table empty.
        pickType(dialogs, QStringLiteral("CR1"));
        window.pickJournalType();
        QCOMPARE(lines.rowCount(), 0);
    }

    // Saves a header with a line picked from the chart and a typed balancing line, then reads both
    // back from the database.
    void savesHeaderAndLines()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFNewJurnalUmum window;
        window.tanggalEdit()->setDate(QDate(2026, 3, 5));
        window.tglBuktiEdit()->setDate(QDate(2026, 3, 4));
        window.keteranganEdit()->setText(QStringLiteral("Setoran kas"));
        // A line picked from the chart, with a text that holds quotes and placeholders.
        dialogs.queue<TFPilihAKun>([](TFPilihAKun &picker) {
            QVERIFY(picker.accounts()->locate(QStringLiteral("kode"), QStringLiteral("1120101")));
            picker.okClicked();
        });
        window.addLine();
        QCOMPARE(window.lines()->rowCount(), 1);
        window.lines()->edit();
        // A quote, a backslash and colon-prefixed words must come back unchanged, so they are read
        // neither as SQL nor as bind names.
        window.lines()->setValue(QStringLiteral("uraian"), QStringLiteral("Bank's \\ :d_ :k_ text"));
        window.lines()->setValue(QStringLiteral("debet"), 1500.25);
        window.lines()->post();
        // One debit of 1500.25 with no credit shows the warning; the matching credit line hides it
        // again.
        QVERIFY(window.balanceLabel()->isVisibleTo(&window));
        fill(*window.lines(), {{0, 1500.25}});
        QVERIFY(!window.balanceLabel()->isVisibleTo(&window));
        const QString number = window.buktiEdit()->text();

        window.save();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, QStringLiteral("Data telah disimpan."));

        // init emptied acc_jurnal, so the only header is the one just saved.
        const QVariantMap header = RowOn(m_db.connection(), QStringLiteral("select * from acc_jurnal"));
        QCOMPARE(header.value("jenis").toString(), QStringLiteral("JU0"));
        QCOMPARE(header.value("bukti").toString(), number);
        QCOMPARE(header.value("tgl_buku").toDate(), QDate(2026, 3, 5));
        QCOMPARE(header.value("tgl_bukti").toDate(), QDate(2026, 3, 4));
        // No source table or row: the journal was typed by hand.
        QCOMPARE(header.value("det_table").toString(), QString());
        QCOMPARE(header.value("det_id").toInt(), 0);
        QCOMPARE(header.value("unit").toString(), QStringLiteral("001"));
        // The user name is longer than the column's 30 characters and is stored cut to fit.
        QCOMPARE(header.value("user").toString(), CurrentUser().userName.left(30));
        QCOMPARE(header.value("keterangan").toString(), QStringLiteral("Setoran kas"));
        const QString id = header.value("id").toString();
        QCOMPARE(count("acc_jurnal_detail where kode_jurnal = " + id), 2);
        // Ordered by id, the first line is the one picked from the chart.
        const QVariantMap first =
            RowOn(m_db.connection(), "select * from acc_jurnal_detail where kode_jurnal = " + id + " order by id");
        QCOMPARE(first.value("rekening").toString(), QStringLiteral("1120101"));
        QCOMPARE(first.value("uraian").toString(), QStringLiteral("Bank's \\ :d_ :k_ text"));
        QCOMPARE(first.value("debet").toDouble(), 1500.25);
        QCOMPARE(first.value("kredit").toDouble(), 0.0);
        QCOMPARE(first.value("detail").toInt(), 0);

        // Ready for the next journal: new number, no lines, no type; dates and text kept.
        QVERIFY(window.buktiEdit()->text() != number);
        QCOMPARE(window.lines()->rowCount(), 0);
        QCOMPARE(window.jenisJurnal(), QStringLiteral("JU0"));
        QCOMPARE(window.tanggalEdit()->date(), QDate(2026, 3, 5));
        QCOMPARE(window.keteranganEdit()->text(), QStringLiteral("Setoran kas"));
    }

    // The journal is saved on the date typed in "Tanggal", however the clerk comes to the
    // field and types it; an impossible date is refused with the field keeping it, and
    // nothing is saved on another date.
    void typedDateIsSavedAsTyped_data()
    {
        // "alt" moves to the field through the label's mnemonic from the description field.
        QTest::addColumn<QString>("how");   // click or the label's Alt+T
        QTest::addColumn<QString>("keys");  // typed after Ctrl+A (a click) or as it comes
        QTest::addColumn<QDate>("saved");   // invalid: refused
        QTest::newRow("click, Ctrl+A, 28/02/2026") << "click"
                                                   << "28/02/2026" << QDate(2026, 2, 28);
        QTest::newRow("Alt+T, 28/02/2026") << "alt"
                                           << "28/02/2026" << QDate(2026, 2, 28);
        // Digits without separators are read as the same date.
        QTest::newRow("click, Ctrl+A, 28022026") << "click"
                                                 << "28022026" << QDate(2026, 2, 28);
        // 31 February does not exist.
        QTest::newRow("Alt+T, 31/02/2026") << "alt"
                                           << "31/02/2026" << QDate();
        // 2027 is no leap year, so 29 February is impossible.
        QTest::newRow("click, Ctrl+A, 29/02/2027") << "click"
                                                   << "29/02/2027" << QDate();
    }
    // The window is shown and active so that real clicks and keys reach it; the field starts at 15
    // February, so a saved 28 February can only come from the typing.
    void typedDateIsSavedAsTyped()
    {
        QFETCH(QString, how);
        QFETCH(QString, keys);
        QFETCH(QDate, saved);
        ScriptedAnswerer answers;
        TFNewJurnalUmum window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QDateEdit *tanggal = window.tanggalEdit();
        tanggal->setDate(QDate(2026, 2, 15));
        // The date edit's inner text field, clicked at its centre to give the field focus.
        auto *text = tanggal->findChild<QLineEdit *>();
        if (how == QLatin1String("click")) {
            QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() / 2, text->height() / 2));
            QVERIFY(tanggal->hasFocus());
            // Ctrl+A selects all the text, so the keys replace it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        } else {
            window.keteranganEdit()->setFocus();
            // Alt+T from the description puts focus on Tanggal; the keys then go wherever the
            // cursor lands there.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
            QVERIFY(tanggal->hasFocus());
        }
        QTest::keyClicks(QApplication::focusWidget(), keys);
        // Leaving with Tab is when the typed text is checked.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Balanced lines, so only the date can decide whether the save goes through.
        fill(*window.lines(), {{2500, 0}, {0, 2500}});
        window.save();
        // A valid date: focus has left, the field shows it as dd/MM/yyyy, and it is the date
        // stored.
        if (saved.isValid()) {
            QVERIFY(!tanggal->hasFocus());
            QCOMPARE(text->text(), saved.toString(QStringLiteral("dd/MM/yyyy")));
            QCOMPARE(answers.count(), 1);
            QCOMPARE(answers.last().text, QStringLiteral("Data telah disimpan."));
            QCOMPARE(
                RowOn(m_db.connection(), QStringLiteral("select tgl_buku from acc_jurnal")).value("tgl_buku").toDate(),
                saved);
        } else {
            // Tab was refused, and so is the save: the field shows what was typed.
            QCOMPARE(answers.count(), 2);
            // The first warning came from Tab, the second, with the same text, from the save.
            QCOMPARE(answers.boxes().at(0).kind, BoxKind::Peringatan);
            QVERIFY2(answers.boxes().at(0).text.startsWith(
                         QStringLiteral("Tanggal %1 tidak ada di kalender.").arg(keys)),
                     qPrintable(answers.boxes().at(0).text));
            QCOMPARE(answers.boxes().at(1).text, answers.boxes().at(0).text);
            // The field keeps the impossible text as typed, with focus still on it.
            QCOMPARE(text->text(), keys);
            QVERIFY(tanggal->hasFocus());
            QCOMPARE(count(QStringLiteral("acc_jurnal")), 0);
        }
    }

    // Keterangan pasted with line breaks is saved on one line, each break a blank.
    void pastedKeteranganIsOneLine()
    {
        // The text is pasted for real, through the clipboard, into the focused description.
        ScriptedAnswerer answers;
        TFNewJurnalUmum window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.keteranganEdit()->setFocus();
        // Holds both a CR LF break and a lone LF; each comes out as one blank.
        QApplication::clipboard()->setText(QStringLiteral("Setoran kas\r\nbulan Maret\nCabang"));
        // Ctrl+A first, so the paste replaces the default "-".
        QTest::keyClick(window.keteranganEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.keteranganEdit(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(window.keteranganEdit()->text(), QStringLiteral("Setoran kas bulan Maret Cabang"));
        fill(*window.lines(), {{100, 0}, {0, 100}});
        window.save();
        QCOMPARE(answers.last().text, QStringLiteral("Data telah disimpan."));
        QCOMPARE(RowOn(m_db.connection(), QStringLiteral("select keterangan from acc_jurnal")).value("keterangan"),
                 QVariant(QStringLiteral("Setoran kas bulan Maret Cabang")));
    }

    // Fills the first two template lines of KR1, debit and credit alike, and checks that the saved
    // header takes the type's code.
    void aTypeGivesTheKind()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFNewJurnalUmum window;
        pickType(dialogs, QStringLiteral("KR1"));
        window.pickJournalType();
        window.lines()->first();
        window.lines()->edit();
        window.lines()->setValue(QStringLiteral("debet"), 250000.0);
        window.lines()->post();
        window.lines()->next();
        window.lines()->edit();
        window.lines()->setValue(QStringLiteral("kredit"), 250000.0);
        window.lines()->post();
        window.save();
        QCOMPARE(answers.last().text, QStringLiteral("Data telah disimpan."));
        QCOMPARE(ValueOn(m_db.connection(), QStringLiteral("select jenis from acc_jurnal")).toString(),
                 QStringLiteral("KR1"));
    }

    // Two credit lines on an account missing from the chart are refused one by one, so the count
    // is 2, and neither table keeps anything.
    void aRefusedLineRollsEverythingBack()
    {
        ScriptedAnswerer answers;
        TFNewJurnalUmum window;
        fill(*window.lines(), {{100, 0}});
        fill(*window.lines(), {{0, 60}, {0, 40}}, QStringLiteral("9999999"));  // no such account
        // A current row set before saving, to see that a failed save keeps it.
        window.lines()->setCurrentRow(1);
        const QString number = window.buktiEdit()->text();

        window.save();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        // The text before the first CR is the count line.
        QCOMPARE(answers.last().text.section(u'\r', 0, 0),
                 QStringLiteral("Maaf. Data gagal disimpan. Jumlah error: 2"));
        QCOMPARE(count(QStringLiteral("acc_jurnal")), 0);
        QCOMPARE(count(QStringLiteral("acc_jurnal_detail")), 0);
        // The window keeps everything, the number and the current line too.
        QCOMPARE(window.buktiEdit()->text(), number);
        QCOMPARE(window.lines()->rowCount(), 3);
        QCOMPARE(window.lines()->currentRow(), 1);
    }

    // A trigger refuses the header; no line is written for it.
    void aRefusedHeaderWritesNoLine()
    {
        ScriptedAnswerer answers;
        TFNewJurnalUmum window;
        fill(*window.lines(), {{100, 0}, {0, 100}});
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("create trigger refuse_jurnal before insert on acc_jurnal "
                                      "for each row signal sqlstate '45000' set message_text = 'no'")));
        window.save();
        // Dropped right after the save so that later tests can insert headers.
        QVERIFY(ExecOn(m_db.connection(), QStringLiteral("drop trigger refuse_jurnal")));
        // The database's refusal is shown as it stands, under the count.
        QCOMPARE(answers.last().text, QStringLiteral("Maaf. Data gagal disimpan. Jumlah error: 1\rno"));
        QCOMPARE(count(QStringLiteral("acc_jurnal_detail")), 0);
    }

    // A window with the KBG template and one debit of 12,500,000, grabbed at 820 by 520 and saved
    // as jurnal_umum.png in the current directory.
    void screenshot()
    {
        ScriptedDialogs dialogs;
        TFNewJurnalUmum window;
        pickType(dialogs, QStringLiteral("KBG"));
        window.pickJournalType();
        window.lines()->first();
        window.lines()->edit();
        window.lines()->setValue(QStringLiteral("debet"), 12500000.0);
        window.lines()->post();
        window.resize(820, 520);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString path = QDir::current().filePath(QStringLiteral("jurnal_umum.png"));
        QVERIFY(window.grab().save(path));
        qInfo("screenshot: %s", qPrintable(path));
    }

    // Last: it cuts the program's connection off.
    void aFailedCommitIsNotReportedAsSaved()
    {
        // The session is killed inside the write, just before the commit.
        ScriptedAnswerer answers;
        CommitLostWindow window;
        // The test's own connection survives the kill; count reads through it too.
        window.observer = m_db.connection();
        // The connection opens again once the save is over: the journal is looked for
        // there, and it was not written.
        RequireKoneksi().setReopenSource([this] { return std::optional(SharedConnection::settingsFor(m_db)); });
        // Balanced lines, so the save gets as far as the write and the commit.
        fill(*window.lines(), {{100, 0}, {0, 100}});
        window.save();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text.section(u'\r', 0, 0),
                 QStringLiteral("Maaf. Data gagal disimpan. Jumlah error: 1"));
        // The user is told that the connection was lost, so that he tries again.
        QVERIFY2(answers.last().text.contains(ErrorTexts::connectionLost()), qPrintable(answers.last().text));
        // The lines stay in the window so that the user can save again.
        QCOMPARE(count(QStringLiteral("acc_jurnal")), 0);
        QCOMPARE(window.lines()->rowCount(), 2);
    }
};

// Runs every private slot of TestJournalEntry in declaration order as one test program.
QTEST_MAIN(TestJournalEntry)
#include "test_journal_entry.moc"
