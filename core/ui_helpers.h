#pragma once
// Small helpers for moving the user's focus, for naming fields and for rows of fields.

class QDateEdit;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QString;
class QWidget;

// Gives the control the focus of its window, but only when it can take the focus, is
// visible and enabled and sits in a window; otherwise (or for no control) does nothing.
void FocusControlSafe(QWidget *control);

// Asks the focused widget to open its search panel, by posting Ctrl+F to it (press and
// release). The grids open their search panel on Ctrl+F; the search buttons of the list
// windows focus their grid and call this. Nothing happens when no widget has the focus.
void SendCtrlF();

// True for Enter and Return (the keypad's Enter too), as an event or as a key code.
bool IsEnterKey(const QKeyEvent *key);
bool IsEnterKey(int key);

// Enter as Tab, the habit of the entry forms: Enter or Return on a field moves the focus
// to the window's next field, as Tab does. Called from the window's key handling (its
// keyPressEvent, or an event filter on its fields): true when the focus moved and the key
// is used up; false for any other key, without a focused field, and on a push button,
// which Enter presses as usual.
bool MoveOnWithEnter(QWidget *window, const QKeyEvent *key);

// Ties the label to its field: Alt with the label's underlined letter focuses the field,
// and a screen reader announces the label's caption as the field's name. Qt finds the
// label of a field by itself only when both have the same parent widget; a field set in a
// row of its own (beside its button, or several fields behind one label) is not found so,
// so the field also takes the caption (without "&") as its accessible name, unless it
// has one already.
void TieLabel(QLabel *label, QWidget *field);

// A new row for labels and their fields, with the given margins. Its spacing is set
// here: a row inside a window whose own layout has no spacing would take that, and its
// labels would touch their fields.
QHBoxLayout *NewFieldRow(int left, int top, int right, int bottom);

// A date of a statement's or a list's period ("dd/MM/yyyy", with the calendar). A typed
// date counts when it is complete (Enter, or leaving the field), not at every digit:
// each change reads the whole statement or list again.
QDateEdit *NewPeriodDateEdit(const QString &name, QWidget *parent);
