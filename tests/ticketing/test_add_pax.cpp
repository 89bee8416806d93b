// The passenger dialog: the fare arithmetic and the note on the amount paid, the order
// of the checks of "Save", the record in and out of AddPax and EditPax, the title and
// the sex, Enter as Tab, and the past-passenger lookup on the database.
#include "ticketing/u_add_pax.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/records/text_utils.h"
#include "platform/data/data_set.h"
#include "platform/widgets/number_edit.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shared_connection.h"
#include "tests/support/tab_walk.h"
#include "tests/support/test_database.h"
#include "tests/support/test_home.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// A passenger that passes every check.
void FillValid(TFaddPax &d)
{
    // Index 0 is "Mr.", as titleGivesTheSex shows. The amount paid is not set here: setting eNTC
    // at the end puts it back to the NTC, 1,100,000.
    NamedChild<QComboBox>(d, "cbSalut")->setCurrentIndex(0);
    NamedChild<TButtonedEdit>(d, "eNama")->setText(QStringLiteral("Budi Santoso"));
    NamedChild<QLineEdit>(d, "eAge")->setText(QStringLiteral("35"));
    NamedChild<TEdit>(d, "eNoTiket")->setText(QStringLiteral("1262400001234"));
    // NTA 1,000,000 and NTC 1,100,000 give a margin of 100,000, which is 10 percent.
    NamedChild<CalcEdit>(d, "eNTA")->setValue(1000000);
    NamedChild<CalcEdit>(d, "eNTC")->setValue(1100000);
}

// A record as if loaded for editing. Paid 500,000 is below the NTC of 800,000, so the dialog opens
// with the underpayment note, and the margin is 800,000 − 750,000 = 50,000.
TPax StoredTicket()
{
    TPax pax;
    pax.salutation = QStringLiteral("Mrs.");
    pax.name = QStringLiteral("Siti Aminah");
    pax.age = 41;
    pax.sex = QStringLiteral("Perempuan");
    pax.no_tiket = QStringLiteral("9902400005678");
    pax.nta = 750000;
    pax.ntc = 800000;
    pax.paid = 500000;
    return pax;
}

}  // namespace

// There is no shared fixture. Each slot builds its own dialog, and only pastPassengerLookup opens
// a database.
class TestAddPax : public QObject
{
    Q_OBJECT

private slots:
    // Margin is NTC − NTA and percent is margin / NTA × 100; with NTA 0 the rows expect 100
    // percent. For example, 1,100,000 − 1,000,000 = 100,000, and 100,000 / 1,000,000 gives 10.
    void fareArithmetic_data()
    {
        QTest::addColumn<double>("nta");
        QTest::addColumn<double>("ntc");
        QTest::addColumn<double>("margin");
        QTest::addColumn<double>("percent");
        QTest::newRow("ten percent") << 1000000.0 << 1100000.0 << 100000.0 << 10.0;
        QTest::newRow("nta zero") << 0.0 << 500000.0 << 500000.0 << 100.0;
        QTest::newRow("equal fares") << 650000.0 << 650000.0 << 0.0 << 0.0;
        QTest::newRow("negative margin") << 1000000.0 << 950000.0 << -50000.0 << -5.0;
        // Neither 0.1 nor 0.3 is exact in binary. The row expects 0.3 − 0.1 = 0.2 and 0.2 / 0.1 ×
        // 100 = 200.
        QTest::newRow("cents that do not add up in binary") << 0.1 << 0.3 << 0.2 << 200.0;
    }
    void fareArithmetic()
    {
        QFETCH(double, nta);
        QFETCH(double, ntc);
        QFETCH(double, margin);
        QFETCH(double, percent);
        TFaddPax d;
        TPax pax;
        pax.nta = nta;
        pax.ntc = ntc;
        // The second argument makes the amount paid editable, as tabFollowsTheForm and
        // paymentNotEditable show.
        d.prepareAdd(pax, true);
        QCOMPARE(NamedChild<NumberEdit>(d, "eMargin")->value(), margin);
        QCOMPARE(NamedChild<NumberEdit>(d, "epersen")->value(), percent);
        QCOMPARE(NamedChild<CalcEdit>(d, "eBayar")->value(), ntc);  // the paid box starts at the NTC
        // After prepareAdd the amount paid equals the NTC, so the note stays hidden.
        QVERIFY(!NamedChild<QLabel>(d, "lbKet")->isVisibleTo(&d));
    }

    // The note shows whenever paid and NTC differ, and its text follows the direction. 0.1 + 0.2
    // is not exactly 0.3 in binary yet counts as equal, while 99.99 against 100 shows that one
    // cent is not ignored.
    void paidNote_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("ntc");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("text");
        QTest::newRow("more") << 1200000.0 << 1100000.0 << true << "Kelebihan pembayaran";
        QTest::newRow("less") << 100000.0 << 1100000.0 << true << "Kekurangan pembayaran";
        QTest::newRow("equal") << 1100000.0 << 1100000.0 << false << "Pas";
        QTest::newRow("equal in cents") << 0.1 + 0.2 << 0.3 << false << "Pas";
        QTest::newRow("one cent short") << 99.99 << 100.0 << true << "Kekurangan pembayaran";
    }
    void paidNote()
    {
        QFETCH(double, paid);
        QFETCH(double, ntc);
        QFETCH(bool, visible);
        QFETCH(QString, text);
        // The two free functions are checked first. The same pair is then checked through the
        // dialog's own widgets.
        QCOMPARE(PaidNoteVisible(paid, ntc), visible);
        QCOMPARE(PaidNoteText(paid, ntc), text);

        TFaddPax d;
        // NTC goes in before paid: a change of NTC puts paid back to the NTC, so the other order
        // would lose the amount.
        NamedChild<CalcEdit>(d, "eNTC")->setValue(ntc);
        NamedChild<CalcEdit>(d, "eBayar")->setValue(paid);
        QCOMPARE(NamedChild<QLabel>(d, "lbKet")->isVisibleTo(&d), visible);
        QCOMPARE(NamedChild<QLabel>(d, "lbKet")->text(), text);
    }

    // Any change of NTC or NTA puts paid back to the NTC, dropping a typed amount. Trace: 400,000
    // shows the short note; NTC 1,200,000 resets paid to 1,200,000 and hides it; paid 300,000,
    // then NTA 900,000, resets paid again, and the margin becomes 1,200,000 − 900,000 = 300,000.
    void fareChangeResetsPaid()
    {
        TFaddPax d;
        TPax pax;
        pax.nta = 1000000;
        pax.ntc = 1100000;
        d.prepareAdd(pax, true);
        NamedChild<CalcEdit>(d, "eBayar")->setValue(400000);
        QVERIFY(NamedChild<QLabel>(d, "lbKet")->isVisibleTo(&d));
        QCOMPARE(NamedChild<QLabel>(d, "lbKet")->text(), QStringLiteral("Kekurangan pembayaran"));
        NamedChild<CalcEdit>(d, "eNTC")->setValue(1200000);
        QCOMPARE(NamedChild<CalcEdit>(d, "eBayar")->value(), 1200000.0);
        QVERIFY(!NamedChild<QLabel>(d, "lbKet")->isVisibleTo(&d));
        NamedChild<CalcEdit>(d, "eBayar")->setValue(300000);
        NamedChild<CalcEdit>(d, "eNTA")->setValue(900000);  // NTA too
        QCOMPARE(NamedChild<CalcEdit>(d, "eBayar")->value(), 1200000.0);
        QCOMPARE(NamedChild<NumberEdit>(d, "eMargin")->value(), 300000.0);
    }

    // Each row breaks the first field it names and everything after it stays valid, so
    // the check that fires shows the order.
    void saveChecks_data()
    {
        // The keys are comma-separated. A row with kind −1 and an empty message expects the save
        // to succeed with no box at all.
        QTest::addColumn<QString>("broken");  // the fields broken, in a row
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The checks use two box kinds: name and ticket warn with Warning, and the title, age,
        // fares and amount paid with Peringatan.
        const int peringatan = int(BoxKind::Peringatan);
        const int warning = int(BoxKind::Warning);
        QTest::newRow("no title first") << "title,name,ticket,age,nta,ntc,paid" << peringatan
                                        << "Sebutan (Salutation) tidak valid."
                                        << "title";
        QTest::newRow("then the name") << "name,ticket,age,nta,ntc,paid" << warning << "Nama masih passenger kosong."
                                       << "name";
        QTest::newRow("blank name") << "blankname" << warning << "Nama masih passenger kosong."
                                    << "name";
        QTest::newRow("then the ticket") << "ticket,age,nta,ntc,paid" << warning << "Nomor Tiket tidak valid,"
                                         << "ticket";
        QTest::newRow("then age 0") << "age,nta,ntc,paid" << peringatan << "Usia tidak valid."
                                    << "age";
        QTest::newRow("empty age") << "noage" << peringatan << "Usia tidak valid."
                                   << "age";
        QTest::newRow("then nta") << "nta,ntc,paid" << peringatan << "Nett To Agent (NTA) tidak valid."
                                  << "nta";
        QTest::newRow("negative nta") << "negnta" << peringatan << "Nett To Agent (NTA) tidak valid."
                                      << "nta";
        QTest::newRow("then ntc") << "ntc,paid" << peringatan << "Nett To Customer (NTC) tidak valid."
                                  << "ntc";
        QTest::newRow("then paid") << "paid" << peringatan << "Jumlah pembayaran tidak valid."
                                   << "paid";
        QTest::newRow("all valid") << "" << -1 << ""
                                   << "";
        // These last rows pass: age 99, paid above the NTC (only the note shows), and an NTC below
        // the NTA, which gives a negative margin.
        QTest::newRow("age 99") << "age99" << -1 << ""
                                << "";
        QTest::newRow("paid above ntc") << "overpaid" << -1 << ""
                                        << "";
        QTest::newRow("negative margin") << "cheaper" << -1 << ""
                                         << "";
    }
    void saveChecks()
    {
        QFETCH(QString, broken);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // SkipEmptyParts turns the "all valid" row's empty string into no fields, not one empty
        // field.
        const QStringList fields = broken.split(u',', Qt::SkipEmptyParts);

        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        QString focused;
        int tagAfterSave = -1;
        // The queued handler gets the dialog that AddPax opens below and runs while that dialog is
        // up.
        dialogs.queue<TFaddPax>([&](TFaddPax &d) {
            FillValid(d);
            // The fares first: they set the amount paid.
            if (fields.contains(QLatin1String("nta")))
                NamedChild<CalcEdit>(d, "eNTA")->setValue(0);
            if (fields.contains(QLatin1String("negnta")))
                NamedChild<CalcEdit>(d, "eNTA")->setValue(-5);
            if (fields.contains(QLatin1String("ntc")))
                NamedChild<CalcEdit>(d, "eNTC")->setValue(0);
            if (fields.contains(QLatin1String("cheaper")))
                NamedChild<CalcEdit>(d, "eNTC")->setValue(900000);
            // The amount paid is broken only after the fares are set, since any later fare change
            // would put it back to the NTC.
            if (fields.contains(QLatin1String("paid")))
                NamedChild<CalcEdit>(d, "eBayar")->setValue(-1);
            if (fields.contains(QLatin1String("overpaid")))
                NamedChild<CalcEdit>(d, "eBayar")->setValue(2000000);
            if (fields.contains(QLatin1String("title")))
                NamedChild<QComboBox>(d, "cbSalut")->setCurrentIndex(-1);
            if (fields.contains(QLatin1String("name")))
                NamedChild<TButtonedEdit>(d, "eNama")->clear();
            if (fields.contains(QLatin1String("blankname")))
                NamedChild<TButtonedEdit>(d, "eNama")->setText(QStringLiteral("   "));
            if (fields.contains(QLatin1String("ticket")))
                NamedChild<TEdit>(d, "eNoTiket")->clear();
            if (fields.contains(QLatin1String("age")))
                NamedChild<QLineEdit>(d, "eAge")->setText(QStringLiteral("0"));
            if (fields.contains(QLatin1String("noage")))
                NamedChild<QLineEdit>(d, "eAge")->clear();
            if (fields.contains(QLatin1String("age99")))
                NamedChild<QLineEdit>(d, "eAge")->setText(QStringLiteral("99"));
            d.saveClicked();
            // A failed save leaves the dialog open, so −1 marks "still open". The tag is read only
            // once the dialog has closed.
            tagAfterSave = d.isVisible() ? -1 : d.tag();
            const QMap<QString, QWidget *> widgets{{QStringLiteral("title"), NamedChild<QComboBox>(d, "cbSalut")},
                                                   {QStringLiteral("name"), NamedChild<TButtonedEdit>(d, "eNama")},
                                                   {QStringLiteral("ticket"), NamedChild<TEdit>(d, "eNoTiket")},
                                                   {QStringLiteral("age"), NamedChild<QLineEdit>(d, "eAge")},
                                                   {QStringLiteral("nta"), NamedChild<CalcEdit>(d, "eNTA")},
                                                   {QStringLiteral("ntc"), NamedChild<CalcEdit>(d, "eNTC")},
                                                   {QStringLiteral("paid"), NamedChild<CalcEdit>(d, "eBayar")}};
            // QMap::key gives an empty string when the focused widget is none of these, which is
            // what the rows that save expect.
            focused = widgets.key(d.focusWidget());
            // A rejected age is also selected in full, so that typing replaces it.
            if (focus == QLatin1String("age"))
                QCOMPARE(NamedChild<QLineEdit>(d, "eAge")->selectedText(), NamedChild<QLineEdit>(d, "eAge")->text());
        });
        TPax pax;
        // AddPax returns true only when the dialog is accepted.
        const bool saved = AddPax(pax, true);
        QVERIFY(dialogs.allDone());
        if (kind < 0) {
            QVERIFY(saved);
            QCOMPARE(tagAfterSave, TagAccepted);
            QCOMPARE(boxes.count(), 0);
            return;
        }
        QVERIFY(!saved);
        QCOMPARE(tagAfterSave, -1);  // the dialog stayed open
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(int(boxes.last().kind), kind);
        QCOMPARE(boxes.last().text, message);
        QCOMPARE(focused, focus);
        // On failure, the record passed in comes back empty even though the dialog held a valid
        // name.
        QVERIFY(pax.name.isEmpty());  // the record comes back cleared
    }

    void addFillsTheRecord()
    {
        ScriptedDialogs dialogs;
        dialogs.queue<TFaddPax>([](TFaddPax &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Add Passenger"));
            // The NTA and NTC come from the record the caller passes in, and paid starts at that
            // NTC.
            QCOMPARE(NamedChild<CalcEdit>(d, "eNTA")->value(), 1000000.0);  // preset by the caller
            QCOMPARE(NamedChild<CalcEdit>(d, "eBayar")->value(), 1100000.0);
            NamedChild<QComboBox>(d, "cbSalut")->setCurrentText(QStringLiteral("Mstr."));
            NamedChild<TButtonedEdit>(d, "eNama")->setText(QStringLiteral("Adi"));
            NamedChild<QLineEdit>(d, "eAge")->setText(QStringLiteral("9"));
            NamedChild<TEdit>(d, "eNoTiket")->setFocus();
            // Typed key by key. "abc-" plus the 34 digits is 38 characters; the record keeps the
            // first 30, "ABC-" and 26 digits.
            QTest::keyClicks(NamedChild<TEdit>(d, "eNoTiket"),
                             QStringLiteral("abc-1234567890123456789012345678901234"));
            NamedChild<CalcEdit>(d, "eBayar")->setValue(1000000);
            d.saveClicked();
        });
        TPax pax;
        pax.nta = 1000000;
        pax.ntc = 1100000;
        QVERIFY(AddPax(pax, true));
        QCOMPARE(pax.salutation, QStringLiteral("Mstr."));
        // The sex is not typed: it follows the title Mstr.
        QCOMPARE(pax.sex, QStringLiteral("Laki-Laki"));
        QCOMPARE(pax.name, QStringLiteral("Adi"));
        QCOMPARE(int(pax.age), 9);
        QCOMPARE(pax.no_tiket, QStringLiteral("ABC-12345678901234567890123456"));  // upper case, cut to 30
        QCOMPARE(pax.nta, 1000000.0);
        QCOMPARE(pax.ntc, 1100000.0);
        QCOMPARE(pax.paid, 1000000.0);
        // 10 is the percent for the preset fares, (1,100,000 − 1,000,000) / 1,000,000 × 100. The
        // lower amount paid does not change it.
        QCOMPARE(pax.persen, 10.0);
    }

    void nameKeptToItsColumn()
    {
        TFaddPax d;
        NamedChild<TButtonedEdit>(d, "eNama")->setText(QString(100, u'N'));
        FillValid(d);
        // Set again because FillValid replaces the name.
        NamedChild<TButtonedEdit>(d, "eNama")->setText(QString(100, u'N'));
        TPax pax;
        // fillPax is called directly, with no save, so only the copy into the record is checked:
        // 100 characters become 75.
        d.fillPax(pax);
        QCOMPARE(pax.name.size(), 75);  // trans_issued_detail.pass_name
    }

    // With payment not editable, the amount paid is 0 both ways. A new record gets 0, and the
    // stored ticket's 500,000 is shown and returned as 0.
    void paymentNotEditable()
    {
        ScriptedDialogs dialogs;
        dialogs.queue<TFaddPax>([](TFaddPax &d) {
            QVERIFY(!NamedChild<CalcEdit>(d, "eBayar")->isEnabled());
            FillValid(d);
            d.saveClicked();
        });
        TPax pax;
        QVERIFY(AddPax(pax, false));
        QCOMPARE(pax.ntc, 1100000.0);
        QCOMPARE(pax.paid, 0.0);

        dialogs.queue<TFaddPax>([](TFaddPax &d) {
            QVERIFY(!NamedChild<CalcEdit>(d, "eBayar")->isEnabled());
            QCOMPARE(NamedChild<CalcEdit>(d, "eBayar")->value(), 0.0);
            d.saveClicked();
        });
        TPax stored = StoredTicket();
        QVERIFY(EditPax(stored, false));
        QCOMPARE(stored.paid, 0.0);
    }

    // Both ways of cancelling end with TagCancelled and a false return. Either way the record
    // passed in is cleared, even a stored one.
    void cancelClearsTheRecord_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Batal") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelClearsTheRecord()
    {
        QFETCH(bool, byEscape);
        ScriptedDialogs dialogs;
        dialogs.queue<TFaddPax>([byEscape](TFaddPax &d) {
            if (byEscape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                NamedChild<QPushButton>(d, "btnBatal")->click();
        });
        TPax pax = StoredTicket();
        QVERIFY(!EditPax(pax, true));
        QCOMPARE(dialogs.last().tag, TagCancelled);
        QVERIFY(pax.name.isEmpty());
        QVERIFY(pax.salutation.isEmpty());
        QCOMPARE(pax.ntc, 0.0);
        QCOMPARE(pax.paid, 0.0);
    }

    // Opening an edit keeps the stored partial payment instead of resetting it to the NTC; only a
    // fare change does that. 500,000 against 800,000 shows the short note.
    void editKeepsThePartialPayment()
    {
        ScriptedDialogs dialogs;
        dialogs.queue<TFaddPax>([](TFaddPax &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Edit Tiket"));
            QCOMPARE(NamedChild<QComboBox>(d, "cbSalut")->currentText(), QStringLiteral("Mrs."));
            QCOMPARE(NamedChild<QLineEdit>(d, "eSex")->text(), QStringLiteral("Perempuan"));
            QCOMPARE(NamedChild<QLineEdit>(d, "eAge")->text(), QStringLiteral("41"));
            QCOMPARE(NamedChild<NumberEdit>(d, "eMargin")->value(), 50000.0);
            QCOMPARE(NamedChild<CalcEdit>(d, "eBayar")->value(), 500000.0);
            QVERIFY(NamedChild<QLabel>(d, "lbKet")->isVisibleTo(&d));
            QCOMPARE(NamedChild<QLabel>(d, "lbKet")->text(), QStringLiteral("Kekurangan pembayaran"));
            d.saveClicked();
        });
        TPax pax = StoredTicket();
        QVERIFY(EditPax(pax, true));
        QCOMPARE(pax.paid, 500000.0);
        QCOMPARE(pax.name, QStringLiteral("Siti Aminah"));
    }

    // "Dr." is not among the dialog's titles, so the box shows no title (index −1). Saving then
    // fails on the title check, and EditPax returns false.
    void editWithAnUnknownTitle()
    {
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        dialogs.queue<TFaddPax>([](TFaddPax &d) {
            QCOMPARE(NamedChild<QComboBox>(d, "cbSalut")->currentIndex(), -1);
            d.saveClicked();
        });
        TPax pax = StoredTicket();
        pax.salutation = QStringLiteral("Dr.");
        QVERIFY(!EditPax(pax, true));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QStringLiteral("Sebutan (Salutation) tidak valid."));
    }

    void titleGivesTheSex_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sex");
        QTest::newRow("Mr.") << "Mr."
                             << "Laki-Laki";
        QTest::newRow("Mstr.") << "Mstr."
                               << "Laki-Laki";
        QTest::newRow("Mss.") << "Mss."
                              << "Perempuan";
        // Inf. gives "Inf", without the dot.
        QTest::newRow("Inf.") << "Inf."
                              << "Inf";
    }
    void titleGivesTheSex()
    {
        QFETCH(QString, title);
        QFETCH(QString, sex);
        TFaddPax d;
        // A new dialog starts on its first title, so the sex box already holds "Laki-Laki".
        QCOMPARE(NamedChild<QComboBox>(d, "cbSalut")->currentText(), QStringLiteral("Mr."));  // the first when created
        NamedChild<QComboBox>(d, "cbSalut")->setCurrentText(title);
        QCOMPARE(NamedChild<QLineEdit>(d, "eSex")->text(), sex);
    }

    // The taken title is matched by its start and regardless of case: "Ms" gives "Ms." and "MSTR."
    // gives "Mstr.". An age that is not a number becomes 1, and one over two digits becomes 99.
    void pastPassengerTaken_data()
    {
        QTest::addColumn<QString>("ps");
        QTest::addColumn<QString>("usia");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("age");
        QTest::newRow("title by its start") << "Ms"
                                            << "30"
                                            << "Ms."
                                            << "30";
        QTest::newRow("other case") << "MSTR."
                                    << "7"
                                    << "Mstr."
                                    << "7";
        QTest::newRow("age no number") << "Mr."
                                       << "tua"
                                       << "Mr."
                                       << "1";
        QTest::newRow("age of three digits") << "Mr."
                                             << "105"
                                             << "Mr."
                                             << "99";
    }
    void pastPassengerTaken()
    {
        QFETCH(QString, ps);
        QFETCH(QString, usia);
        QFETCH(QString, title);
        QFETCH(QString, age);
        TFaddPax d;
        // Starting on Inf. shows that the taken title replaces the current one and that the sex
        // follows it.
        NamedChild<QComboBox>(d, "cbSalut")->setCurrentText(QStringLiteral("Inf."));
        d.takePastPassenger(ps, QStringLiteral("Rina"), usia);
        QCOMPARE(NamedChild<TButtonedEdit>(d, "eNama")->text(), QStringLiteral("Rina"));
        QCOMPARE(NamedChild<QComboBox>(d, "cbSalut")->currentText(), title);
        // GenderOfTitle is the expected sex, so this row checks agreement with it, not a fixed
        // word.
        QCOMPARE(NamedChild<QLineEdit>(d, "eSex")->text(), GenderOfTitle(title));
        QCOMPARE(NamedChild<QLineEdit>(d, "eAge")->text(), age);
    }

    // Return in the name moves to the age, the next field. Return on Save presses it, and the
    // dialog closes accepted.
    void enterMovesOn()
    {
        ScriptedDialogs dialogs;
        bool moved = false;
        bool pressedSave = false;
        dialogs.queue<TFaddPax>([&](TFaddPax &d) {
            FillValid(d);
            NamedChild<TButtonedEdit>(d, "eNama")->setFocus();
            QTest::keyClick(NamedChild<TButtonedEdit>(d, "eNama"), Qt::Key_Return);
            moved = d.focusWidget() == NamedChild<QLineEdit>(d, "eAge");
            NamedChild<QPushButton>(d, "btnSave")->setFocus();
            QTest::keyClick(NamedChild<QPushButton>(d, "btnSave"), Qt::Key_Return);
            pressedSave = !d.isVisible() && d.tag() == TagAccepted;
        });
        TPax pax;
        QVERIFY(AddPax(pax, true));
        QVERIFY(moved);
        QVERIFY(pressedSave);
    }

    // Tab goes down the form past what it only shows (the sex, the margin) to the
    // buttons; with the amount paid not editable, past that too.
    void tabFollowsTheForm_data()
    {
        QTest::addColumn<bool>("paymentEditable");
        QTest::addColumn<QStringList>("order");
        // Leaves out eSex and eMargin, which Tab passes by.
        const QStringList fields = {"cbSalut", "eNama", "eAge", "eNoTiket", "eNTA", "eNTC"};
        QTest::newRow("paid editable") << true << fields + QStringList{"eBayar", "btnSave", "btnBatal"};
        QTest::newRow("paid not editable") << false << fields + QStringList{"btnSave", "btnBatal"};
    }

    void tabFollowsTheForm()
    {
        QFETCH(bool, paymentEditable);
        QFETCH(QStringList, order);
        TFaddPax d;
        d.prepareAdd(TPax(), paymentEditable);
        d.show();
        d.activateWindow();
        // Focus moves only inside the active window, so the walk waits for activation first.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // The walk starts from the title box, the first entry of the expected order.
        NamedChild<QComboBox>(d, "cbSalut")->setFocus();
        QCOMPARE(TabWalk(order.size()), order);
    }

    void pastPassengerLookup()
    {
        TestDatabase db;
        KV_CREATE_TEST_DATABASE(db);
        SharedConnection shared;
        KV_OPEN_SHARED_CONNECTION(shared, db);
        TestHome home;  // the lookup's grid keeps its layout there
        // Tickets without their booking: only the passenger columns matter here.
        QVERIFY(ExecOn(db.connection(), QStringLiteral("SET FOREIGN_KEY_CHECKS = 0")));
        QVERIFY(ExecOn(db.connection(), QStringLiteral("SET @trigger_disabled = 1")));
        // Zahra appears twice with the same title and age, and Bima is stored as "Mstr" without a
        // dot. This gives the two distinct rows and the title match checked below.
        QVERIFY(ExecOn(db.connection(),
                       QStringLiteral("insert into trans_issued_detail (issue_id, pass_salutation, pass_name, age) "
                                      "values (1, 'Ms.', 'Zahra', 28), (2, 'Mstr', 'Bima', 6), "
                                      "(3, 'Ms.', 'Zahra', 28)")));

        ScriptedDialogs dialogs;
        int rows = -1;
        dialogs.queue<TFaddPax>([](TFaddPax &d) {
            NamedChild<QComboBox>(d, "cbSalut")->setCurrentText(QStringLiteral("Inf."));
            NamedChild<TButtonedEdit>(d, "eNama")->setFocus();
            QTest::keyClick(NamedChild<TButtonedEdit>(d, "eNama"), Qt::Key_Up);  // opens the lookup
            // The lookup fills only the title, name and age. A ticket number and fares of 1 are
            // added so that the save passes, and paid follows the NTC of 1.
            NamedChild<TEdit>(d, "eNoTiket")->setText(QStringLiteral("X1"));
            NamedChild<CalcEdit>(d, "eNTA")->setValue(1);
            NamedChild<CalcEdit>(d, "eNTC")->setValue(1);
            d.saveClicked();
        });
        // Runs during the Key_Up press above, before the first handler goes on to the ticket
        // number.
        dialogs.queue<TFSelectKodeName>([&rows](TFSelectKodeName &lookup) {
            rows = lookup.rows()->rowCount();  // the same passenger twice is one row
            QCOMPARE(lookup.windowTitle(), QStringLiteral("Pilih Data Pax"));
            lookup.okClicked();  // the first by name: Bima
        });
        TPax pax;
        QVERIFY(AddPax(pax, true));
        QVERIFY(dialogs.allDone());
        QCOMPARE(rows, 2);
        QCOMPARE(pax.name, QStringLiteral("Bima"));
        // The stored "Mstr" becomes "Mstr." by the same start match as in pastPassengerTaken, and
        // the sex follows that title.
        QCOMPARE(pax.salutation, QStringLiteral("Mstr."));
        QCOMPARE(pax.sex, QStringLiteral("Laki-Laki"));
        QCOMPARE(int(pax.age), 6);
    }

    // Always checks that the edit dialog paints. The image is written to a file only when
    // KV_SHOT_DIR is set.
    void screenshot()
    {
        TFaddPax d;
        TPax pax = StoredTicket();
        d.prepareEdit(pax, true);
        d.show();
        const QImage shot = d.grab().toImage();
        QVERIFY(!shot.isNull());
        if (!qEnvironmentVariableIsEmpty("KV_SHOT_DIR"))
            shot.save(qEnvironmentVariable("KV_SHOT_DIR") + QStringLiteral("/add_pax.png"));
    }
};

// QTEST_MAIN runs every private slot. Each _data slot supplies the rows of the slot with the same
// name without it.
QTEST_MAIN(TestAddPax)
#include "test_add_pax.moc"
