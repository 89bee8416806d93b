#pragma once
// The program's application object. Actions catch what they throw at their own boundary
// (RunAction, which every menu action passes through by ConnectWithRight). Should an
// exception still escape an event handler, the application object is the last net: it
// shows the error as the boundary would (ShowErrorOf), logs that it came through
// unguarded, and the program goes on.

#include <QApplication>

class KvApplication : public QApplication
{
    Q_OBJECT
public:
    KvApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
