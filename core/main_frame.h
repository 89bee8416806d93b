#pragma once
// What the windows of the program need from the main window, without knowing it: the
// registration of a child window on the window bar, the balloon, the shared report
// frame, the log off, and what a restore of the whole database asks of it. The main window installs itself at creation
// (SetMainFrame).
//
// A child window is created with no parent, given its caption and settings, and then
// registered: the button on the window bar keeps the caption the window had then.
//
//     auto *window = new TFJurnalNonRutin;
//     window->setFilterJenis("PJ");
//     window->setWindowTitle("Jurnal Pajak");
//     RegisterChild(window);

#include <QString>

class QMenu;
class QWidget;
class ReportFrame;

class MainFrame
{
public:
    virtual ~MainFrame() = default;

    // Puts the window into the frame's work area as a child window that frees itself when
    // closed, gives it a name unique among the open windows (its class name without the
    // leading "T" when it has none), shows it and adds its button to the window bar.
    virtual void registerChild(QWidget *child) = 0;
    virtual void showBalloon(int x, int y, int milliseconds, const QString &header, const QString &text) = 0;
    virtual ReportFrame &reportFrame() = 0;
    // Closes every child window and logs the user off without asking; the login follows
    // (a cancelled login ends the program). False when nobody was logged off (a child
    // refused to close, or there is no session).
    virtual bool logOffNow() { return false; }
    // Before a restore replaces every table: the child windows close (their rows may be
    // gone afterwards, and a window's work must not wait on a table the restore drops) and
    // nothing reads the database by itself until restoreFinished (the summary's timer).
    // False when a child refused to close; then the restore does not start.
    virtual bool prepareForRestore() { return true; }
    // After the restore, whether it succeeded or was undone: the summary "Ringkasan" is
    // read again and its timer goes on as before.
    virtual void restoreFinished() {}
};

// The main window (not owned); nullptr: none.
void SetMainFrame(MainFrame *frame);
MainFrame *GetMainFrame();

// The routines of the main window the other windows call. Without a main window a child
// is shown as a window of its own, and a balloon is not shown.
void RegisterChild(QWidget *child);
void ShowBalloon(int x, int y, int milliseconds, const QString &header, const QString &text);
bool LogOffNow();          // false without a main window
bool PrepareForRestore();  // true without a main window
void RestoreFinished();

// The main window's menu of that object name ("ransaksi1", "Transaksi"), for a window that
// offers the same items: it shows the menu's own actions, so the user's rights on them hold
// there too. nullptr when no top-level window has such a menu.
QMenu *MainWindowMenu(const QString &name);

// Creates a window of the class with no parent (the application owns it) and registers it.
template <class Form>
Form *OpenChild()
{
    auto *form = new Form;
    RegisterChild(form);
    return form;
}
