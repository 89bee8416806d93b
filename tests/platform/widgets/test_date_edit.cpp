// The program's date field: a date typed the way clerks type it (with or without the
// slashes, over a selection, at the start of the date shown, into an empty field) is
// taken as typed; a text that is no date (an impossible day or month, the 29th of
// February of a year that is not a leap year, a two-digit year, nothing) is refused with
// a warning that says why, stays as typed, and changes no date. The field is one Tab stop,
// its parts step with the arrows, and an action or a dialog's OK is refused while the
// field holds a text that is no date.
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/modal_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QDate Shown(2026, 2, 15);
const QString HowToType = QStringLiteral(" Ketik tanggal sebagai dd/mm/yyyy (tahun empat angka), misalnya 28/02/2026.");

// A window with the date field between two line edits, shown and active.
struct DateWindow
{
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    DateEdit *date = new DateEdit(Shown, &window);
    QLineEdit *after = new QLineEdit(&window);

    DateWindow()
    {
        before->setObjectName(QStringLiteral("before"));
        date->setObjectName(QStringLiteral("date"));
        after->setObjectName(QStringLiteral("after"));
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(date);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
    }
    QLineEdit *text() const { return date->findChild<QLineEdit *>(); }
};

// The warnings shown while it lives.
struct Warnings
{
    QStringList texts;
    Warnings()
    {
        SetMessageBoxAnswerer([this](BoxKind kind, const QString &, const QString &text) {
            texts << (kind == BoxKind::Peringatan ? text : QStringLiteral("other box: ") + text);
            return mrYa;
        });
    }
    ~Warnings() { SetMessageBoxAnswerer({}); }
};

// Types into the focused field the way the case says.
void Type(DateWindow &w, const QString &way, const QString &keys)
{
    w.date->setFocus(Qt::MouseFocusReason);
    if (way == QLatin1String("over a selection")) {
        QTest::keyClick(w.date, Qt::Key_A, Qt::ControlModifier);
    } else if (way == QLatin1String("at the start")) {
        QTest::keyClick(w.date, Qt::Key_Home);
    } else if (way == QLatin1String("into an empty field")) {
        QTest::keyClick(w.date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.date, Qt::Key_Delete);
    }
    QTest::keyClicks(w.date, keys);
}

}  // namespace

class TestDateEdit : public QObject
{
    Q_OBJECT
private slots:
    void typedDates_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("taken");      // invalid: refused
        QTest::addColumn<QString>("refusal");  // the warning when refused
        const QDate date(2026, 2, 28);
        for (const char *way : {"over a selection", "at the start", "into an empty field"}) {
            QTest::addRow("28/02/2026 %s", way) << way << "28/02/2026" << date << QString();
            QTest::addRow("28022026 %s", way) << way << "28022026" << date << QString();
        }
        QTest::newRow("single digits") << "over a selection"
                                       << "1/3/2026" << QDate(2026, 3, 1) << QString();
        QTest::newRow("dashes") << "over a selection"
                                << "28-02-2026" << date << QString();
        QTest::newRow("leap day of a leap year") << "over a selection"
                                                 << "29/02/2028" << QDate(2028, 2, 29) << QString();
        const auto absent = [](const char *typed) {
            return QStringLiteral("Tanggal %1 tidak ada di kalender.").arg(QLatin1String(typed)) + HowToType;
        };
        QTest::newRow("31/02") << "over a selection"
                               << "31/02/2026" << QDate() << absent("31/02/2026");
        QTest::newRow("29/02 of 2027") << "over a selection"
                                       << "29/02/2027" << QDate() << absent("29/02/2027");
        QTest::newRow("29022027 at the start") << "at the start"
                                               << "29022027" << QDate() << absent("29022027");
        QTest::newRow("00/01") << "over a selection"
                               << "00/01/2026" << QDate() << absent("00/01/2026");
        QTest::newRow("32/12") << "over a selection"
                               << "32/12/2026" << QDate() << absent("32/12/2026");
        QTest::newRow("month 13") << "into an empty field"
                                  << "01/13/2026" << QDate() << absent("01/13/2026");
        QTest::newRow("two-digit year") << "over a selection"
                                        << "28/02/26" << QDate()
                                        << QStringLiteral("\"28/02/26\" bukan tanggal.") + HowToType;
        QTest::newRow("two-digit year at the start")
            << "at the start"
            << "28/02/26" << QDate() << QStringLiteral("\"28/02/26\" bukan tanggal.") + HowToType;
        QTest::newRow("six digits") << "over a selection"
                                    << "280226" << QDate() << QStringLiteral("\"280226\" bukan tanggal.") + HowToType;
        QTest::newRow("empty") << "into an empty field"
                               << "" << QDate() << QStringLiteral("Tanggal belum diisi.") + HowToType;
    }
    void typedDates()
    {
        QFETCH(QString, way);
        QFETCH(QString, keys);
        QFETCH(QDate, taken);
        QFETCH(QString, refusal);
        Warnings warnings;
        DateWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QSignalSpy changes(w.date, &QDateEdit::dateChanged);
        Type(w, way, keys);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (taken.isValid()) {
            QCOMPARE(warnings.texts, QStringList());
            QCOMPARE(w.date->date(), taken);
            QCOMPARE(w.text()->text(), taken.toString(QStringLiteral("dd/MM/yyyy")));
            QCOMPARE(QApplication::focusWidget(), w.after);  // one Tab left the field
            QCOMPARE(changes.count(), 1);
        } else {
            QCOMPARE(warnings.texts, QStringList{refusal});
            QCOMPARE(w.text()->text(), keys);  // as typed
            QVERIFY(w.date->hasFocus());
            QCOMPARE(w.date->date(), Shown);
            QCOMPARE(changes.count(), 0);
            // Enter is refused the same way; the text stays.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(warnings.texts, (QStringList{refusal, refusal}));
            QCOMPARE(w.text()->text(), keys);
        }
    }

    // One Tab stop each way, the whole date selected when Tab brings the focus; the parts
    // step with the arrows at the cursor.
    void oneTabStopAndArrows()
    {
        DateWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.before->setFocus();
        QTest::keyClick(w.before, Qt::Key_Tab);
        QVERIFY(w.date->hasFocus());
        QCOMPARE(w.text()->selectedText(), QStringLiteral("15/02/2026"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.after);
        QTest::keyClick(w.after, Qt::Key_Backtab);
        QVERIFY(w.date->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), w.before);

        w.date->setFocus(Qt::MouseFocusReason);
        w.text()->setCursorPosition(4);  // in the month
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(w.date->date(), QDate(2026, 3, 15));
        w.text()->deselect();
        w.text()->setCursorPosition(9);  // in the year
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(w.date->date(), QDate(2025, 3, 15));
        QCOMPARE(w.text()->text(), QStringLiteral("15/03/2025"));
    }

    // Left by the mouse with a text that is no date, the field keeps it; the next action
    // of its window is refused with the warning and the field focused; a dialog's OK too.
    void actionsWaitForADate()
    {
        Warnings warnings;
        DateWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        Type(w, QStringLiteral("over a selection"), QStringLiteral("31/02/2026"));
        w.after->setFocus(Qt::MouseFocusReason);
        QCOMPARE(w.text()->text(), QStringLiteral("31/02/2026"));
        QCOMPARE(w.date->date(), Shown);
        bool ran = false;
        QVERIFY(!RunAction([&] { ran = true; }));
        QVERIFY(!ran);
        QCOMPARE(warnings.texts.size(), 1);
        QVERIFY(warnings.texts.first().startsWith(QStringLiteral("Tanggal 31/02/2026 tidak ada di kalender.")));
        QVERIFY(w.date->hasFocus());

        // Typed right, the action runs with it.
        Type(w, QStringLiteral("over a selection"), QStringLiteral("01032026"));
        w.after->setFocus(Qt::MouseFocusReason);
        QDate seen;
        QVERIFY(RunAction([&] { seen = w.date->date(); }));
        QCOMPARE(seen, QDate(2026, 3, 1));

        TagDialog dialog;
        auto *field = new DateEdit(Shown, &dialog);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(field);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("29/02/2027"));
        dialog.done(TagAccepted);
        QVERIFY(dialog.isVisible());
        QCOMPARE(warnings.texts.size(), 2);
        dialog.done(TagCancelled);
        QVERIFY(!dialog.isVisible());
    }

    // A date set by the program is shown as it is; nothing typed is lost by it.
    void setByTheProgram()
    {
        DateEdit edit;
        edit.setDate(QDate(2024, 12, 31));
        QCOMPARE(edit.findChild<QLineEdit *>()->text(), QStringLiteral("31/12/2024"));
        QCOMPARE(edit.typedDateRefusal(), QString());
    }
};

QTEST_MAIN(TestDateEdit)
#include "test_date_edit.moc"
