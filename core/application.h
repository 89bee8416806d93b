#pragma once
// The program's application object. Any exception that escapes an event handler (a
// menu action, a button, a timer) ends only the user's action: its message is shown in
// the "Error" box, for a database error the server's own text, and the program goes
// on.

#include <QApplication>

#include <exception>

class KvApplication : public QApplication
{
    Q_OBJECT
public:
    KvApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows an exception's message in the "Error" box (what the handler above does).
void ShowException(const std::exception &error);
