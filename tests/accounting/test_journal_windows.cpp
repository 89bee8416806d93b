// The routine-expense and non-routine journal windows: the checks in their order with
// each window's own texts, the types their filter offers, what a save writes (the
// payment row and the journal that points to it), and a refused statement that leaves
// nothing behind.
#include "accounting/u_jurnal_non_rutin.h"
#include "accounting/u_new_bayar_listrik.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/dialogs/u_select_kode_name.h"
#include "platform/login/user_control.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

// Picks the type of that code; the codes offered are collected.
void pickType(ScriptedDialogs &dialogs, const QString &ref, QStringList *offered = nullptr)
{
    // Queues one step for the next TFSelectKodeName the window opens, so the call must come before
    // pickJournalType. The codes are collected in row order before the search, so a caller
    // comparing the list also checks their order. The lambda copies `ref` but keeps only the
    // `offered` pointer, which must outlive the dialog. If the QVERIFY below fails, it returns
    // from the lambda only, and the picker is left without okClicked.
    dialogs.queue<TFSelectKodeName>([ref, offered](TFSelectKodeName &picker) {
        DataSet &rows = *picker.rows();
        if (offered)
            for (int row = 0; row < rows.rowCount(); ++row)
                *offered << rows.valueAt(row, rows.fieldIndex(QStringLiteral("ref"))).toString();
        // locate moves the picker's current row onto the matching code, and okClicked confirms
        // that row. Without a match, no type is chosen.
        QVERIFY(rows.locate(QStringLiteral("ref"), ref));
        picker.okClicked();
    });
}

// Sets the amounts of the template's lines, in order.
void setAmounts(JournalEntryWindow &window, const QList<QPair<double, double>> &amounts)
{
    // The window's template must already hold exactly as many lines as there are pairs. If the
    // counts differ, QCOMPARE returns before any row is edited. Each row is made current, edited
    // and posted on its own, so every amount is committed before the next row is touched.
    JournalLineTable &lines = *window.lines();
    QCOMPARE(lines.rowCount(), amounts.size());
    for (int row = 0; row < amounts.size(); ++row) {
        lines.setCurrentRow(row);
        lines.edit();
        lines.setValue(QStringLiteral("debet"), amounts.at(row).first);
        lines.setValue(QStringLiteral("kredit"), amounts.at(row).second);
        lines.post();
    }
}

}  // namespace

// Drives TFNewBayarListrik (routine payment) and TFJurnalNonRutin through the shared
// JournalEntryWindow interface, with m_db as the database under test.
class TestJournalWindows : public WindowTest
{
    Q_OBJECT

    int count(const QString &table) { return ValueOn(m_db.connection(), "select count(*) from " + table).toInt(); }

private slots:
    // The login happens once for the whole case, so every save below is made by that user in unit
    // "001".
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        logIn({.id = 1, .name = QStringLiteral("Budi"), .unit = QStringLiteral("001")});
    }
    // Both tables are emptied before each test. This lets the zero counts hold, and lets RowOn
    // read the single row a save writes.
    void init()
    {
        QVERIFY(ExecOn(m_db.connection(), QStringLiteral("delete from acc_jurnal")));
        QVERIFY(ExecOn(m_db.connection(), QStringLiteral("delete from tran_rutin_lta")));
    }

    // Each filter is paired with the codes its picker must offer, in this order. The first code is
    // the one picked.
    void filterOffersItsTypes_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("KR") << "KR" << QStringList{"KR1", "KR2", "KR3"};
        QTest::newRow("KBG") << "KBG" << QStringList{"KBG"};
        QTest::newRow("AS") << "AS" << QStringList{"AS1", "AS2"};
        QTest::newRow("PJ") << "PJ" << QStringList{"PJ1", "PJ2"};
    }
    void filterOffersItsTypes()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, codes);
        ScriptedDialogs dialogs;
        TFJurnalNonRutin window;
        window.setTypeFilter(filter);
        QStringList offered;
        // The picker step is queued first because pickJournalType opens the dialog synchronously.
        pickType(dialogs, codes.first(), &offered);
        window.pickJournalType();
        QCOMPARE(offered, codes);
        // jenisJurnal returns the code picked in the dialog, e.g. "KR1" for the "KR" row.
        QCOMPARE(window.jenisJurnal(), codes.first());
    }

    void checksInOrder_data()
    {
        // The rows are built so that each one passes exactly the checks before the one it expects.
        // Only the message then shows which check comes first.
        QTest::addColumn<bool>("routine");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("voucher");
        QTest::addColumn<bool>("withType");
        QTest::addColumn<double>("credit");  // against a debit of 100 on the first line
        QTest::addColumn<QString>("message");
        for (bool routine : {true, false}) {
            const char *name = routine ? "routine" : "non-routine";
            // Empty payee, empty voucher, no type and a 100/0 imbalance all fail together, so this
            // row proves the payee check runs first.
            QTest::addRow("%s: payee first", name) << routine << ""
                                                   << "" << false << 0.0 << "Nama pemesan masih kosong.";
            // A voucher of one space still counts as empty, and it is checked before the type and
            // the balance.
            QTest::addRow("%s: voucher", name) << routine << "PLN"
                                               << " " << false << 0.0 << "No. Bukti/Kwitansi masih kosong.";
            // Debit 100 against credit 100 balances, so the only failing check is the missing
            // journal type.
            QTest::addRow("%s: type before balance", name) << routine << "PLN"
                                                           << "B-1" << false << 100.0 << "Maaf. Pilih jenis jurnal...";
            // With a type chosen, 100 against 99 leaves only the balance check failing. Each
            // window has its own text for it.
            QTest::addRow("%s: balance", name)
                << routine << "PLN"
                << "B-1" << true << 99.0
                << (routine ? "Jumlah Debet/Kredit beleum balance." : "Jumlah Debet/Kredit belum balance.");
        }
    }
    void checksInOrder()
    {
        QFETCH(bool, routine);
        QFETCH(QString, target);
        QFETCH(QString, voucher);
        QFETCH(bool, withType);
        QFETCH(double, credit);
        QFETCH(QString, message);
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        // Ownership goes through the base class so one body can serve both windows. Each window
        // names its payee field differently ("ePenerima" / "eTarget").
        std::unique_ptr<JournalEntryWindow> window;
        if (routine) {
            auto *bayar = new TFNewBayarListrik;
            bayar->setTypeFilter(QStringLiteral("KR"));
            NamedChild<TButtonedEdit>(*bayar, "ePenerima")->setText(target);
            window.reset(bayar);
        } else {
            auto *jurnal = new TFJurnalNonRutin;
            jurnal->setTypeFilter(QStringLiteral("AS"));
            NamedChild<TButtonedEdit>(*jurnal, "eTarget")->setText(target);
            window.reset(jurnal);
        }
        // This keeps a close from deleting a window that the unique_ptr still owns and will delete
        // itself.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        if (withType) {
            // The picked code has to belong to the filter set above: KR1 under "KR", AS1 under
            // "AS". The template's line count must be 2, since setAmounts checks it against the
            // two pairs.
            pickType(dialogs, routine ? QStringLiteral("KR1") : QStringLiteral("AS1"));
            window->pickJournalType();
        } else {
            // Lines added one by one ("Tambah Rekening"), no type chosen.
            window->lines()->appendLine(0, QStringLiteral("1110101"), QStringLiteral("1.1.1.01.01"),
                                        QStringLiteral("Kas Besar"), QStringLiteral("D"));
            // Two hand-made lines, one D and one K, give setAmounts the same two rows a template
            // would give.
            window->lines()->appendLine(0, QStringLiteral("1110102"), QStringLiteral("1.1.1.01.02"),
                                        QStringLiteral("Kas Kecil"), QStringLiteral("K"));
        }
        setAmounts(*window, {{100, 0}, {0, credit}});
        window->buktiEdit()->setText(voucher);
        window->save();
        // Exactly one message is expected because save stops at the first failed check.
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, message);
        // A refused save leaves both the journal table and the payment table empty.
        QCOMPARE(count(QStringLiteral("acc_jurnal")), 0);
        QCOMPARE(count(QStringLiteral("tran_rutin_lta")), 0);
    }

    void routineExpenseWritesThePaymentAndItsJournal()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFNewBayarListrik window;
        window.setTypeFilter(QStringLiteral("KBG"));
        // The month list is zero-based, so the current month sits at month−1. For example, in May
        // the index is 4, which item 2 being "Maret" confirms.
        QCOMPARE(NamedChild<QComboBox>(window, "cbBulan")->currentIndex(), QDate::currentDate().month() - 1);
        QCOMPARE(NamedChild<QComboBox>(window, "cbBulan")->itemText(2), QStringLiteral("Maret"));
        NamedChild<TButtonedEdit>(window, "ePenerima")->setText(QStringLiteral("Karyawan O'Neil"));
        // A period from May back to March is accepted. It is stored as bulan_1 5 and bulan_2 3,
        // i.e. index + 1.
        NamedChild<QComboBox>(window, "cbBulan")->setCurrentIndex(4);   // May
        NamedChild<QComboBox>(window, "cbSampai")->setCurrentIndex(2);  // to March: accepted
        // The booking date and the voucher date differ so that each table can be seen to take its
        // own one. The payment takes 30 May, and the journal's tgl_buku takes 31 May.
        window.tanggalEdit()->setDate(QDate(2026, 5, 31));
        window.tglBuktiEdit()->setDate(QDate(2026, 5, 30));
        pickType(dialogs, QStringLiteral("KBG"));
        window.pickJournalType();
        // The three template lines balance with a fraction: 7,000,000 + 1,500,000.5 debit against
        // 8,500,000.5 credit. That total becomes jumlah_pokok.
        setAmounts(window, {{7000000, 0}, {1500000.5, 0}, {0, 8500000.5}});
        // The proposed voucher number is kept before saving, because a save replaces it with a new
        // one.
        const QString number = window.buktiEdit()->text();
        window.save();
        QCOMPARE(answers.last().text, QStringLiteral("Data telah disimpan."));

        const QVariantMap payment = RowOn(m_db.connection(), QStringLiteral("select * from tran_rutin_lta"));
        QCOMPARE(payment.value("tanggal").toDate(), QDate(2026, 5, 30));  // the voucher date
        QCOMPARE(payment.value("bulan_1").toInt(), 5);
        QCOMPARE(payment.value("bulan_2").toInt(), 3);
        // The apostrophe in the payee survives the insert intact.
        QCOMPARE(payment.value("penerima").toString(), QStringLiteral("Karyawan O'Neil"));
        // Neither cara_bayar nor jumlah_denda is set by the test, so these are values the window
        // writes on its own.
        QCOMPARE(payment.value("cara_bayar").toString(), QStringLiteral("Tunai"));
        QCOMPARE(payment.value("jumlah_pokok").toDouble(), 8500000.5);
        QCOMPARE(payment.value("jumlah_denda").toDouble(), 0.0);
        QCOMPARE(payment.value("bukti").toString(), number);
        const QVariantMap header = RowOn(m_db.connection(), QStringLiteral("select * from acc_jurnal"));
        QCOMPARE(header.value("jenis").toString(), QStringLiteral("KBG"));
        QCOMPARE(header.value("det_table").toString(), QStringLiteral("tran_rutin_lta"));
        // The journal header points at the payment through det_table and det_id.
        QCOMPARE(header.value("det_id").toInt(), payment.value("id").toInt());
        QCOMPARE(header.value("tgl_buku").toDate(), QDate(2026, 5, 31));
        // Three detail lines are stored, one for each template line.
        QCOMPARE(count("acc_jurnal_detail where kode_jurnal = " + header.value("id").toString()), 3);

        // Ready for the next payment: no payee, no type, this month again.
        QVERIFY(NamedChild<TButtonedEdit>(window, "ePenerima")->text().isEmpty());
        // An idJenisJurnal of 0 means no type is chosen after the reset.
        QCOMPARE(window.idJenisJurnal(), 0);
        QCOMPARE(NamedChild<QComboBox>(window, "cbBulan")->currentIndex(), QDate::currentDate().month() - 1);
        QCOMPARE(NamedChild<QComboBox>(window, "cbSampai")->currentIndex(), QDate::currentDate().month() - 1);
        QVERIFY(window.buktiEdit()->text() != number);

        // Showing the window needs a display. The screenshot is written to the working directory.
        window.resize(820, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.grab().save(QDir::current().filePath(QStringLiteral("bayar_rutin.png"))));
    }

    void aRefusedPaymentWritesNothing()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFNewBayarListrik window;
        window.setTypeFilter(QStringLiteral("KR"));
        NamedChild<TButtonedEdit>(window, "ePenerima")->setText(QStringLiteral("PLN"));
        pickType(dialogs, QStringLiteral("KR1"));
        window.pickJournalType();
        setAmounts(window, {{100, 0}, {0, 100}});
        // A MySQL trigger raises SQLSTATE 45000 on every insert into tran_rutin_lta, so the
        // payment insert fails inside save.
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("create trigger refuse_rutin before insert on tran_rutin_lta "
                                      "for each row signal sqlstate '45000' set message_text = 'no'")));
        window.save();
        // The trigger is dropped right after save, before any QCOMPARE can return, so later tests
        // insert normally.
        QVERIFY(ExecOn(m_db.connection(), QStringLiteral("drop trigger refuse_rutin")));
        // Only the text before the first '\r' is compared. Whatever follows it is left unchecked.
        QCOMPARE(answers.last().text.section(u'\r', 0, 0),
                 QStringLiteral("Maaf. Data gagal disimpan. Jumlah error: 1"));
        // No journal header exists after the failed payment. The payee stays, so the entry can be
        // saved again.
        QCOMPARE(count(QStringLiteral("acc_jurnal")), 0);
        QCOMPARE(NamedChild<TButtonedEdit>(window, "ePenerima")->text(), QStringLiteral("PLN"));
    }

    void aRefusedLineRemovesThePaymentToo()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFNewBayarListrik window;
        window.setTypeFilter(QStringLiteral("KR"));
        NamedChild<TButtonedEdit>(window, "ePenerima")->setText(QStringLiteral("PLN"));
        pickType(dialogs, QStringLiteral("KR1"));
        window.pickJournalType();
        setAmounts(window, {{100, 0}, {0, 100}});
        window.lines()->last();
        window.lines()->edit();
        // The last line's account does not exist, so the failure comes from a journal line rather
        // than from the payment.
        window.lines()->setValue(QStringLiteral("rek"), QStringLiteral("9999999"));  // no such account
        window.lines()->post();
        window.save();
        QCOMPARE(answers.last().text.section(u'\r', 0, 0),
                 QStringLiteral("Maaf. Data gagal disimpan. Jumlah error: 1"));
        // Both tables end empty, so the payment row does not survive a failed line.
        QCOMPARE(count(QStringLiteral("tran_rutin_lta")), 0);
        QCOMPARE(count(QStringLiteral("acc_jurnal")), 0);
    }

    void nonRoutineJournal()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFJurnalNonRutin window;
        window.setTypeFilter(QStringLiteral("IN"));
        // The '&' marks a mnemonic. Because the label's buddy is eTarget, the mnemonic moves focus
        // to that field.
        window.setTargetCaption(QStringLiteral("D&ari"));
        QCOMPARE(NamedChild<QLabel>(window, "LbTarget")->text(), QStringLiteral("D&ari"));
        QCOMPARE(NamedChild<QLabel>(window, "LbTarget")->buddy(), NamedChild<TButtonedEdit>(window, "eTarget"));
        NamedChild<TButtonedEdit>(window, "eTarget")->setText(QStringLiteral("Bank BCA"));
        window.buktiEdit()->setText(QStringLiteral("1234567890123456789012345678901"));  // 31 typed
        // Of the 31 typed characters, only the first 30 are kept, and the header's bukti stores
        // those 30.
        QCOMPARE(window.buktiEdit()->text().size(), 30);  // the edit holds the column's width
        pickType(dialogs, QStringLiteral("IN1"));
        window.pickJournalType();
        setAmounts(window, {{2500, 0}, {0, 2500}});
        window.save();
        QCOMPARE(answers.last().text, QStringLiteral("Data telah disimpan."));
        const QVariantMap header = RowOn(m_db.connection(), QStringLiteral("select * from acc_jurnal"));
        QCOMPARE(header.value("jenis").toString(), QStringLiteral("IN1"));
        QCOMPARE(header.value("bukti").toString(), QStringLiteral("123456789012345678901234567890"));
        // A non-routine journal points at no source row: det_table is empty and det_id is 0.
        QCOMPARE(header.value("det_table").toString(), QString());
        QCOMPARE(header.value("det_id").toInt(), 0);
        QCOMPARE(count("acc_jurnal_detail where kode_jurnal = " + header.value("id").toString()), 2);
        // The target is cleared after a successful save.
        QVERIFY(NamedChild<TButtonedEdit>(window, "eTarget")->text().isEmpty());

        window.resize(820, 560);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.grab().save(QDir::current().filePath(QStringLiteral("jurnal_non_rutin.png"))));
    }
};

// QTEST_MAIN supplies main. The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestJournalWindows)
#include "test_journal_windows.moc"
