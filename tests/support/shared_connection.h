#pragma once
// The program's own connection (DbConnection, with its session set-up) opened on a
// test database and made the shared connection (SetKoneksi), so that tests run the
// routines and windows on the same path as the program. Restores "no connection" when
// it goes.
//
//   TestDatabase db;
//   KV_CREATE_TEST_DATABASE(db);
//   SharedConnection shared;
//   KV_OPEN_SHARED_CONNECTION(shared, db);
//   ... routines, windows, SharedValue(...) (shared_sql.h) ...

#include "platform/data/db_connection.h"
#include "tests/support/test_database.h"

class SharedConnection
{
public:
    SharedConnection() = default;
    ~SharedConnection();
    SharedConnection(const SharedConnection &) = delete;
    SharedConnection &operator=(const SharedConnection &) = delete;

    // Opens on the fixture's database and calls SetKoneksi. False with errorText() on
    // failure.
    bool open(const TestDatabase &database);
    DbConnection &connection() { return m_connection; }
    QString errorText() const { return m_error; }

    // The settings a connection to the fixture's database is opened with.
    static ConnectionSettings settingsFor(const TestDatabase &database);

private:
    DbConnection m_connection;
    QString m_error;
};

#define KV_OPEN_SHARED_CONNECTION(shared, database)                                                                    \
    do {                                                                                                               \
        if (!(shared).open(database))                                                                                  \
            QFAIL(qPrintable((shared).errorText()));                                                                   \
    } while (false)
