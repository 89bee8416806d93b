#pragma once
// DateEdit: the one date field of the program, shown as "dd/MM/yyyy".
//
// It takes a date as the clerk types it and never turns it into another by itself:
//   - "28/02/2026" or "28022026" (a day and a month of one or two digits between "/",
//     "-" or "."; eight digits without them), the year always of four digits;
//   - typed over a selection (Ctrl+A, the whole field selected by Tab or by its label's
//     Alt key) it replaces the selection; typed at the start of a date it replaces the
//     date, as if the date had been selected;
//   - a text that is no date the field can take (31/02/2026, 29/02 of a year that is not
//     a leap year, 00/01/2026, 32/12/2026, a two-digit year, nothing) stays as typed. Tab,
//     Shift+Tab and Enter are refused with a warning that says why, and the focus stays;
//     left by the mouse, the field keeps the text, and the next action of the window (a
//     save, a refresh; RunAction) is refused with the same warning, the field focused;
//   - the field is one Tab stop: Tab leaves it whole. Its day, month and year are
//     changed with the arrows (Up and Down step the part at the cursor) or by typing.
// What is typed becomes the field's date once it is a whole date it can take (with
// keyboard tracking, at once; without, when the field is left or an action starts).
// `date()` is never a date the field did not show as taken.

#include <QDateEdit>

class DateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);
    explicit DateEdit(const QDate &date, QWidget *parent = nullptr);
    ~DateEdit() override;

    // What is wrong with the text now in the field, as the warning says it; empty when it
    // holds a date the field takes.
    QString typedDateRefusal() const;

    // Takes what is typed: a date the field takes becomes its date (dateChanged when it
    // moved) and true is returned; otherwise the warning is shown, the field keeps its
    // text and the focus, and false is returned.
    bool takeTypedDate();

    // Takes what is typed in the date fields that can be edited within `scope` (a window,
    // a dialog), or, without a scope, in every shown one. The first refused field is
    // focused and its warning shown; false then.
    static bool takeTypedDates(const QWidget *scope);
    // The same within the window (an MDI child, a dialog, the main window) where the
    // focus stands, as an action starts: what the action reads is what the fields show.
    static bool takeTypedDatesOfFocusedWindow();

protected:
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    QDateTime dateTimeFromText(const QString &text) const override;

private:
    void setUp();
};

// Reads a date as the clerk typed it (see above). An invalid date when the text holds
// none; the reason in Indonesian goes to *refusal.
QDate ReadTypedDate(const QString &text, QString *refusal = nullptr);
