/*
 * Creates throwaway MariaDB databases for tests on a server named by environment variables.
 * Statements and schema scripts run through the mariadb command-line client, which reads a private
 * option file; the fixture then opens its own Qt SQL connection. create() must come first because
 * it writes the option file that runClient() reads and sets the name everything else uses. drop(),
 * also run by the destructor, undoes only the steps it finds done, so a create() that failed
 * halfway is cleaned up too.
 */
#include "tests/support/test_database.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

#ifndef KV_SOURCE_DIR
#error "KV_SOURCE_DIR must name the source tree"
#endif

namespace {
// Shared by every fixture in the process, so two databases created in the same millisecond still
// get different names.
QAtomicInt databaseCounter;
}

bool TestServer::configured()
{
    return !qEnvironmentVariable("KV_TEST_DB_HOST").isEmpty() && !qEnvironmentVariable("KV_TEST_DB_USER").isEmpty();
}

TestServer TestServer::fromEnvironment()
{
    TestServer s;
    s.host = qEnvironmentVariable("KV_TEST_DB_HOST");
    s.port = qEnvironmentVariableIntValue("KV_TEST_DB_PORT");
    // An unset or non-numeric KV_TEST_DB_PORT reads as 0, which is replaced by the MariaDB default
    // port 3306.
    if (s.port == 0)
        s.port = 3306;
    s.user = qEnvironmentVariable("KV_TEST_DB_USER");
    s.password = qEnvironmentVariable("KV_TEST_DB_PASSWORD");
    return s;
}

bool TestServer::openAdministrator(const QString &connectionName, QString *error)
{
    const QString socket = qEnvironmentVariable("KV_TEST_DB_SOCKET");
    if (socket.isEmpty()) {
        *error = QStringLiteral("KV_TEST_DB_SOCKET not set: no administrator");
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
    // The account name is the effective Unix user of this process, the account that socket
    // authentication checks.
    db.setUserName(QString::fromLocal8Bit(getpwuid(geteuid())->pw_name));
    db.setDatabaseName(QStringLiteral("information_schema"));
    if (!db.open()) {
        *error = QStringLiteral("cannot connect as the administrator: ") + db.lastError().text();
        return false;
    }
    return true;
}

bool RequireTestServer()
{
    return TestServer::configured();
}

TestDatabase::~TestDatabase()
{
    drop();
}

QStringList TestDatabase::schemaScripts()
{
    QDir dir(QStringLiteral(KV_SOURCE_DIR "/db"));
    QStringList scripts;
    for (const QString &file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        scripts << dir.filePath(file);
    return scripts;
}

bool TestDatabase::create(Schema schema)
{
    m_server = TestServer::fromEnvironment();
    // The modulo keeps the time part to at most eight digits: pid 4242, 5123456789 ms and counter
    // 7 give kvtest_4242_23456789_7.
    m_name = QStringLiteral("kvtest_%1_%2_%3")
                 .arg(QCoreApplication::applicationPid())
                 .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
                 .arg(databaseCounter.fetchAndAddRelaxed(1));
    if (writeOptionFile().isEmpty())
        return false;
    // The name holds only letters, digits and underscores, so quoting it in backticks needs no
    // escaping.
    if (!runAdmin(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(m_name)))
        return false;
    // Scripts load in file-name order; the first failure stops the rest and leaves the database
    // for drop() to remove.
    if (schema == Schema::Load) {
        for (const QString &script : schemaScripts())
            if (!loadScript(script))
                return false;
    }

    m_connectionName = QStringLiteral("test_") + m_name;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_connectionName);
    db.setHostName(m_server.host);
    db.setPort(m_server.port);
    db.setUserName(m_server.user);
    db.setPassword(m_server.password);
    db.setDatabaseName(m_name);
    if (!db.open()) {
        m_error = QStringLiteral("cannot connect to the test database: ") + db.lastError().text();
        return false;
    }
    QSqlQuery setup(db);
    // The Qt connection is set to utf8mb4 as well, so four-byte characters such as emoji
    // round-trip and are not lost on the way.
    if (!setup.exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"))) {
        m_error = setup.lastError().text();
        return false;
    }
    return true;
}

QSqlDatabase TestDatabase::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void TestDatabase::drop()
{
    if (!m_connectionName.isEmpty()) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
        m_connectionName.clear();
    }
    if (!m_name.isEmpty()) {
        // A failed drop is not reported; the name is cleared either way, so a second drop() does
        // nothing.
        runAdmin(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
        m_name.clear();
    }
    if (!m_optionDir.isEmpty()) {
        QDir(m_optionDir).removeRecursively();
        m_optionDir.clear();
    }
}

bool TestDatabase::loadScript(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read ") + path;
        return false;
    }
    // The database name goes to the client as its argument and the script goes in on standard
    // input, so DELIMITER blocks are read as the client reads them.
    if (!runClient({m_name}, file.readAll())) {
        m_error = QStringLiteral("loading %1 failed: %2").arg(path, m_error);
        return false;
    }
    return true;
}

bool TestDatabase::runAdmin(const QString &sql)
{
    return runClient({}, sql.toUtf8());
}

// The password goes to the client in an option file of mode 0600, never on the command line.
QString TestDatabase::writeOptionFile()
{
    if (m_optionDir.isEmpty()) {
        QTemporaryDir dir;
        dir.setAutoRemove(false);
        if (!dir.isValid()) {
            m_error = QStringLiteral("cannot make a temporary folder");
            return {};
        }
        m_optionDir = dir.path();
    }
    const QString path = m_optionDir + QStringLiteral("/client.cnf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = QStringLiteral("cannot write ") + path;
        return {};
    }
    // Access is narrowed to the owner right after the file is opened and before the password is
    // written into it.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QString text = QStringLiteral("[client]\nhost=%1\nport=%2\nuser=%3\npassword=%4\n"
                                        "default-character-set=utf8mb4\n")
                             .arg(m_server.host)
                             .arg(m_server.port)
                             .arg(m_server.user, m_server.password);
    file.write(text.toUtf8());
    return path;
}

bool TestDatabase::runClient(const QStringList &args, const QByteArray &input)
{
    QProcess client;
    // The client accepts --defaults-file only as its first option, so it is put before anything
    // else.
    QStringList all{QStringLiteral("--defaults-file=") + m_optionDir + QStringLiteral("/client.cnf"),
                    QStringLiteral("--batch")};
    all << args;
    // With no arguments the SQL goes in --execute and runs with no default database; with
    // arguments it is written to standard input after start.
    if (args.isEmpty())
        all << QStringLiteral("--execute=") + QString::fromUtf8(input);
    client.start(QStringLiteral("mariadb"), all);
    if (!client.waitForStarted(10000)) {
        m_error = QStringLiteral("the mariadb client did not start");
        return false;
    }
    if (!args.isEmpty())
        client.write(input);
    client.closeWriteChannel();
    client.waitForFinished(120000);
    // A crash and a non-zero exit code both count as failure, with the client's trimmed standard
    // error kept as the reason.
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) {
        m_error = QString::fromUtf8(client.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}
