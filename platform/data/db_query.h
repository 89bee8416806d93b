#pragma once
// One statement on a connection, with named parameters.
//
//   DbQuery q(connection, "select nama from sys_unit where kode = :kdunit");
//   q.bind("kdunit", unitCode);
//   for (q.open(); !q.eof(); q.next()) ... q.value("nama") ...
//
// - open() runs the statement and stands on the first row of its result (eof() when
//   there is none); execute() runs it and reads and drops whatever it returns.
// - Every ":name" of the text must be bound and every bound name must appear in the
//   text; otherwise the query refuses to run (the driver would send NULL silently).
// - Without bound values the text goes to the server as it is; with them it is prepared.
// - A CALL takes bound values like any other statement:
//       DbQuery q(connection, "call gen_nrlr(:unit, :dari, :sampai, 'N', '')");
//       q.bind("unit", unit); ...
//   It is never prepared, though (a prepared CALL returns no rows and leaves the
//   connection out of sync): the values go first in one prepared
//   "set @`kv_arg_unit` = ?, ..." and the CALL is sent as plain text naming those session
//   variables (callArgumentVariable). They stay set in the session until the next CALL
//   with the same names overwrites them. All result sets of a CALL are read, and the
//   query is cleared when it is closed, so the connection is ready for the next statement.
// - A server error throws DbError with the server's message, code and the statement.
//   The connection hears of every failure (DbConnection::noteFailure); on a connection
//   known to be lost the statement is not sent and fails at once as lost.
// - The driver's query is made, run, read and destroyed on the connection's own thread
//   (DbConnection::runWaiting); the rows come over from there a few hundred at a time, so
//   value() and next() read what has come over.

#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <memory>

#include <utility>
#include <vector>

class DbConnection;
class QSqlError;

class DbQuery
{
public:
    enum class State { NotRun, Executed, Opened };

    explicit DbQuery(DbConnection &connection, const QString &sql = {});
    ~DbQuery();
    DbQuery(const DbQuery &) = delete;
    DbQuery &operator=(const DbQuery &) = delete;

    // A new text closes the query and forgets the bound values.
    void setSql(const QString &sql);
    QString sql() const { return m_sql; }

    // name with or without its colon.
    void bind(const QString &name, const QVariant &value);

    void execute();
    void open();
    // Reads and drops what is left of the results and frees them on the connection.
    void close();

    State state() const { return m_state; }
    bool isOpen() const { return m_state == State::Opened; }

    bool eof() const { return !m_onRow; }
    void next();
    // The number of rows of the open result, as the driver tells it (the whole result
    // is received when the query opens); -1 when it does not.
    int size() const { return m_size; }

    int fieldCount() const { return int(m_record.count()); }
    QString fieldName(int index) const { return m_record.fieldName(index); }
    int fieldIndex(const QString &name) const { return m_record.indexOf(name); }
    // Names and types of the result's columns (the values are not filled in).
    const QSqlRecord &record() const { return m_record; }

    QVariant value(int index) const;
    QVariant value(const QString &name) const;  // throws DbError for an unknown name

    // What the server reported for the statement when it ran: the id of an inserted
    // row (0 when none) and the number of rows changed.
    qint64 lastInsertId() const { return m_lastInsertId; }
    int rowsAffected() const { return m_rowsAffected; }

    // The session variable that carries the value bound to `name` into a CALL.
    static QString callArgumentVariable(const QString &name);

private:
    void run();
    // These run on the connection's thread; false with the driver's error when the server
    // refused.
    bool runPlain(QSqlError *error);
    bool runPrepared(QSqlError *error);
    bool runCallWithValues(QSqlError *error);
    QSqlQuery &query();
    void takeResult();
    void readRows();

    void checkBindings() const;
    // Throws the statement's error, after telling the connection about it.
    [[noreturn]] void fail(const QSqlError &error);

    // How many rows come over from the connection's thread at a time.
    static constexpr int RowsPerRead = 256;

    DbConnection &m_connection;
    std::weak_ptr<const void> m_connectionAlive;
    std::unique_ptr<QSqlQuery> m_query;  // lives on the connection's thread
    QString m_sql;
    std::vector<std::pair<QString, QVariant>> m_bound;  // name without colon
    State m_state = State::NotRun;
    bool m_prepared = false;  // sent as a prepared statement (never a CALL)
    QSqlRecord m_record;
    bool m_isSelect = false;
    int m_size = -1;
    QList<QVariant> m_rows;   // the rows come over, field after field
    int m_rowsRead = 0;       // how many rows m_rows holds
    int m_row = 0;            // the current one among them
    bool m_moreRows = false;  // the result may have rows that have not come over yet
    bool m_onRow = false;
    qint64 m_lastInsertId = 0;
    int m_rowsAffected = 0;
};
