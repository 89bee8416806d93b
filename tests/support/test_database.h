#pragma once
// A fresh database on the private test server, named uniquely, with the scripts of db/
// loaded in order (the mariadb client loads them, as it would on a production server).
// The server comes from KV_TEST_DB_HOST, _PORT, _USER, _PASSWORD (scripts/dev-db).
//
// Use KV_CREATE_TEST_DATABASE in a test function or initTestCase: without a configured
// server the test is skipped with a clear message, except under CI=true, where it fails.

#include <QSqlDatabase>
#include <QString>
#include <QTest>

struct TestServer
{
    QString host;
    int port = 0;
    QString user;
    QString password;

    static bool configured();
    static TestServer fromEnvironment();

    // The server's administrator, for what the tests' account may not do (make, grant to
    // and drop accounts): the system user who runs the server, through its socket
    // (KV_TEST_DB_SOCKET, socket authentication; scripts/dev-db). Opens the connection
    // named connectionName; false with the reason in *error when there is no socket or it
    // refuses.
    static bool openAdministrator(const QString &connectionName, QString *error);
};

class TestDatabase
{
public:
    enum class Schema { Load, Empty };

    TestDatabase() = default;
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // Creates the database, loads db/ (unless Schema::Empty) and opens a connection to
    // it. On failure returns false and errorText() says why.
    bool create(Schema schema = Schema::Load);
    void drop();

    QString name() const { return m_name; }
    QString connectionName() const { return m_connectionName; }
    QSqlDatabase connection() const;
    const TestServer &server() const { return m_server; }
    QString errorText() const { return m_error; }

    // Runs one SQL file with the mariadb client against this database.
    bool loadScript(const QString &path);

    // The scripts of db/ in the order they are loaded.
    static QStringList schemaScripts();

private:
    bool runAdmin(const QString &sql);
    bool runClient(const QStringList &args, const QByteArray &input);
    QString writeOptionFile();

    TestServer m_server;
    QString m_name;
    QString m_connectionName;
    QString m_optionDir;
    QString m_error;
};

bool RequireTestServer();  // false: the caller skips (outside CI)

#define KV_CREATE_TEST_DATABASE(fixture, ...)                                                                          \
    do {                                                                                                               \
        if (!RequireTestServer()) {                                                                                    \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                                                   \
                QFAIL("CI=true but no test database server: set KV_TEST_DB_* (scripts/dev-db)");                       \
            QSKIP("no test database server: set KV_TEST_DB_* (scripts/dev-db start)");                                 \
        }                                                                                                              \
        if (!(fixture).create(__VA_ARGS__))                                                                            \
            QFAIL(qPrintable((fixture).errorText()));                                                                  \
    } while (false)
