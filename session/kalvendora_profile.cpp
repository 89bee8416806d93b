// kalvendora-profile: keeps the local development profile in the profiles file.
//
//   kalvendora-profile [--file PATH] < details
//
// The details come on standard input, one "key=value" a line, so that the password
// never stands on a command line: name, server, port, user, password, database.
// Without --file the file is config/koneksi.vtd under KALVENDORA_HOME, which must be set.
#include "session/local_profile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// Fills the profile from "key=value" lines on standard input, decoded as UTF-8. It fails on the
// first unknown key, or when name, server or a valid port is missing. A key given twice keeps its
// last value.
bool readDetails(TKoneksiProfile &profile, QString &problem)
{
    QTextStream in(stdin);
    in.setEncoding(QStringConverter::Utf8);
    QString portText;
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Blank lines and lines without "=" are skipped, not reported.
        if (line.trimmed().isEmpty() || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Only the first "=" splits, so a value may contain "=". The password is kept untrimmed so
        // that its spaces count.
        const QString value = line.mid(eq + 1);
        if (key == QLatin1String("name"))
            profile.profile = value.trimmed();
        else if (key == QLatin1String("server"))
            profile.server = value.trimmed();
        else if (key == QLatin1String("port"))
            portText = value.trimmed();
        else if (key == QLatin1String("user"))
            profile.uid = value.trimmed();
        else if (key == QLatin1String("password"))
            profile.pwd = value;
        else if (key == QLatin1String("database"))
            profile.db = value.trimmed();
        else {
            problem = QStringLiteral("unknown key: ") + key;
            return false;
        }
    }
    bool ok = false;
    // A missing port leaves portText empty, so ok is false and the check below fails.
    profile.port = portText.toInt(&ok);
    if (profile.profile.isEmpty() || profile.server.isEmpty() || !ok || profile.port < 1 || profile.port > 65535) {
        problem = QStringLiteral("name, server and a port from 1 to 65535 are needed");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Keeps the local development connection profile."));
    parser.addHelpOption();
    const QCommandLineOption fileOption(QStringLiteral("file"), QStringLiteral("The profiles file."),
                                        QStringLiteral("path"));
    parser.addOption(fileOption);
    // Handles --help itself and exits the program there.
    parser.process(app);

    QTextStream err(stderr);
    QString fileName = parser.value(fileOption);
    if (fileName.isEmpty()) {
        if (qEnvironmentVariable("KALVENDORA_HOME").isEmpty()) {
            err << "kalvendora-profile: set KALVENDORA_HOME or give --file\n";
            return 2;
        }
        fileName = KoneksiFileName();
    }
    TKoneksiProfile profile;
    QString problem;
    if (!readDetails(profile, problem)) {
        err << "kalvendora-profile: " << problem << "\n";
        return 2;
    }

    QString error;
    QString aside;
    // Exit codes: 0 when the file ends up holding the profile or was left alone, 1 when the file
    // could not be read or written, 2 for a usage or input problem.
    switch (EnsureLocalProfile(fileName, profile, &error, &aside)) {
    case LocalProfileOutcome::Written:
        err << "kalvendora-profile: profile \"" << profile.profile << "\" written to " << fileName << "\n";
        return 0;
    case LocalProfileOutcome::Refreshed:
        err << "kalvendora-profile: profile \"" << profile.profile << "\" brought up to date\n";
        return 0;
    // Nothing changed, so nothing is printed.
    case LocalProfileOutcome::LeftAlone: return 0;
    case LocalProfileOutcome::SetAsideAndWritten:
        err << "kalvendora-profile: " << fileName << " could not be read; it was kept as " << aside << " and profile \""
            << profile.profile << "\" written anew\n";
        return 0;
    case LocalProfileOutcome::FileUnreadable:
        err << "kalvendora-profile: " << fileName << " cannot be read nor set aside (" << error << "); left as it is\n";
        return 1;
    case LocalProfileOutcome::WriteFailed:
        err << "kalvendora-profile: " << fileName << " cannot be written: " << error << "\n";
        return 1;
    }
    // Only reached for an outcome the switch does not list.
    return 1;
}
