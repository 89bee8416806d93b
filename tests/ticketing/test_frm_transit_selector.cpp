// The transit selector: the lines and the id list read back from them, moving up and
// down, deleting, dragging, the length of the stored list, the keys of the pop-up menu,
// and the airport lookup on the database.
#include "ticketing/u_frm_transit_selector.h"

#include "core/dialogs/u_select_kode_name.h"
#include "core/records/text_utils.h"
#include "platform/data/data_set.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shared_connection.h"
#include "tests/support/test_database.h"
#include "tests/support/test_home.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

namespace {

// A panel with the airports 1, 2, 3 and 4 (CGK, DPS, SUB, KNO), the given row selected
// (-1: none).
void FillFour(TFrmTransits &frame, int selected)
{
    frame.addAirport(1, QStringLiteral("CGK"), QStringLiteral("Soekarno-Hatta"));
    frame.addAirport(2, QStringLiteral("DPS"), QStringLiteral("Ngurah Rai"));
    frame.addAirport(3, QStringLiteral("SUB"), QStringLiteral("Juanda"));
    frame.addAirport(4, QStringLiteral("KNO"), QStringLiteral("Kualanamu"));
    if (selected >= 0)
        frame.listBox()->setCurrentRow(selected);
    else
        frame.listBox()->clearSelection();
}

}  // namespace

class TestFrmTransitSelector : public QObject
{
    Q_OBJECT

private slots:
    // Each row runs the lines test once, with an id and the exact line the panel is expected to
    // show for the airport CGK.
    void lines_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("line");
        // Expected lines pad the id with leading zeros to whole groups of three digits: 12 becomes
        // 012, 1234 becomes 001234, and 0 still shows as 000.
        QTest::newRow("small id") << qint64(12) << "012 CGK - Soekarno-Hatta";
        QTest::newRow("four digits") << qint64(1234) << "001234 CGK - Soekarno-Hatta";
        QTest::newRow("id 0") << qint64(0) << "000 CGK - Soekarno-Hatta";
    }
    void lines()
    {
        QFETCH(qint64, id);
        QFETCH(QString, line);
        // The free function TransitLine and a line added to the frame must give the same text,
        // while the id list read back holds the plain, unpadded number.
        QCOMPARE(TransitLine(id, QStringLiteral("CGK"), QStringLiteral("Soekarno-Hatta")), line);
        TFrmTransits frame;
        QVERIFY(frame.addAirport(id, QStringLiteral("CGK"), QStringLiteral("Soekarno-Hatta")));
        QCOMPARE(frame.listBox()->item(0)->text(), line);
        QCOMPARE(frame.transitIds(), QString::number(id));
    }

    void idsInListOrder()
    {
        TFrmTransits frame;
        // A panel with no lines yields an empty id list.
        QCOMPARE(frame.transitIds(), QString());
        frame.addAirport(12, QStringLiteral("CGK"), QStringLiteral("Soekarno-Hatta"));
        frame.addAirport(7, QStringLiteral("DPS"), QStringLiteral("Ngurah Rai"));
        // Duplicates are accepted and kept as separate lines, so the id list follows insertion
        // order as "12,7,12".
        frame.addAirport(12, QStringLiteral("CGK"), QStringLiteral("Soekarno-Hatta"));  // the same twice
        QCOMPARE(frame.listBox()->count(), 3);
        QCOMPARE(frame.transitIds(), QStringLiteral("12,7,12"));
    }

    void moves_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("ids");
        QTest::addColumn<int>("selectedAfter");
        // selectedAfter is the row expected to be selected afterwards; -1 means none is selected
        // and -2 skips the check.
        QTest::newRow("up") << 2 << "up"
                            << "1,3,2,4" << 1;
        QTest::newRow("up on the first") << 0 << "up"
                                         << "1,2,3,4" << 0;
        QTest::newRow("up with none selected") << -1 << "up"
                                               << "1,2,3,4" << -1;
        QTest::newRow("down") << 1 << "down"
                              << "1,3,2,4" << 2;
        QTest::newRow("down on the last") << 3 << "down"
                                          << "1,2,3,4" << 3;
        QTest::newRow("down with none selected") << -1 << "down"
                                                 << "1,2,3,4" << -1;
        QTest::newRow("delete") << 1 << "delete"
                                << "1,3,4" << -2;
        QTest::newRow("delete with none selected") << -1 << "delete"
                                                   << "1,2,3,4" << -1;
        // "all" removes every line even with a row selected, and no confirmation box is shown for
        // it.
        QTest::newRow("delete all") << 1 << "all"
                                    << "" << -1;
        QTest::newRow("clear button") << -1 << "clear"
                                      << "" << -1;
    }
    void moves()
    {
        QFETCH(int, selected);
        QFETCH(QString, action);
        QFETCH(QString, ids);
        QFETCH(int, selectedAfter);
        // ScriptedAnswerer counts the message boxes the frame would show, so each action can be
        // checked to run without asking anything.
        ScriptedAnswerer boxes;
        TFrmTransits frame;
        FillFour(frame, selected);
        // Actions are found by object name and triggered directly, so these cases run the handlers
        // without the menu or key bindings; the clear case clicks the button named Button1.
        if (action == QLatin1String("up"))
            NamedChild<QAction>(frame, "acKeAtas")->trigger();
        else if (action == QLatin1String("down"))
            NamedChild<QAction>(frame, "acKeBawah")->trigger();
        else if (action == QLatin1String("delete"))
            NamedChild<QAction>(frame, "acHapus")->trigger();
        else if (action == QLatin1String("all"))
            NamedChild<QAction>(frame, "acHapusAll")->trigger();
        else
            NamedChild<QPushButton>(frame, "Button1")->click();
        QCOMPARE(frame.transitIds(), ids);
        QCOMPARE(boxes.count(), 0);  // never a question or an error
        if (selectedAfter == -2)
            return;  // what Qt selects after a removal is its own affair
        const QList<QListWidgetItem *> now = frame.listBox()->selectedItems();
        // The first selected item's row, or -1 when nothing is selected, is compared with the
        // expected row; for "up" from row 2 the selection follows the moved line to row 1.
        QCOMPARE(now.isEmpty() ? -1 : frame.listBox()->row(now.first()), selectedAfter);
    }

    // Rows of the start and drop points; -1 a point below the last line.
    void drag_data()
    {
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("dropRow");
        QTest::addColumn<QString>("ids");
        // A drop below the last line moves the dragged line to the end; a drop on a line puts the
        // dragged line at that line's row, so row 0 onto row 2 gives "2,3,1,4" and row 3 onto row
        // 1 gives "1,4,2,3".
        QTest::newRow("first below the last") << 0 << -1 << "2,3,4,1";
        QTest::newRow("first onto the third") << 0 << 2 << "2,3,1,4";
        QTest::newRow("last onto the second") << 3 << 1 << "1,4,2,3";
        QTest::newRow("onto itself") << 2 << 2 << "1,2,3,4";
        // A press below the lines picks no line, so the later drop on row 0 leaves the order
        // unchanged.
        QTest::newRow("start outside the lines") << -1 << 0 << "1,2,3,4";
    }
    void drag()
    {
        QFETCH(int, startRow);
        QFETCH(int, dropRow);
        QFETCH(QString, ids);
        TFrmTransits frame;
        // The list needs empty space under its fourth line so the point 20 pixels below it still
        // lies inside the viewport.
        frame.resize(300, 300);  // room below the last line
        FillFour(frame, -1);
        frame.show();
        TransitListBox *list = frame.listBox();
        const QPoint below(10, list->visualItemRect(list->item(3)).bottom() + 20);
        // Row -1 maps to the point below the lines, any other row to the centre of that line's
        // rectangle in viewport coordinates.
        auto pointOf = [&](int row) { return row < 0 ? below : list->visualItemRect(list->item(row)).center(); };
        // Press and release only record the start point in the list; dropAt then performs the move
        // directly, so no real drag session is run.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, pointOf(startRow));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, pointOf(startRow));
        QCOMPARE(list->startPoint(), pointOf(startRow));
        list->dropAt(pointOf(dropRow));
        QCOMPARE(frame.transitIds(), ids);
    }

    void listStaysWithinItsColumn()
    {
        ScriptedAnswerer boxes;
        TFrmTransits frame;
        // 24 ids of 3 digits and their commas: 95 characters.
        for (int i = 0; i < 24; ++i)
            QVERIFY(frame.addAirport(100 + i, QStringLiteral("XXX"), QStringLiteral("Bandara")));
        QCOMPARE(frame.transitIds().size(), 95);
        // Adding 10000 would need a comma and five digits, 95 + 6 = 101, over the limit, so it is
        // refused with one warning box and the list keeps 24 lines.
        QVERIFY(!frame.addAirport(10000, QStringLiteral("XXX"), QStringLiteral("Bandara")));  // 101
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(int(boxes.last().kind), int(BoxKind::Peringatan));
        QCOMPARE(frame.listBox()->count(), 24);
        // 1000 needs a comma and four digits, 95 + 5 = 100, which equals TransitIdsSize and is
        // accepted.
        QVERIFY(frame.addAirport(1000, QStringLiteral("XXX"), QStringLiteral("Bandara")));  // exactly 100
        QCOMPARE(frame.transitIds().size(), TFrmTransits::TransitIdsSize);
        // Even a one-digit id needs two more characters, making 102, so it is refused with a
        // second warning.
        QVERIFY(!frame.addAirport(1, QStringLiteral("XXX"), QStringLiteral("Bandara")));
        QCOMPARE(boxes.count(), 2);
        QVERIFY(frame.transitIds().endsWith(QLatin1String(",1000")));  // no id cut in half
    }

    void menuAndKeys()
    {
        TFrmTransits frame;
        // Expected order of the list's context actions; the empty string stands for the separator,
        // which the loop maps to an empty caption.
        const QStringList captions{"Tambah...", "Ke Atas", "Ke Bawah", "", "Hapus Dipilih", "Hapus Semua"};
        QStringList shown;
        for (QAction *action : frame.listBox()->actions())
            shown.append(action->isSeparator() ? QString() : action->text());
        QCOMPARE(shown, captions);

        // Row 1, holding id 2, is selected before the key clicks.
        FillFour(frame, 1);
        frame.show();
        frame.activateWindow();
        // The window is made active and the list focused so the key clicks reach the list's
        // shortcuts.
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        frame.listBox()->setFocus();
        // Ctrl+Down moves the selected line down and Ctrl+Up moves it back; Delete then removes
        // the selected line, id 2, and Ctrl+Delete removes the rest.
        QTest::keyClick(frame.listBox(), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(frame.transitIds(), QStringLiteral("1,3,2,4"));
        QTest::keyClick(frame.listBox(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(frame.transitIds(), QStringLiteral("1,2,3,4"));
        QTest::keyClick(frame.listBox(), Qt::Key_Delete);
        QCOMPARE(frame.transitIds(), QStringLiteral("1,3,4"));
        QTest::keyClick(frame.listBox(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(frame.transitIds(), QString());
    }

    void hidingKeepsTheLines()
    {
        TFrmTransits frame;
        FillFour(frame, -1);
        frame.show();
        // Hiding the panel must not clear the lines or the id list built from them.
        frame.hide();
        QCOMPARE(frame.transitIds(), QStringLiteral("1,2,3,4"));
    }

    void addFromTheAirports()
    {
        // The airport lookup reads its rows through the shared connection opened on a freshly
        // created test database.
        TestDatabase db;
        KV_CREATE_TEST_DATABASE(db);
        SharedConnection shared;
        KV_OPEN_SHARED_CONNECTION(shared, db);
        TestHome home;  // the lookup's grid keeps its layout there

        TFrmTransits frame;
        ScriptedDialogs dialogs;
        qint64 id = 0;
        QString iata;
        // Dialog scripts are used in queue order, one per lookup that opens: the first locates the
        // CGK row, records its id and code, and confirms; the second cancels.
        dialogs.queue<TFSelectKodeName>([&](TFSelectKodeName &lookup) {
            QVERIFY(lookup.rows()->rowCount() > 0);
            QVERIFY(lookup.rows()->locate(QStringLiteral("iata"), QStringLiteral("CGK")));
            id = lookup.rows()->value(QStringLiteral("id")).toLongLong();
            iata = lookup.rows()->value(QStringLiteral("iata")).toString();
            lookup.okClicked();
        });
        dialogs.queue<TFSelectKodeName>([](TFSelectKodeName &lookup) { lookup.cancelClicked(); });
        NamedChild<QAction>(frame, "acTambah")->trigger();
        NamedChild<QAction>(frame, "acTambah")->trigger();  // cancelled: nothing added
        // allDone confirms both scripted lookups were opened and handled.
        QVERIFY(dialogs.allDone());
        QCOMPARE(frame.listBox()->count(), 1);
        // The added line starts with the id formatted by FormatNumberGroup3 followed by the chosen
        // IATA code, the same prefix the lines test checks.
        QVERIFY(frame.listBox()->item(0)->text().startsWith(FormatNumberGroup3(QString(), id) + u' ' + iata + " - "));
        QCOMPARE(frame.transitIds(), QString::number(id));
    }

    void screenshot()
    {
        TFrmTransits frame;
        frame.resize(360, 160);
        FillFour(frame, 2);
        frame.show();
        // Grabbing the shown panel must give a non-null image; it is written out only when
        // KV_SHOT_DIR is set.
        const QImage shot = frame.grab().toImage();
        QVERIFY(!shot.isNull());
        if (!qEnvironmentVariableIsEmpty("KV_SHOT_DIR"))
            shot.save(qEnvironmentVariable("KV_SHOT_DIR") + QStringLiteral("/frm_transits.png"));
    }
};

// QTEST_MAIN supplies main for this test executable, and the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFrmTransitSelector)
#include "test_frm_transit_selector.moc"
