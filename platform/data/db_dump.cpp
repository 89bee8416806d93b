#include "platform/data/db_dump.h"

#include "platform/data/db_error.h"
#include "platform/data/error_text.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A value of an option file in double quotes, with the escapes the client tools read back.
QByteArray quotedOption(const QString &value)
{
    QByteArray quoted = "\"";
    for (const char c : value.toUtf8()) {
        switch (c) {
        case '\\': quoted += "\\\\"; break;
        case '"': quoted += "\\\""; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        default: quoted += c;
        }
    }
    return quoted + '"';
}

void requireDatabaseName(const ConnectionSettings &settings)
{
    if (settings.database.trimmed().isEmpty())
        throw DbError(QStringLiteral("Nama database kosong."));
    // The name is the tools' one argument that is not an option; a leading "-" would make it one.
    if (settings.database.startsWith(u'-'))
        throw DbError(QStringLiteral("Nama database tidak valid: ") + settings.database);
}

// The option file's text in a pipe that the tool inherits and reads as its option file
// (/dev/fd/N): the password never rests in a file, so a program that ends in the middle of
// its work (killed, the machine switched off) leaves none behind. The text is written whole
// before the tool starts (it is far smaller than what a pipe holds) and the writing end
// closed, so the tool reads it to its end even when the program is gone by then.
class OptionPipe
{
public:
    explicit OptionPipe(const ConnectionSettings &settings)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            throw DbError(QStringLiteral("Saluran opsi koneksi tidak dapat dibuat: ")
                          + QString::fromLocal8Bit(strerror(errno)));
        m_readEnd = ends[0];
        if (m_readEnd <= STDERR_FILENO) {
            // A program started without a standard channel: the tool's own channels are
            // put on 0 to 2 in the child, so the pipe keeps a number above them.
            m_readEnd = ::fcntl(ends[0], F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
            ::close(ends[0]);
        }
        const QByteArray text = ClientOptionFileText(settings);
        qsizetype written = 0;
        while (written < text.size()) {
            const ssize_t step = ::write(ends[1], text.constData() + written, size_t(text.size() - written));
            if (step < 0 && errno == EINTR)
                continue;
            if (step <= 0)
                break;
            written += step;
        }
        ::close(ends[1]);
        if (written != text.size()) {
            ::close(m_readEnd);
            throw DbError(QStringLiteral("Opsi koneksi tidak dapat diteruskan ke program database."));
        }
    }
    ~OptionPipe() { ::close(m_readEnd); }
    OptionPipe(const OptionPipe &) = delete;
    OptionPipe &operator=(const OptionPipe &) = delete;

    // Must be the tool's first argument.
    QString argument() const { return QStringLiteral("--defaults-file=/dev/fd/%1").arg(m_readEnd); }
    // The tool inherits the reading end and nothing else of the program: every other
    // descriptor open now closes at the tool's exec. A descriptor the program opened without
    // that mark (the client library's socket of the program's own connection) would
    // otherwise live on in a tool that outlives the program, and with it the program's
    // session and its locks. Set before the tool starts; the reading end is made to close
    // at any other exec, so that no other child of the program inherits it.
    void passTo(QProcess &process) const
    {
        std::vector<int> others;
        const QStringList open =
            QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : open) {
            const int descriptor = name.toInt();
            if (descriptor > STDERR_FILENO && descriptor != m_readEnd)
                others.push_back(descriptor);
        }
        const int readEnd = m_readEnd;
        // In the child, between fork and exec: only calls safe there, no allocation.
        process.setChildProcessModifier([readEnd, others = std::move(others)] {
            for (const int descriptor : others)
                ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
            ::fcntl(readEnd, F_SETFD, 0);
        });
    }

private:
    int m_readEnd = -1;
};

// The tool's complaint for the user: its "ERROR ..." line (the client echoes the failing
// statement, often kilobytes, between lines of dashes before it), or else its first line,
// cut short. The whole text goes to the log.
QString toolFailure(const QString &program, const QString &errorText)
{
    qCWarning(lcError).noquote() << program << "failed:" << errorText;
    QString shown;
    for (const QString &line : errorText.split(u'\n', Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("ERROR"))) {
            shown = trimmed;
            break;
        }
        if (shown.isEmpty() && !trimmed.isEmpty() && trimmed != QString(trimmed.size(), u'-'))
            shown = trimmed;
    }
    if (shown.size() > 200)
        shown = shown.left(200) + QStringLiteral("…");
    return shown;
}

// Runs the tool to its end, the application painting meanwhile. The input, when given, is
// the tool's whole standard input: written into its pipe before the waiting starts, and the
// pipe closed. Throws DbError with the tool's message when it could not start, crashed or
// ended with a non-zero code.
void runTool(QProcess &process, const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    process.setProgram(program);
    process.setArguments(arguments);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start();
    if (!process.waitForStarted(-1))
        throw DbError(QStringLiteral("Program %1 tidak dapat dijalankan: %2").arg(program, process.errorString()));
    if (!input.isNull()) {
        process.write(input);
        while (process.bytesToWrite() > 0 && process.waitForBytesWritten(-1)) {
        }
        process.closeWriteChannel();
    }
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const QString errorText = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit)
        throw DbError(QStringLiteral("Program %1 berhenti tidak normal. %2")
                          .arg(program, toolFailure(program, errorText))
                          .trimmed());
    if (process.exitCode() != 0)
        throw DbError(errorText.isEmpty()
                          ? QStringLiteral("Program %1 gagal (kode %2).").arg(program).arg(process.exitCode())
                          : toolFailure(program, errorText));
}

bool endsWithCompletedDump(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.seek(qMax<qint64>(0, file.size() - 256));
    return EndsWithCompletedDump(file.readAll());
}

// Appends the tail and forces the whole text onto the disk before it takes the final name.
void finishFile(const QString &fileName, const QByteArray &tail)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(tail) != tail.size() || !file.flush()
        || ::fsync(file.handle()) != 0)
        throw DbError(QStringLiteral("File backup tidak dapat ditulis: ") + file.errorString());
}

}  // namespace

QByteArray DumpCompletedMark()
{
    return QByteArrayLiteral("-- Dump completed");
}

bool EndsWithCompletedDump(const QByteArray &text)
{
    const QByteArray trimmed = text.trimmed();
    const qsizetype lastLine = trimmed.lastIndexOf('\n') + 1;  // 0 when there is one line
    return trimmed.mid(lastLine).startsWith(DumpCompletedMark());
}

QByteArray ClientOptionFileText(const ConnectionSettings &settings)
{
    const bool viaSocket = !settings.socket.isEmpty();
    QByteArray text = "[client]\n";
    text += "host=" + quotedOption(viaSocket ? QStringLiteral("localhost") : settings.server) + '\n';
    text += "port=" + QByteArray::number(settings.port) + '\n';
    if (viaSocket)
        text += "socket=" + quotedOption(settings.socket) + '\n';
    text += "user=" + quotedOption(settings.user) + '\n';
    text += "password=" + quotedOption(settings.password) + '\n';
    text += "default-character-set=utf8mb4\n";
    return text;
}

void DumpDatabase(const ConnectionSettings &settings, const QString &fileName, const QByteArray &head,
                  const QByteArray &tail, const QStringList &leftOut)
{
    requireDatabaseName(settings);
    const QFileInfo target(fileName);
    if (!target.dir().exists())
        throw DbError(QStringLiteral("Folder tidak ditemukan: ") + QDir::toNativeSeparators(target.absolutePath()));

    // Beside the target, so that the final rename stays on one file system and is atomic.
    QTemporaryFile part(target.absoluteFilePath() + QStringLiteral(".XXXXXX.part"));  // mode 0600
    if (!part.open() || part.write(head) != head.size() || !part.flush())
        throw DbError(QStringLiteral("File backup tidak dapat dibuat: ") + part.errorString());
    const QString partName = part.fileName();
    part.close();

    const OptionPipe options(settings);
    QProcess dump;
    options.passTo(dump);
    dump.setStandardOutputFile(partName, QIODevice::Append);
    QStringList arguments = {options.argument(),           QStringLiteral("--single-transaction"),
                             QStringLiteral("--routines"), QStringLiteral("--triggers"),
                             QStringLiteral("--hex-blob"), QStringLiteral("--default-character-set=utf8mb4")};
    for (const QString &table : leftOut)
        arguments << QStringLiteral("--ignore-table=%1.%2").arg(settings.database, table);
    arguments << settings.database;
    runTool(dump, QStringLiteral("mariadb-dump"), arguments);
    if (!endsWithCompletedDump(partName))
        throw DbError(QStringLiteral("Hasil mariadb-dump tidak lengkap."));
    finishFile(partName, tail);

    std::error_code error;
    std::filesystem::rename(QFile::encodeName(partName).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), error);
    if (error)
        throw DbError(QStringLiteral("File backup tidak dapat disimpan: ") + QString::fromLocal8Bit(error.message()));
    part.setAutoRemove(false);  // its name is the target's now
}

void RestoreDatabase(const ConnectionSettings &settings, const QString &fileName, const QByteArray &before,
                     const QByteArray &after)
{
    requireDatabaseName(settings);
    const QFileInfo file(fileName);
    if (!file.isFile())
        throw DbError(QStringLiteral("File tidak ditemukan: ") + QDir::toNativeSeparators(fileName));
    // The client reads the file's name to the end of its line.
    const QByteArray name = QFile::encodeName(file.absoluteFilePath());
    if (std::any_of(name.begin(), name.end(), [](char c) { return c == '\n' || c == '\r'; }))
        throw DbError(QStringLiteral("Nama file tidak valid: ") + QDir::toNativeSeparators(fileName));

    // The client's own script: the statements before, the file, the statements after. With
    // --abort-source-on-error the first failing statement of the file ends the client, so
    // what comes after runs only when the whole file did. The script sits in the client's
    // input pipe before the waiting starts: the client replays it to its end even when this
    // program ends meanwhile.
    QByteArray script = before;
    if (!script.isEmpty() && !script.endsWith('\n'))
        script += '\n';
    script += "source " + name + '\n';
    script += after;
    if (!script.endsWith('\n'))
        script += '\n';

    const OptionPipe options(settings);
    QProcess client;
    options.passTo(client);
    // Nothing the client prints is needed; a program gone meanwhile leaves no reader.
    client.setStandardOutputFile(QProcess::nullDevice());
    runTool(client, QStringLiteral("mariadb"),
            {options.argument(), QStringLiteral("--batch"), QStringLiteral("--abort-source-on-error"),
             QStringLiteral("--default-character-set=utf8mb4"), settings.database},
            script);
}
