#pragma once
// Small helpers for moving the user's focus.

class QWidget;

// Gives the control the focus of its window, but only when it can take the focus, is
// visible and enabled and sits in a window; otherwise (or for no control) does nothing.
void FocusControlSafe(QWidget *control);

// Asks the focused widget to open its search panel, by posting Ctrl+F to it (press and
// release). The grids open their search panel on Ctrl+F; the search buttons of the list
// windows focus their grid and call this. Nothing happens when no widget has the focus.
void SendCtrlF();
