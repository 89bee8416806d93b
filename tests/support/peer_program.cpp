/*
 * Carries the commands and answers between a test and a second process of the same executable.
 * PeerProcess starts that process, writes command lines to its standard input and reads its output
 * line by line until one of the closing words arrives. On the other side, PeerCommands gathers the
 * standard input into lines and runs each one later from the event loop. Box texts cross as single
 * lines, their backslashes and line breaks escaped by oneLine() and restored by fromOneLine().
 */
#include "tests/support/peer_program.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

// Backslashes are doubled first so that the "\n" escapes added after them are not doubled in turn.
QString oneLine(QString text)
{
    return text.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\r', QStringLiteral("\\r"))
        .replace(u'\n', QStringLiteral("\\n"));
}

QString fromOneLine(QString text)
{
    return text.replace(QStringLiteral("\\r"), QStringLiteral("\r"))
        .replace(QStringLiteral("\\n"), QStringLiteral("\n"))
        .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
}

}  // namespace

PeerCommands::PeerCommands(std::function<void(const QString &)> run)
    : m_run(std::move(run))
    , m_input(STDIN_FILENO, QSocketNotifier::Read)
{
    connect(&m_input, &QSocketNotifier::activated, this, &PeerCommands::readInput);
}

void PeerCommands::say(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void PeerCommands::sayBoxes(ScriptedAnswerer &answers)
{
    for (const RecordedBox &box : answers.boxes())
        say(QStringLiteral("box\t%1\t%2").arg(int(box.kind)).arg(oneLine(box.text)));
    answers.clear();
}

void PeerCommands::readInput()
{
    char chunk[512];
    const ssize_t read = ::read(STDIN_FILENO, chunk, sizeof chunk);
    // A read of 0 means the standard input reached its end.
    if (read <= 0) {  // the test is gone
        m_input.setEnabled(false);
        QCoreApplication::exit(1);
        return;
    }
    m_pending.append(chunk, read);
    // Takes every whole line gathered so far; any partial line stays in m_pending for the next
    // read.
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        const QString line = QString::fromUtf8(m_pending.left(end));
        m_pending.remove(0, end + 1);
        // Deferred with a zero timer so a modal loop opened by the command runs outside
        // readInput(); the lines still run in the order they arrived.
        QTimer::singleShot(0, this, [this, line] { m_run(line); });
    }
}

QString PeerAnswer::valueOf(const QString &name) const
{
    // The first line that carries the name wins.
    for (const QString &line : lines)
        if (line.startsWith(name + u'\t'))
            return line.mid(name.size() + 1);
    return {};
}

PeerProcess::~PeerProcess()
{
    quit();
}

bool PeerProcess::start(const QProcessEnvironment &environment)
{
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The same executable with no arguments; only the environment tells it to act as the peer.
    m_process.start(QCoreApplication::applicationFilePath(), {});
    return m_process.waitForStarted();
}

void PeerProcess::send(const QString &command)
{
    m_process.write(command.toUtf8() + '\n');
    m_process.waitForBytesWritten();
}

QString PeerProcess::readLine()
{
    while (!m_process.canReadLine())
        if (!m_process.waitForReadyRead(60000))
            return {};
    return QString::fromUtf8(m_process.readLine()).chopped(1);
}

PeerAnswer PeerProcess::readAnswer(const QStringList &ends)
{
    PeerAnswer answer;
    // A null line, from a timeout or from the output ending, stops the loop and leaves last empty.
    for (QString line = readLine(); !line.isNull(); line = readLine()) {
        if (ends.contains(line)) {
            answer.last = line;
            break;
        }
        const QStringList parts = line.split(u'\t');
        // The middle field of RecordedBox is left empty; only the kind and the unescaped text
        // travel.
        if (parts.size() == 3 && parts.first() == QStringLiteral("box"))
            answer.boxes.append({BoxKind(parts.at(1).toInt()), QString(), fromOneLine(parts.at(2))});
        else
            answer.lines << line;
    }
    return answer;
}

void PeerProcess::quit()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    send(QStringLiteral("quit"));
    // Thirty seconds to end on its own, then it is killed; the last wait collects the process
    // after the kill.
    if (!m_process.waitForFinished(30000))
        m_process.kill();
    m_process.waitForFinished();
}
