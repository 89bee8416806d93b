#pragma once
// Window names made unique: a window is named after its class ("FSupplier"); while a
// window of that name is open, the next one gets "_1" appended, then "_2", and so on.
// Names matter beyond the code: the grid layouts are stored under them.

#include <QString>

class QWidget;

// The name itself when no other live widget carries it, else the name with the lowest
// free suffix "_1", "_2", ...
QString UniqueWindowName(const QString &name, const QWidget *except = nullptr);
// Names the window so.
void SetUniqueWindowName(QWidget *window, const QString &name);
