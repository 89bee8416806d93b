#pragma once
// The end-of-program work that runs after the user confirmed closing the program and the
// child windows were asked to close, in this order: the automatic backup for the end,
// dropping the session's work tables (the user's token, "tbl_neraca" tables included),
// freeing the shared airport list. Each step is filled by the part of the program that
// owns it; an empty step is skipped.

#include <QList>
#include <QString>

#include <functional>

struct ShutdownSteps
{
    std::function<void()> autoBackup;
    std::function<void()> dropSessionTables;
    std::function<void()> freeAirportList;
};

struct GuardedStep
{
    QString name;
    std::function<void()> run;
};

// Runs the steps in order. A step that throws is reported in the "Error" box with its
// message (on standard error with its name too) and the steps after it still run, so
// the program still ends.
void RunGuardedSteps(const QList<GuardedStep> &steps);
