// Correcting a journal: header and lines are saved together, only balanced and only
// what the journal entries accept (date in the books, no negative line, not zero); a
// refused statement leaves the database as it was and the changes in the window; Cancel
// and "Tidak" behave as the user expects; the caller learns whether a save happened; a
// journal that another workstation corrected or deleted meanwhile is not written over.
#include "accounting/u_detail_jurnal.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_pilih_akun.h"
#include "core/messages.h"
#include "platform/data/data_set.h"
#include "platform/data/row_as_read.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// Drives the journal detail window against the test database: init writes one journal and keeps
// its id in m_journal, and each slot opens a TFDetailJurnal on that id, edits it, and checks the
// window's state, the boxes the scripted answerer recorded, and the rows and balances the database
// holds afterwards.
class TestDetailJurnal : public WindowTest
{
    Q_OBJECT
    qint64 m_journal = 0;

    // Statements run on the test's own connection, so a change made here while a window is open
    // stands for the change of another workstation.
    bool exec(const QString &sql) { return ExecOn(m_db.connection(), sql); }
    QVariant value(const QString &sql) { return ValueOn(m_db.connection(), sql); }
    // The journal id as text, for joining into the SQL strings below.
    QString id() const { return QString::number(m_journal); }
    // The balance of an account over March 2026 in unit 001, as the ledger reads it.
    double saldo(const QString &account)
    {
        // Debits count up and credits down. After init the cash account reads 100000 and the bank
        // account -100000.
        return value("select get_saldo('" + account + "', '001', '2026-03-01', '2026-03-31')").toDouble();
    }
    // Returns the first row whose rekening equals the account, found by a scan over every row of
    // the grid's data set.
    int lineRow(DataSet &lines, const QString &account)
    {
        for (int row = 0; row < lines.rowCount(); ++row)
            if (lines.valueAt(row, lines.fieldIndex(QStringLiteral("rekening"))).toString() == account)
                return row;
        // No line holds the account; callers here only ask for accounts the journal has.
        return -1;
    }
    // Moves to the account's line, then edits, sets and posts the one field ("debet" or "kredit").
    // The value becomes a posted change in the window's data set, which save() then reads.
    void setAmount(TFDetailJurnal &window, const QString &account, const char *field, double amount)
    {
        DataSet &lines = *window.lines();
        lines.setCurrentRow(lineRow(lines, account));
        lines.edit();
        lines.setValue(QString::fromLatin1(field), amount);
        lines.post();
    }

private slots:
    void initTestCase() { KV_OPEN_WINDOW_TEST(); }
    // Every test starts from one journal: cash 100,000 debit against bank 100,000 credit.
    void init()
    {
        // Empties the journals so that the table holds only the one journal inserted next.
        QVERIFY(exec(QStringLiteral("delete from acc_jurnal")));
        QVERIFY(exec(QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, bukti, jenis, `user`, unit, "
                                    "keterangan) values ('2026-03-10', '2026-03-09', 'B-1', 'JU0', 'budi', '001', "
                                    "'Tarik tunai')")));
        // With the table just emptied, max(id) is the id of the row inserted above.
        m_journal = value(QStringLiteral("select max(id) from acc_jurnal")).toLongLong();
        // Two lines that balance: 100000 debit on 1110101 against 100000 credit on 1120101.
        QVERIFY(exec("insert into acc_jurnal_detail (kode_jurnal, rekening, uraian, debet, kredit) values (" + id()
                     + ", '1110101', 'Kas', 100000, 0), (" + id() + ", '1120101', 'Bank', 0, 100000)"));
    }

    // The window opens read-only. toggleEdit switches it into editing and back. A journal that
    // does not exist cannot be edited.
    void showsTheJournalReadOnly()
    {
        TFDetailJurnal window(m_journal);
        QCOMPARE(window.windowTitle(), QStringLiteral("Detail Jurnal"));
        QVERIFY(!window.isEditing());
        QCOMPARE(NamedChild<QDateEdit>(window, "dtTglBuku")->date(), QDate(2026, 3, 10));
        QCOMPARE(NamedChild<QLineEdit>(window, "eBukti")->text(), QStringLiteral("B-1"));
        // The journal reference joins the journal's jenis and its id with a dot, for example
        // "JU0." followed by the id.
        QCOMPARE(NamedChild<QLineEdit>(window, "eRefJurnal")->text(), "JU0." + id());
        // A journal with no source row shows "N/A".
        QCOMPARE(NamedChild<QLineEdit>(window, "eRefTable")->text(), QStringLiteral("N/A"));
        QCOMPARE(window.lines()->rowCount(), 2);
        // The grid's rek column shows the account in dotted form, 1110101 as 1.1.1.01.01.
        QVERIFY(window.lines()->value(QStringLiteral("rek")).toString().contains(QStringLiteral("1.1.1.01.01")));
        QVERIFY(NamedChild<QLineEdit>(window, "eKeterangan")->isReadOnly());
        QVERIFY(!NamedChild<TDBGridEh>(window, "gep")->isEditable());
        QVERIFY(!NamedChild<QAction>(window, "acSave")->isEnabled());
        QCOMPARE(NamedChild<QPushButton>(window, "btEdit")->text(), QStringLiteral("Edit | F2"));
        // In edit mode the button caption turns to Cancel and the grid becomes editable, while the
        // journal reference stays read-only.
        window.toggleEdit();
        QCOMPARE(NamedChild<QPushButton>(window, "btEdit")->text(), QStringLiteral("Cancel | Shift+Esc"));
        QVERIFY(NamedChild<TDBGridEh>(window, "gep")->isEditable());
        QVERIFY(NamedChild<QLineEdit>(window, "eRefJurnal")->isReadOnly());

        // A journal of a source row names it.
        QVERIFY(exec("update acc_jurnal set det_table = 'trans_issued', det_id = 42 where id = " + id()));
        // refresh() reads the header again, so the det_table and det_id written above show as
        // "trans_issued.42".
        window.refresh();
        QCOMPARE(NamedChild<QLineEdit>(window, "eRefTable")->text(), QStringLiteral("trans_issued.42"));
        // A journal that is gone cannot be edited.
        TFDetailJurnal missing(m_journal + 1000);
        QVERIFY(!missing.hasJournal());
        QVERIFY(!NamedChild<QAction>(missing, "acEdit")->isEnabled());
    }

    // Raising both sides to 125000 keeps the journal balanced, so the save passes its checks and
    // asks for confirmation.
    void aBalancedCorrectionIsSaved()
    {
        ScriptedAnswerer answers;
        TFDetailJurnal window(m_journal);
        window.toggleEdit();
        NamedChild<QLineEdit>(window, "eKeterangan")->setText(QStringLiteral("Tarik tunai, dikoreksi"));
        setAmount(window, QStringLiteral("1110101"), "debet", 125000);
        setAmount(window, QStringLiteral("1120101"), "kredit", 125000);
        // The answer is queued before save() because save asks for confirmation while it runs.
        answers.queueYa();  // the journal confirmation
        window.save();
        // Two boxes in order: the confirmation, then the message that the update was done.
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.boxes().at(0).text, KonfirmasiJurnalText());
        QCOMPARE(answers.last().text, QStringLiteral("Data jurnal diupdate."));
        QVERIFY(window.savedOnce());
        QVERIFY(!window.isEditing());
        QCOMPARE(value("select keterangan from acc_jurnal where id = " + id()).toString(),
                 QStringLiteral("Tarik tunai, dikoreksi"));
        // The ledger now reads cash +125000 and bank -125000.
        QCOMPARE(saldo(QStringLiteral("1110101")), 125000.0);
        QCOMPARE(saldo(QStringLiteral("1120101")), -125000.0);
    }

    // The other workstation corrects a line's text while this one corrects the amounts:
    // refused with the message, nothing of it written, the other's text stands. Read
    // again, a new booking date together with new amounts is saved (the database moves
    // the lines' own date with the header's).
    void journalChangedMeanwhileIsNotWrittenOver()
    {
        ScriptedAnswerer answers;
        TFDetailJurnal window(m_journal);
        window.toggleEdit();
        // The window has already read the journal, so after this update its copy of the bank line
        // is out of date.
        QVERIFY(exec("update acc_jurnal_detail set uraian = 'Bank BCA' where rekening = '1120101' and kode_jurnal = "
                     + id()));
        NamedChild<QLineEdit>(window, "eKeterangan")->setText(QStringLiteral("Tarik tunai, dikoreksi"));
        setAmount(window, QStringLiteral("1110101"), "debet", 125000);
        setAmount(window, QStringLiteral("1120101"), "kredit", 125000);
        answers.queueYa();
        window.save();
        // The save is refused with an error box. The header text and the cash balance keep their
        // old values.
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, RowChangedMeanwhile::changedText());
        QVERIFY(!window.savedOnce());
        QCOMPARE(value("select keterangan from acc_jurnal where id = " + id()).toString(),
                 QStringLiteral("Tarik tunai"));
        QCOMPARE(saldo(QStringLiteral("1110101")), 100000.0);
        QCOMPARE(value("select uraian from acc_jurnal_detail where rekening = '1120101' and kode_jurnal = " + id())
                     .toString(),
                 QStringLiteral("Bank BCA"));

        // A new window reads the journal again, "Bank BCA" included, so its save is not refused.
        TFDetailJurnal again(m_journal);
        again.toggleEdit();
        NamedChild<QDateEdit>(again, "dtTglBuku")->setDate(QDate(2026, 3, 12));
        setAmount(again, QStringLiteral("1120101"), "kredit", 125000);
        setAmount(again, QStringLiteral("1110101"), "debet", 125000);
        answers.queueYa();
        again.save();
        QCOMPARE(answers.last().text, QStringLiteral("Data jurnal diupdate."));
        QCOMPARE(value("select count(*) from acc_jurnal_detail where tgl_buku = '2026-03-12' and kode_jurnal = " + id())
                     .toInt(),
                 2);
        // Both new amounts and the new date reached the database together.
        QCOMPARE(saldo(QStringLiteral("1110101")), 125000.0);

        // Deleted meanwhile: said so.
        TFDetailJurnal third(m_journal);
        third.toggleEdit();
        QVERIFY(exec("delete from acc_jurnal where id = " + id()));
        NamedChild<QLineEdit>(third, "eKeterangan")->setText(QStringLiteral("Hilang"));
        answers.queueYa();
        third.save();
        // Only the start of the message is compared. The full text is printed if the check fails.
        QVERIFY2(answers.last().text.startsWith(RowChangedMeanwhile::deletedText()), qPrintable(answers.last().text));
        // The save did not write the deleted header back.
        QCOMPARE(value("select count(*) from acc_jurnal where id = " + id()).toInt(), 0);
    }

    void addedAndDeletedLinesAreSaved()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFDetailJurnal window(m_journal);
        window.toggleEdit();
        // Runs when addLine opens the account picker: it selects 1110102 and confirms with OK, so
        // the new line takes that account.
        dialogs.queue<TFPilihAKun>([](TFPilihAKun &picker) {
            QVERIFY(picker.accounts()->locate(QStringLiteral("kode"), QStringLiteral("1110102")));
            picker.okClicked();
        });
        window.addLine();
        QCOMPARE(window.lines()->rowCount(), 3);
        // Cash 60000 plus the new line's 40000 gives 100000 debit, matching the bank's 100000
        // credit.
        setAmount(window, QStringLiteral("1110102"), "debet", 40000);
        setAmount(window, QStringLiteral("1110101"), "debet", 60000);
        answers.queueYa();
        window.save();
        QCOMPARE(answers.last().text, QStringLiteral("Data jurnal diupdate."));
        QCOMPARE(value("select count(*) from acc_jurnal_detail where kode_jurnal = " + id()).toInt(), 3);
        QCOMPARE(saldo(QStringLiteral("1110102")), 40000.0);

        // Deleting a line and moving its amount: saved as one correction.
        window.toggleEdit();
        // deleteLines works on the rows selected in the grid, so the new account's row is selected
        // first.
        NamedChild<TDBGridEh>(window, "gep")->setRowSelected(lineRow(*window.lines(), QStringLiteral("1110102")), true);
        // Answers the confirmation that deleteLines asks before it removes the rows.
        answers.queueYa();
        window.deleteLines();
        QCOMPARE(answers.last().text, QStringLiteral("Hapus rekening yang dipilih?"));
        // With the line gone, cash must again carry the whole 100000 for the journal to balance.
        setAmount(window, QStringLiteral("1110101"), "debet", 100000);
        answers.queueYa();
        window.save();
        QCOMPARE(answers.last().text, QStringLiteral("Data jurnal diupdate."));
        QCOMPARE(value("select count(*) from acc_jurnal_detail where kode_jurnal = " + id()).toInt(), 2);
        // Two lines remain, and the deleted line's account is back to zero.
        QCOMPARE(saldo(QStringLiteral("1110102")), 0.0);
        // Checks that the picker script queued above was used.
        QVERIFY(dialogs.allDone());
    }

    // A debit of 150000 against a credit of 100000 is refused before any confirmation, so no
    // answer is queued and only one box appears.
    void anUnbalancedCorrectionIsRefused()
    {
        ScriptedAnswerer answers;
        TFDetailJurnal window(m_journal);
        window.toggleEdit();
        setAmount(window, QStringLiteral("1110101"), "debet", 150000);
        window.save();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, QStringLiteral("Jumlah Debet/Kredit belum balance."));
        QVERIFY(window.isEditing());
        QVERIFY(!window.savedOnce());
        QCOMPARE(saldo(QStringLiteral("1110101")), 100000.0);
        // The refused value stays in the window so the user can correct it.
        QCOMPARE(window.lines()->value(QStringLiteral("debet")).toDouble(), 150000.0);  // kept
    }

    // A correction must be a journal the entry windows would write: in the running
    // window, a booking date outside the books, a negative line or an all-zero journal is
    // refused with the entries' own message, its field focused, and the database keeps
    // the journal; the first day of the books is taken.
    void aCorrectionTheBooksCannotHoldIsRefused_data()
    {
        // Booking date to enter. The same amount goes on the cash debit and the bank credit, so
        // every row balances.
        QTest::addColumn<QDate>("tglBuku");
        QTest::addColumn<double>("amount");    // both lines
        QTest::addColumn<QString>("message");  // empty: saved
        QTest::addColumn<QString>("focus");    // "date" or "grid"
        // The upper bound is one year from today, so the expected text changes with the day the
        // test runs.
        const QString bounds = QStringLiteral(" di luar batas: harus antara 01/01/2000 dan ")
            + QDate::currentDate().addYears(1).toString(QStringLiteral("dd/MM/yyyy")) + u'.';
        // The first date past the upper bound.
        const QDate pastAYear = QDate::currentDate().addYears(1).addDays(1);
        QTest::newRow("booking date 1900")
            << QDate(1900, 1, 14) << 100000.0 << "Tgl. Buku 14/01/1900" + bounds << "date";
        QTest::newRow("a day past a year ahead")
            << pastAYear << 100000.0 << "Tgl. Buku " + pastAYear.toString(QStringLiteral("dd/MM/yyyy")) + bounds
            << "date";
        // Balanced but negative. The message names the first line at fault and its dotted account,
        // and only its start is compared.
        QTest::newRow("negative on both sides")
            << QDate(2026, 3, 10) << -5000.0 << "Jumlah Debet/Kredit tidak boleh minus: baris 1 (1.1.1.01.01"
            << "grid";
        // Balanced but zero on both sides.
        QTest::newRow("all zero") << QDate(2026, 3, 10) << 0.0 << "Jumlah jurnal masih nol."
                                  << "grid";
        // The lower bound itself is inside the books, so this row saves.
        QTest::newRow("first day of the books") << QDate(2000, 1, 1) << 100000.0 << ""
                                                << "";
    }
    void aCorrectionTheBooksCannotHoldIsRefused()
    {
        QFETCH(QDate, tglBuku);
        QFETCH(double, amount);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ScriptedAnswerer answers;
        TFDetailJurnal window(m_journal);
        // The window is shown and exposed because focus only reaches a visible window, and the
        // focus is checked below.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.toggleEdit();
        NamedChild<QDateEdit>(window, "dtTglBuku")->setDate(tglBuku);
        setAmount(window, QStringLiteral("1110101"), "debet", amount);
        setAmount(window, QStringLiteral("1120101"), "kredit", amount);
        // An empty message means the correction must save and the new booking date must reach the
        // header.
        if (message.isEmpty()) {
            answers.queueYa();
            window.save();
            QCOMPARE(answers.last().text, QStringLiteral("Data jurnal diupdate."));
            QCOMPARE(value("select tgl_buku from acc_jurnal where id = " + id()).toDate(), tglBuku);
            return;
        }
        window.save();
        // The refusal is the only box, so save() stopped before asking for confirmation and no
        // answer needs queuing.
        QCOMPARE(answers.count(), 1);  // refused before the journal confirmation
        QVERIFY2(answers.last().text.startsWith(message), qPrintable(answers.last().text));
        QCOMPARE(answers.last().caption, QStringLiteral("Peringatan"));
        // Both branches are cast to QWidget* so the conditional has one type. The grid is compared
        // through its view, the widget that takes focus.
        QCOMPARE(QApplication::focusWidget(),
                 focus == QLatin1String("date") ? static_cast<QWidget *>(NamedChild<QDateEdit>(window, "dtTglBuku"))
                                                : static_cast<QWidget *>(NamedChild<TDBGridEh>(window, "gep")->view()));
        if (amount < 0)  // the line at fault is the current one
            QCOMPARE(window.lines()->value(QStringLiteral("rekening")).toString(), QStringLiteral("1110101"));
        QVERIFY(window.isEditing());
        QVERIFY(!window.savedOnce());
        // The header's date and both balances still hold the values written in init.
        QCOMPARE(value("select tgl_buku from acc_jurnal where id = " + id()).toDate(), QDate(2026, 3, 10));
        QCOMPARE(saldo(QStringLiteral("1110101")), 100000.0);
        QCOMPARE(saldo(QStringLiteral("1120101")), -100000.0);
    }

    void aRefusedStatementRollsEverythingBack()
    {
        ScriptedAnswerer answers;
        TFDetailJurnal window(m_journal);
        window.toggleEdit();
        // The new bukti and the balanced amounts would pass the window's own checks on their own.
        NamedChild<QLineEdit>(window, "eBukti")->setText(QStringLiteral("B-2"));
        setAmount(window, QStringLiteral("1110101"), "debet", 120000);
        setAmount(window, QStringLiteral("1120101"), "kredit", 120000);
        // A line on an account the chart does not have: refused by the database.
        DataSet &lines = *window.lines();
        // Zero amounts keep the journal balanced, so the window's checks pass and the statement
        // goes to the database, which refuses it.
        lines.append();
        lines.setValue(QStringLiteral("kode_jurnal"), m_journal);
        lines.setValue(QStringLiteral("rekening"), QStringLiteral("9999999"));
        lines.setValue(QStringLiteral("debet"), 0.0);
        lines.setValue(QStringLiteral("kredit"), 0.0);
        lines.post();
        answers.queueYa();
        window.save();
        QCOMPARE(answers.last().kind, BoxKind::Error);
        // Only the text up to the first carriage return is compared.
        QCOMPARE(answers.last().text.section(u'\r', 0, 0), QStringLiteral("Gagal mengupdate data jurnal."));
        QVERIFY(window.isEditing());
        QVERIFY(!window.savedOnce());
        // The header change was not kept either, so header and lines stand or fall together.
        QCOMPARE(value("select bukti from acc_jurnal where id = " + id()).toString(), QStringLiteral("B-1"));
        QCOMPARE(saldo(QStringLiteral("1110101")), 100000.0);
        QCOMPARE(value("select count(*) from acc_jurnal_detail where kode_jurnal = " + id()).toInt(), 2);
        QCOMPARE(lines.rowCount(), 3);  // the changes stay in the window

        // Without the bad line the same correction goes through.
        lines.setCurrentRow(lineRow(lines, QStringLiteral("9999999")));
        lines.deleteRow();
        answers.queueYa();
        window.save();
        QCOMPARE(answers.last().text, QStringLiteral("Data jurnal diupdate."));
        QCOMPARE(value("select bukti from acc_jurnal where id = " + id()).toString(), QStringLiteral("B-2"));
        QCOMPARE(saldo(QStringLiteral("1110101")), 120000.0);
    }

    void cancelAndTidakKeepTheDatabase()
    {
        ScriptedAnswerer answers;
        TFDetailJurnal window(m_journal);
        window.toggleEdit();
        // Amounts of 1 on both sides balance, so save reaches the confirmation.
        setAmount(window, QStringLiteral("1110101"), "debet", 1);
        setAmount(window, QStringLiteral("1120101"), "kredit", 1);
        // "Tidak" declines the confirmation. Nothing is written, and the window stays in editing
        // with the edited value.
        answers.queueTidak();
        window.save();
        QVERIFY(window.isEditing());
        QCOMPARE(window.lines()
                     ->valueAt(lineRow(*window.lines(), QStringLiteral("1110101")),
                               window.lines()->fieldIndex(QStringLiteral("debet")))
                     .toDouble(),
                 1.0);
        // toggleEdit during editing acts as Cancel and puts the lines back to the values as read,
        // 100000 here.
        window.toggleEdit();  // Cancel
        QVERIFY(!window.isEditing());
        QCOMPARE(window.lines()
                     ->valueAt(lineRow(*window.lines(), QStringLiteral("1110101")),
                               window.lines()->fieldIndex(QStringLiteral("debet")))
                     .toDouble(),
                 100000.0);
        QCOMPARE(saldo(QStringLiteral("1110101")), 100000.0);
        QVERIFY(!window.savedOnce());
    }

    // ShowDetailJurnal returns whether any save happened while its window was open.
    void showDetailJurnalReportsASave()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        // Closing without editing reports no save.
        dialogs.queue<TFDetailJurnal>([](TFDetailJurnal &window) { window.cancelClicked(); });
        QVERIFY(!ShowDetailJurnal(m_journal));

        // One save followed by edits that were cancelled still counts.
        dialogs.queue<TFDetailJurnal>([this, &answers](TFDetailJurnal &window) {
            window.toggleEdit();
            setAmount(window, QStringLiteral("1110101"), "debet", 90000);
            setAmount(window, QStringLiteral("1120101"), "kredit", 90000);
            answers.queueYa();
            window.save();
            // Enters editing again after the save, edits, and cancels with the next toggleEdit.
            window.toggleEdit();
            setAmount(window, QStringLiteral("1110101"), "debet", 5);
            window.toggleEdit();
            // Saves a picture of the window into the working directory.
            window.grab().save(QDir::current().filePath(QStringLiteral("detail_jurnal.png")));
            window.cancelClicked();
        });
        QVERIFY(ShowDetailJurnal(m_journal));
        // The ledger holds the saved 90000, not the cancelled 5.
        QCOMPARE(saldo(QStringLiteral("1110101")), 90000.0);
    }
};

QTEST_MAIN(TestDetailJurnal)
#include "test_detail_jurnal.moc"
