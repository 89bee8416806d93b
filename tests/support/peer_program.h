#pragma once
// Another workstation in a test: a second process of the test's own executable, the whole
// program logged in on the same database, driven one command a line through its standard
// input and answering on its standard output, one fact a line, a closing word last
// ("end", "ready", ...). What its user was shown travels as "box<TAB>KIND<TAB>TEXT", the
// text's line breaks written as "\r" and "\n".
//
// In the other process (its main sees the variable the test set for it):
//     PeerCommands commands([](const QString &line) { ... PeerCommands::say(...); });
// In the test:
//     PeerProcess peer;
//     peer.start(environment);
//     peer.send("save");
//     const PeerAnswer answer = peer.readAnswer({"end"});

#include "tests/support/scripted_answerer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <functional>

// The other process's side: runs each command line from the event loop (a dialog's modal
// loop must not run inside the reading of the input); the input's end ends the program.
class PeerCommands : public QObject
{
public:
    explicit PeerCommands(std::function<void(const QString &)> run);

    static void say(const QString &line);
    // A "box" line for each box the answerer recorded, which it then forgets.
    static void sayBoxes(ScriptedAnswerer &answers);

private:
    void readInput();

    std::function<void(const QString &)> m_run;
    QSocketNotifier m_input;
    QByteArray m_pending;
};

// One answer: the boxes, the other lines as they came, and the closing word (empty when
// the output ended first).
struct PeerAnswer
{
    QList<RecordedBox> boxes;
    QStringList lines;
    QString last;
    bool complete() const { return !last.isEmpty(); }
    // The value of a "name<TAB>value" line; empty when none came.
    QString valueOf(const QString &name) const;
};

// The test's side.
class PeerProcess
{
public:
    ~PeerProcess();
    QProcess &process() { return m_process; }

    // This executable again, with the environment; false when it did not start.
    bool start(const QProcessEnvironment &environment);
    void send(const QString &command);
    // The next line (blocking: the peer is another process); a null text after a minute
    // without one, or when the output ended.
    QString readLine();
    PeerAnswer readAnswer(const QStringList &ends);
    // "quit" sent and the end waited for (killed when it does not end).
    void quit();

private:
    QProcess m_process;
};
