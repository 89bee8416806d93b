#include "platform/data/db_dump.h"

#include "platform/data/db_error.h"
#include "platform/data/error_text.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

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

// The private folder with the option file; removed (with the file) when it goes out of scope.
class OptionFile
{
public:
    explicit OptionFile(const ConnectionSettings &settings)
    {
        if (!m_dir.isValid())
            throw DbError(QStringLiteral("Folder sementara tidak dapat dibuat: ") + m_dir.errorString());
        QFile file(path());
        // Made owner-only before the password is written into it.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
            || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || file.write(ClientOptionFileText(settings)) < 0 || !file.flush())
            throw DbError(QStringLiteral("File opsi koneksi tidak dapat ditulis: ") + file.errorString());
    }

    QString path() const { return m_dir.filePath(QStringLiteral("client.cnf")); }
    // Must be the tool's first argument.
    QString argument() const { return QStringLiteral("--defaults-file=") + path(); }

private:
    QTemporaryDir m_dir;  // mode 0700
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

// Runs the tool to its end, the application painting meanwhile. Throws DbError with the
// tool's message when it could not start, crashed or ended with a non-zero code.
void runTool(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.setProgram(program);
    process.setArguments(arguments);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start();
    if (!process.waitForStarted(-1))
        throw DbError(QStringLiteral("Program %1 tidak dapat dijalankan: %2").arg(program, process.errorString()));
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

    const OptionFile options(settings);
    QProcess dump;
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

void RestoreDatabase(const ConnectionSettings &settings, const QString &fileName)
{
    requireDatabaseName(settings);
    if (!QFileInfo(fileName).isFile())
        throw DbError(QStringLiteral("File tidak ditemukan: ") + QDir::toNativeSeparators(fileName));

    const OptionFile options(settings);
    QProcess client;
    client.setStandardInputFile(fileName);
    runTool(client, QStringLiteral("mariadb"),
            {options.argument(), QStringLiteral("--batch"), QStringLiteral("--default-character-set=utf8mb4"),
             settings.database});
}
