#pragma once
// A main window for the tests of a window that talks to it (core/main_frame.h): it keeps
// the child windows registered with it (the test owns and deletes them), counts the log
// offs it was asked for, and has a report frame of its own. Install it with SetMainFrame
// and take it back with SetMainFrame(nullptr).

#include "core/main_frame.h"
#include "platform/report/report_frame.h"

#include <QList>

class QWidget;

class FakeMainFrame : public MainFrame
{
public:
    void registerChild(QWidget *child) override { children.append(child); }
    void showBalloon(int, int, int, const QString &, const QString &) override {}
    ReportFrame &reportFrame() override { return frame; }
    bool logOffNow() override
    {
        ++logOffs;
        return true;
    }

    QList<QWidget *> children;  // in the order they were registered
    int logOffs = 0;
    ReportFrame frame;
};
