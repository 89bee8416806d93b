#pragma once
// TFMain: the program's main window, a multiple-document frame. Every function opens
// as a child window of its work area or as a modal dialog over it.

#include <QMainWindow>

class QMdiArea;
class QLabel;

class TFMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFMain(QWidget *parent = nullptr);

    QMdiArea *workArea() const { return m_workArea; }

private:
    void buildStatusBar();

    QMdiArea *m_workArea = nullptr;
    QLabel *m_unitLabel = nullptr;
};
