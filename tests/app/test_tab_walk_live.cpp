// Every window of the program walked with the keyboard alone: logged in as the
// administrator on a database with the demo rows, each menu item that opens a window is
// triggered, and the dialogs behind the buttons of the windows (the payment history, the
// journals of a booking and the journal view, the cancellation, the customer, supplier
// and account editors, ...) are opened too. In each, Tab is pressed from its first
// control round the window, then Shift+Tab the other way round; a walk fails when a
// control that takes the focus by Tab is never reached, or when the focus stays in one
// control (a keyboard trap), or leaves the window. In every grid met, Ctrl+Tab and
// Ctrl+Shift+Tab leave the grid at once, whatever Tab does inside it.
//
// A control is one stop, its inner parts included (a combo box's edit, a cell's editor
// stand for their box and grid). An editable grid takes one press per shown cell before it
// lets go (Tab walks its cells), and a time field one per part (hour, minute); every other
// control, a date field too, is left by one.
#include "app/main_menu.h"
#include "app/umain.h"
#include "platform/grid/data_grid.h"
#include "platform/login/login_dialog.h"
#include "session/u_pilih_cabang.h"
#include "tests/app/menu_windows.h"
#include "tests/support/live_program.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

namespace {

// The control a focused widget belongs to: a combo box or a spin box for its line edit, the
// grid (its table view) for a cell's editor.
QWidget *stopOf(QWidget *widget, QWidget *window)
{
    QWidget *stop = widget;
    for (QWidget *up = widget ? widget->parentWidget() : nullptr; up && up != window; up = up->parentWidget()) {
        if (qobject_cast<QComboBox *>(up) || qobject_cast<QAbstractSpinBox *>(up)
            || qobject_cast<QAbstractItemView *>(up))
            stop = up;
    }
    return stop;
}

QString nameOf(QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    QString name = widget->objectName();
    if (name.isEmpty() && widget->parentWidget())
        name = widget->parentWidget()->objectName() + QStringLiteral("/?");
    if (!widget->accessibleName().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(widget->accessibleName());
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        name += QStringLiteral(" \"%1\"").arg(StrippedText(button->text()));
    return QStringLiteral("%1 (%2)").arg(name, QString::fromLatin1(widget->metaObject()->className()));
}

// The controls of the window that Tab is to reach, in the Tab order of the window it sits
// in (a child window's frame, a dialog): shown, enabled, taking the focus by Tab, and not
// the inner part of another control. A control left out of that order (its window's own
// cycle cut off from it) is not reached from the window.
QList<QWidget *> tabStops(QWidget *window)
{
    QList<QWidget *> stops;
    // The whole chain of the top-level window, from its start: a window may stand
    // anywhere in it (one with a focus proxy stands beside its proxy).
    QWidget *top = window->window();
    for (QWidget *w = top->nextInFocusChain(); w && w != top; w = w->nextInFocusChain()) {
        if (!window->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)
            || w->focusProxy())
            continue;  // a widget with a focus proxy (a tab widget's bar) is reached through it
        if (stopOf(w, window) != w || w->inherits("QToolBarExtension") || qobject_cast<QTabBar *>(w->parentWidget()))
            continue;
        bool insideOther = false;  // a window inside the window (an MDI area's sub-window)
        for (QWidget *up = w->parentWidget(); up && up != window; up = up->parentWidget())
            insideOther = insideOther || qobject_cast<QMdiSubWindow *>(up);
        if (!insideOther && !stops.contains(w))
            stops.append(w);
    }
    return stops;
}

// How many presses in a row a control may keep the focus: an editable grid one per shown
// cell, a time field one per part, any other control (a date field too) one.
int pressesHeld(QWidget *stop)
{
    if (auto *view = qobject_cast<QTableView *>(stop)) {
        auto *grid = qobject_cast<DataGrid *>(view->parentWidget());
        if (!grid || !grid->isEditable() || !view->model())
            return 1;
        int shownColumns = 0;
        for (int column = 0; column < view->model()->columnCount(); ++column)
            shownColumns += view->isColumnHidden(column) ? 0 : 1;
        return qMax(1, view->model()->rowCount() * shownColumns);
    }
    if (auto *time = qobject_cast<QTimeEdit *>(stop))
        return qMax(1, time->sectionCount());
    return 1;
}

}  // namespace

class TestTabWalkLive : public QObject
{
    Q_OBJECT
    LiveProgram m_program;
    QStringList m_faults;    // of the running test function
    QStringList m_walked;    // captions of the windows walked
    bool m_walking = false;  // a dialog that opens while a walk runs is closed, not walked
    // The buttons or actions to press inside a dialog of a class once it is walked (each
    // dialog they open is walked by the same driver).
    QHash<QString, QStringList> m_insideDialog;
    QHash<QString, std::function<void(QDialog &)>> m_answerDialog;

    void fault(QWidget *window, const QString &what)
    {
        m_faults.append(WindowCaption(window) + QStringLiteral(": ") + what);
    }

    // Tab (or Shift+Tab) round the window from its first control (its last).
    void walk(QWidget *window, bool forward)
    {
        const QList<QWidget *> stops = tabStops(window);
        if (stops.isEmpty())
            return fault(window, QStringLiteral("none of its controls is in the Tab order of the window it sits in"));
        QWidget *start = forward ? stops.first() : stops.last();
        start->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        QApplication::processEvents();
        int budget = 0;
        for (QWidget *stop : stops)
            budget += pressesHeld(stop);
        budget += 2;
        QSet<QWidget *> reached;
        QPointer<QWidget> previous;
        int held = 0;
        const QString direction = forward ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab");
        for (int press = 0; press <= budget; ++press) {
            QWidget *focused = QApplication::focusWidget();
            if (!focused) {
                // A box the window showed on leaving a field (and the test closed) took the
                // window's activation with it: the focus comes back where it was.
                window->activateWindow();
                QApplication::setActiveWindow(window->window());
                QApplication::processEvents();
                focused = QApplication::focusWidget();
            }
            if (!focused || !window->isAncestorOf(focused))
                return fault(window,
                             QStringLiteral("%1 took the focus out of the window, to %2 (after %3)")
                                 .arg(direction, nameOf(focused), nameOf(previous)));
            QWidget *stop = stopOf(focused, window);
            if (qEnvironmentVariableIsSet("KV_WALK_TRACE"))
                qDebug().noquote() << WindowCaption(window) << direction << nameOf(focused) << "->" << nameOf(stop);
            held = stop == previous ? held + 1 : 1;
            reached.insert(stop);
            if (stop == start && press > 0 && (held == 1 || stops.size() == 1))
                break;  // round the window (a window of one control: back in it)
            if (held > pressesHeld(stop))
                return fault(
                    window, QStringLiteral("%1 does not leave %2 (%3 presses)").arg(direction, nameOf(stop)).arg(held));
            previous = stop;
            QTest::keyClick(focused, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                            forward ? Qt::NoModifier : Qt::ShiftModifier);
        }
        for (QWidget *stop : stops)
            if (!reached.contains(stop) && stop->isVisible())
                fault(window, QStringLiteral("%1 never reaches %2").arg(direction, nameOf(stop)));
    }

    // Ctrl+Tab and Ctrl+Shift+Tab leave every grid of the window that holds rows (the
    // program's grid; Qt's own lists take no Ctrl+Tab, and Tab leaves them).
    void ctrlTabLeavesGrids(QWidget *window)
    {
        const QList<QWidget *> stops = tabStops(window);
        for (QWidget *stop : stops) {
            auto *view = qobject_cast<QTableView *>(stop);
            if (!view || !qobject_cast<DataGrid *>(view->parentWidget()) || !view->model()
                || view->model()->rowCount() == 0 || stops.size() == 1)
                continue;
            for (const bool forward : {true, false}) {
                view->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(view, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                                forward ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
                QWidget *focused = QApplication::focusWidget();
                if (!focused || stopOf(focused, window) == view)
                    fault(window,
                          QStringLiteral("%1 does not leave %2")
                              .arg(forward ? QStringLiteral("Ctrl+Tab") : QStringLiteral("Ctrl+Shift+Tab"),
                                   nameOf(view)));
            }
        }
    }

    void walkWindow(QWidget *window)
    {
        const bool wasWalking = std::exchange(m_walking, true);
        QApplication::processEvents();
        m_walked.append(WindowCaption(window));
        walk(window, true);
        walk(window, false);
        ctrlTabLeavesGrids(window);
        m_walking = wasWalking;
    }

    // Presses what the window names `text` (PressNamed); a fault when there is none.
    bool press(QWidget *window, const QString &text)
    {
        if (PressNamed(window, text))
            return true;
        if (text.startsWith(QStringLiteral("row:")))
            fault(window, QStringLiteral("no row shows \"%1\"").arg(text.mid(4)));
        else
            fault(window, QStringLiteral("nothing to press named \"%1\"").arg(text));
        return false;
    }

    void driveDialog(QDialog &dialog)
    {
        const QString className = QString::fromLatin1(dialog.metaObject()->className());
        if (auto answer = m_answerDialog.value(className)) {
            answer(dialog);
            return;
        }
        if (m_walking) {
            dialog.close();  // opened by leaving a field during a walk: not a window of the menu
            return;
        }
        dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&dialog))
            qWarning("the dialog was not made active");
        walkWindow(&dialog);
        for (const QString &text : m_insideDialog.value(className)) {
            if (!dialog.isVisible())
                break;
            press(&dialog, text);
            QApplication::processEvents();
        }
        if (dialog.isVisible())
            dialog.close();
    }

    // The sub-windows opened since `before`: each is walked, its dialogs opened by the
    // presses given, then closed.
    void walkNewChildren(const QList<QMdiSubWindow *> &before, const QStringList &presses)
    {
        for (QMdiSubWindow *sub : m_program.workArea()->subWindowList()) {
            if (before.contains(sub))
                continue;
            m_program.window()->activateWindow();
            QApplication::setActiveWindow(m_program.window());
            m_program.workArea()->setActiveSubWindow(sub);
            QApplication::processEvents();
            walkWindow(sub->widget());
            for (const QString &text : presses) {
                const QList<QMdiSubWindow *> beforePress = m_program.workArea()->subWindowList();
                if (press(sub->widget(), text))
                    walkNewChildren(beforePress, {});
            }
        }
        for (QMdiSubWindow *sub : m_program.workArea()->subWindowList())
            if (!before.contains(sub))
                sub->close();
        QApplication::processEvents();
    }

    void reportFaults()
    {
        const QStringList faults = std::exchange(m_faults, {});
        m_program.errors().clear();  // a field left may warn: that is the window's own rule
        for (const QString &line : faults)
            qWarning().noquote() << line;
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 keyboard faults, listed above").arg(faults.size())));
    }

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_program.database());
        QVERIFY2(m_program.prepare([this](QDialog &dialog) { driveDialog(dialog); }),
                 qPrintable(m_program.errorText()));
        m_answerDialog.insert(QStringLiteral("TFLogin"),
                              [](QDialog &dialog) { LiveProgram::LogInAsAdmin(static_cast<TFLogin &>(dialog)); });
        m_answerDialog.insert(QStringLiteral("TFPilihCabang"), [](QDialog &dialog) {
            QVERIFY(LiveProgram::ChooseUnit(static_cast<TFPilihCabang &>(dialog), QStringLiteral("001")));
        });
        // The dialogs behind buttons of dialogs: the passenger dialog and the customer window
        // of the new-issue form, the journal view of the journals of a booking.
        m_insideDialog.insert(QStringLiteral("TFNewIssued"), {QStringLiteral("Add")});
        m_insideDialog.insert(QStringLiteral("TFShowIssuedJurnal"), {QStringLiteral("Detail...")});
        QVERIFY2(m_program.start(QRect(0, 30, 1366, 768 - 40 - 30)), qPrintable(m_program.errorText()));
        QVERIFY(QTest::qWaitForWindowExposed(m_program.window()));
        QApplication::processEvents();
        m_faults.clear();
    }

    void cleanupTestCase() { m_program.stop(); }

    // The windows of the menu (MenuWindowItems), each with the dialogs behind its buttons.
    void menuWindows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("presses");  // inside the child window it opens
        const QHash<QString, QStringList> presses = MenuWindowPresses();
        for (const QString &item : MenuWindowItems(m_program.window()))
            QTest::newRow(qPrintable(item)) << item << presses.value(item);
    }

    void menuWindows()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, presses);
        const QList<QMdiSubWindow *> before = m_program.workArea()->subWindowList();
        const int walkedBefore = int(m_walked.size());
        MenuAction(m_program.window(), item)->trigger();
        QApplication::processEvents();
        walkNewChildren(before, presses);
        QVERIFY2(m_walked.size() > walkedBefore, "the item opened no window");
        reportFaults();
    }
};

QTEST_MAIN(TestTabWalkLive)
#include "test_tab_walk_live.moc"
