// Start-up locale, safe focusing, the search shortcut, Enter as Tab and the tie of a
// label to its field.
#include "core/records/date_utils.h"
#include "core/u_utils_init.h"
#include "core/ui_helpers.h"

#include <QAccessible>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Records the key events it receives.
class KeyRecorder : public QWidget
{
public:
    // StrongFocus lets setFocus put the keyboard focus here, so key events reach this widget.
    KeyRecorder() { setFocusPolicy(Qt::StrongFocus); }
    // Each received event is stored as its type with its key and modifiers, in arrival order.
    QList<std::pair<QEvent::Type, QKeyCombination>> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override { keys.append({e->type(), e->keyCombination()}); }
    void keyReleaseEvent(QKeyEvent *e) override { keys.append({e->type(), e->keyCombination()}); }
};

// A dialog of two fields and its default button, whose Enter moves on like Tab.
class EnterForm : public QDialog
{
public:
    // The in-class initializers below create first, second and ok before this body runs, so the
    // loop adds existing widgets in that order.
    EnterForm()
    {
        auto *layout = new QVBoxLayout(this);
        // The casts give the initializer list one element type, since it mixes line edits and a
        // button.
        for (QWidget *widget :
             {static_cast<QWidget *>(first), static_cast<QWidget *>(second), static_cast<QWidget *>(ok)})
            layout->addWidget(widget);
        // As the default button, ok would take Return and accept the dialog, unless
        // MoveOnWithEnter handles the key first.
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    QLineEdit *first = new QLineEdit(this);
    QLineEdit *second = new QLineEdit(this);
    QPushButton *ok = new QPushButton(QStringLiteral("OK"), this);

protected:
    // MoveOnWithEnter returns true when it handled the key; otherwise QDialog's own handling runs,
    // which covers the default button and Escape.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!MoveOnWithEnter(this, event))
            QDialog::keyPressEvent(event);
    }
};
}  // namespace

class TestUiHelpers : public QObject
{
    Q_OBJECT
private slots:
    // KALVENDORA_HOME is pointed at a new, empty temporary folder before InitUtils runs; the
    // QLocale built afterwards is the default one, with a comma for decimals and a dot for groups,
    // so 1234.5 prints as "1.234,50" and ShortDateFormat gives day-month-year with dashes.
    void initUtilsSetsTheWidgetLocale()
    {
        QTemporaryDir emptyHome;
        qputenv("KALVENDORA_HOME", emptyHome.path().toLocal8Bit());
        InitUtils();
        const QLocale locale;
        QCOMPARE(locale.decimalPoint(), QStringLiteral(","));
        QCOMPARE(locale.groupSeparator(), QStringLiteral("."));
        QCOMPARE(locale.toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
        QCOMPARE(QDate(2014, 3, 5).toString(QString::fromLatin1(ShortDateFormat)), QStringLiteral("05-03-2014"));
    }

    void focusControlSafe_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("focused");
        QTest::newRow("can take focus") << "normal" << true;
        QTest::newRow("hidden") << "hidden" << false;
        QTest::newRow("parent hidden") << "parentHidden" << false;
        QTest::newRow("disabled") << "disabled" << false;
        QTest::newRow("parent disabled") << "parentDisabled" << false;
        QTest::newRow("takes no focus") << "noFocus" << false;
    }
    // other holds the focus first, and target sits inside panel, so a hidden or disabled parent
    // can be tested apart from the field itself.
    void focusControlSafe()
    {
        QFETCH(QString, state);
        QFETCH(bool, focused);

        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *other = new QLineEdit;
        auto *panel = new QWidget;
        auto *target = new QLineEdit(panel);
        layout->addWidget(other);
        layout->addWidget(panel);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        other->setFocus();

        if (state == QLatin1String("hidden"))
            target->hide();
        else if (state == QLatin1String("parentHidden"))
            panel->hide();
        else if (state == QLatin1String("disabled"))
            target->setEnabled(false);
        else if (state == QLatin1String("parentDisabled"))
            panel->setEnabled(false);
        else if (state == QLatin1String("noFocus"))
            target->setFocusPolicy(Qt::NoFocus);

        FocusControlSafe(target);
        // The focus moves only when the target can take it; otherwise it stays on other.
        QCOMPARE(window.focusWidget(), focused ? static_cast<QWidget *>(target) : other);

        // A refused control is not left waiting for the focus either.
        panel->show();
        // Showing panel and target again checks that the refused call left no focus request
        // behind; the disabled states stay disabled.
        target->show();
        QCOMPARE(window.focusWidget(), focused ? static_cast<QWidget *>(target) : other);
    }

    // Passes only if the call returns for a null control.
    void focusControlSafeIgnoresNoControl() { FocusControlSafe(nullptr); }

    void sendCtrlFReachesTheFocusedWidget()
    {
        KeyRecorder grid;
        grid.show();
        grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        QCOMPARE(QApplication::focusWidget(), &grid);

        // SendCtrlF aims at the widget holding the focus; processEvents lets any posted key events
        // arrive before they are counted.
        SendCtrlF();
        QCoreApplication::processEvents();
        const QKeyCombination ctrlF(Qt::ControlModifier, Qt::Key_F);
        // Exactly one press and one release of Ctrl+F are expected.
        QCOMPARE(grid.keys.size(), 2);
        QCOMPARE(grid.keys.at(0), std::make_pair(QEvent::KeyPress, ctrlF));
        QCOMPARE(grid.keys.at(1), std::make_pair(QEvent::KeyRelease, ctrlF));
    }

    // The caption a screen reader announces for a field set in a row of its own, away
    // from its label: the label's text without the marks of its Alt key.
    // Enter and Return on a field go to the next field and press no default button; on a
    // button they press it; other keys are left to the field.
    // Return and either Enter, as an event or as the key code a grid reports; no other key.
    void enterKey_data()
    {
        // Modifiers do not matter: Ctrl with Return still counts as Enter, and keypad Enter
        // carries KeypadModifier as a real keypad press would.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("enter");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Return with Ctrl") << int(Qt::Key_Return) << int(Qt::ControlModifier) << true;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << false;
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
    }
    void enterKey()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, enter);
        // The event is built directly and never sent, so only IsEnterKey's reading of it is
        // tested.
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(IsEnterKey(&event), enter);
        // The overload taking a bare key code must agree with the one taking an event.
        QCOMPARE(IsEnterKey(key), enter);
    }

    void enterMovesOnLikeTab_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<bool>("accepted");
        // Return on a field moves on without accepting; keypad Enter on the last field moves to
        // OK; Return on the button accepts; a letter is typed into the field.
        QTest::newRow("Return on the first field") << "first" << int(Qt::Key_Return) << "second" << false;
        QTest::newRow("keypad Enter on the last field") << "second" << int(Qt::Key_Enter) << "ok" << false;
        QTest::newRow("Return on the button") << "ok" << int(Qt::Key_Return) << "ok" << true;
        QTest::newRow("a letter") << "first" << int(Qt::Key_A) << "first" << false;
    }
    void enterMovesOnLikeTab()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, focusAfter);
        QFETCH(bool, accepted);
        EnterForm form;
        const QHash<QString, QWidget *> widgets = {{"first", form.first}, {"second", form.second}, {"ok", form.ok}};
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        widgets.value(from)->setFocus();
        // Key_Enter is sent with KeypadModifier, as a keypad press would carry it.
        QTest::keyClick(widgets.value(from), Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // result() is Accepted only after accept ran, which the button's clicked signal triggers.
        QCOMPARE(form.result() == QDialog::Accepted, accepted);
        // The focus is checked only while the form is still open.
        if (!accepted)
            QCOMPARE(form.focusWidget(), widgets.value(focusAfter));
        if (key == Qt::Key_A)
            QCOMPARE(form.first->text(), QStringLiteral("a"));
    }

    // The announced name is the label's text with Alt-key marks removed and "&&" turned into "&";
    // a field that already has a name of its own keeps it.
    void tieLabelNamesTheField_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("ownName");
        QTest::addColumn<QString>("announced");
        QTest::newRow("plain") << "Customer"
                               << ""
                               << "Customer";
        QTest::newRow("Alt key") << "No &Tiket"
                                 << ""
                                 << "No Tiket";
        QTest::newRow("an ampersand itself") << "Bank && Rekening"
                                             << ""
                                             << "Bank & Rekening";
        QTest::newRow("a name of its own stays") << "Kd. Booking/Flight No./Rute"
                                                 << "Kd. Booking"
                                                 << "Kd. Booking";
    }
    void tieLabelNamesTheField()
    {
        QFETCH(QString, caption);
        QFETCH(QString, ownName);
        QFETCH(QString, announced);

        QWidget window;
        auto *label = new QLabel(caption, &window);
        auto *row = new QWidget(&window);  // the field is not the label's sibling
        auto *field = new QLineEdit(row);
        field->setAccessibleName(ownName);
        // Besides the name, TieLabel sets the field as the label's buddy.
        TieLabel(label, field);
        QCOMPARE(label->buddy(), field);
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), announced);
    }

    // A date typed into a period's date edit is read once, when editing ends: not at every
    // digit that happens to make a valid date on the way.
    void periodDateIsReadWhenEditingEnds()
    {
        QWidget window;
        // The edit is created with the name dp1 under window.
        QDateEdit *edit = NewPeriodDateEdit(QStringLiteral("dp1"), &window);
        edit->setDate(QDate(2026, 1, 1));
        QCOMPARE(edit->displayFormat(), QStringLiteral("dd/MM/yyyy"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        edit->setFocus();
        // read collects every date the edit reports through dateChanged.
        QList<QDate> read;
        connect(edit, &QDateEdit::dateChanged, &window, [&read](const QDate &date) { read << date; });
        // Selecting the year section makes the typed digits replace the year.
        edit->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(edit, QStringLiteral("2025"));  // 2, 20, 202: each a valid year
        // No date is reported while the digits are being typed.
        QVERIFY(read.isEmpty());
        // Return ends the editing, and a single change with the finished year is reported.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(read, QList<QDate>{QDate(2025, 1, 1)});
    }
};

QTEST_MAIN(TestUiHelpers)
#include "test_ui_helpers.moc"
