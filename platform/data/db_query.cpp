#include "platform/data/db_query.h"

#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/sql_text.h"

#include <QSqlError>
#include <QStringList>

#include <algorithm>

namespace {

QString withoutColon(const QString &name)
{
    return name.startsWith(u':') ? name.mid(1) : name;
}

}  // namespace

DbQuery::DbQuery(DbConnection &connection, const QString &sql)
    : m_connection(connection)
    , m_connectionAlive(connection.lifetime())
    , m_sql(sql)
{
}

DbQuery::~DbQuery()
{
    if (m_connectionAlive.expired())
        return;  // the driver went with the connection: its query has nothing left to end
    if (m_query && !m_connection.isWaiting()) {
        try {
            close();
        } catch (const DbError &) {
            // A later result's error has no one left to hear it.
        }
    }
    if (m_query) {
        // Given up inside another statement's wait: the driver's query ends on the
        // connection's thread once that statement has ended.
        m_connection.postToOwnThread([query = m_query.release()] { delete query; });
    }
}

void DbQuery::setSql(const QString &sql)
{
    close();
    m_sql = sql;
    m_bound.clear();
}

void DbQuery::bind(const QString &name, const QVariant &value)
{
    const QString key = withoutColon(name);
    auto it = std::find_if(m_bound.begin(), m_bound.end(), [&](const auto &b) { return b.first == key; });
    if (it != m_bound.end())
        it->second = value;
    else
        m_bound.emplace_back(key, value);
}

void DbQuery::execute()
{
    run();
    m_state = State::Executed;
    close();
    m_state = State::Executed;
}

void DbQuery::open()
{
    run();
    m_state = State::Opened;
    m_onRow = m_isSelect && m_rowsRead > 0;
}

void DbQuery::next()
{
    if (!m_onRow)
        return;
    if (++m_row < m_rowsRead)
        return;
    if (m_moreRows)
        m_connection.runOnOwnThread([this] { readRows(); });
    m_onRow = m_row < m_rowsRead;
}

QVariant DbQuery::value(int index) const
{
    if (!m_onRow || index < 0 || index >= fieldCount())
        return {};
    return m_rows.at(qsizetype(m_row) * fieldCount() + index);
}

QVariant DbQuery::value(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DbError(QStringLiteral("Field '%1' not found.").arg(name), 0, m_sql);
    return value(index);
}

void DbQuery::close()
{
    m_onRow = false;
    m_state = State::NotRun;
    m_record = QSqlRecord();
    m_isSelect = false;
    m_size = -1;
    m_rows.clear();
    m_rowsRead = 0;
    m_row = 0;
    m_moreRows = false;
    if (!m_query)
        return;
    if (m_connectionAlive.expired()) {
        m_query.reset();  // the driver went with the connection: nothing is left to read
        return;
    }
    QSqlError later;
    m_connection.runWaiting([this, &later] {
        // A CALL (or a text of several statements) may have more results waiting on the
        // connection; they are read here, and a statement that failed after the first
        // result shows up only now. Nothing is left to read when the connection is gone.
        if (m_query->driver() && m_query->isActive() && !m_prepared) {
            while (m_query->nextResult()) {
            }
            later = m_query->lastError();
        }
        m_query.reset();
        return true;
    });
    if (later.isValid())
        fail(later);
}

void DbQuery::fail(const QSqlError &error)
{
    const DbError dbError = m_connection.failureOf(error, m_sql);
    m_connection.noteFailure(dbError);
    throw dbError;
}

void DbQuery::run()
{
    close();
    if (m_sql.trimmed().isEmpty())
        throw DbError(QStringLiteral("SQL is empty."));
    checkBindings();
    if (m_connection.isLost())
        throw m_connection.lostError(m_sql);  // nothing reaches a dead session
    if (m_connection.transactions().isGoneOnServer()) {
        // The server rolled the transaction back: this statement would run in
        // autocommit, committed alone. It fails as the statement that found it did.
        throw DbError(QStringLiteral("The server rolled the transaction back; the rest of it is not sent."),
                      m_connection.transactions().goneCode(), m_sql);
    }
    m_lastInsertId = 0;
    m_rowsAffected = 0;
    const bool withValues = !m_bound.empty();
    const bool call = LeadingSqlKeyword(m_sql) == QLatin1String("CALL");
    m_prepared = withValues && !call;
    QSqlError error;
    const bool ran = m_connection.runWaiting([this, withValues, call, &error] {
        bool done = false;
        if (!withValues)
            done = runPlain(&error);
        else if (call)
            done = runCallWithValues(&error);
        else
            done = runPrepared(&error);
        if (done)
            takeResult();
        return done;
    });
    if (!ran)
        fail(error);
}

QSqlQuery &DbQuery::query()
{
    if (!m_query) {
        m_query = std::make_unique<QSqlQuery>(m_connection.database());
        m_query->setForwardOnly(true);
    }
    return *m_query;
}

void DbQuery::takeResult()
{
    m_lastInsertId = m_query->lastInsertId().toLongLong();
    m_rowsAffected = m_query->numRowsAffected();
    m_record = m_query->record();
    m_isSelect = m_query->isSelect();
    m_size = m_query->size();
    if (m_isSelect)
        readRows();
}

void DbQuery::readRows()
{
    const int fields = int(m_record.count());
    m_rows.clear();
    m_rows.reserve(qsizetype(m_size >= 0 ? qMin(m_size, RowsPerRead) : RowsPerRead) * fields);
    m_row = 0;
    m_rowsRead = 0;
    while (m_rowsRead < RowsPerRead && m_query->next()) {
        for (int i = 0; i < fields; ++i)
            m_rows.append(m_query->value(i));
        ++m_rowsRead;
    }
    m_moreRows = m_rowsRead == RowsPerRead;
}

bool DbQuery::runPlain(QSqlError *error)
{
    QSqlQuery &q = query();
    if (q.exec(m_sql))
        return true;
    *error = q.lastError();
    return false;
}

bool DbQuery::runPrepared(QSqlError *error)
{
    QSqlQuery &q = query();
    const QList<SqlPlaceholder> placeholders = FindSqlPlaceholders(m_sql);
    if (!q.prepare(ToPositionalPlaceholders(m_sql, placeholders))) {
        *error = q.lastError();
        return false;
    }
    for (const SqlPlaceholder &p : placeholders) {
        auto it = std::find_if(m_bound.begin(), m_bound.end(), [&](const auto &b) { return b.first == p.name; });
        q.addBindValue(it->second);
    }
    if (q.exec())
        return true;
    *error = q.lastError();
    return false;
}

bool DbQuery::runCallWithValues(QSqlError *error)
{
    // The values go first, in one prepared SET of session variables; the CALL then goes
    // as plain text naming those variables, so that its results are read as any plain
    // statement's. The SET runs on a query of its own, cleared before the CALL is sent.
    const QList<SqlPlaceholder> placeholders = FindSqlPlaceholders(m_sql);
    QStringList assignments;
    for (const auto &b : m_bound)
        assignments.append(callArgumentVariable(b.first) + QStringLiteral(" = ?"));
    {
        QSqlQuery values(m_connection.database());
        if (!values.prepare(QStringLiteral("set ") + assignments.join(QStringLiteral(", ")))) {
            *error = values.lastError();
            return false;
        }
        for (const auto &b : m_bound)
            values.addBindValue(b.second);
        if (!values.exec()) {
            *error = values.lastError();
            return false;
        }
        values.clear();
    }
    QString text = m_sql;
    for (qsizetype i = placeholders.size() - 1; i >= 0; --i) {
        const SqlPlaceholder &p = placeholders.at(i);
        text.replace(p.position, p.length, callArgumentVariable(p.name));
    }
    QSqlQuery &q = query();
    if (q.exec(text))
        return true;
    *error = q.lastError();
    return false;
}

QString DbQuery::callArgumentVariable(const QString &name)
{
    return QStringLiteral("@`kv_arg_") + name + u'`';
}

void DbQuery::checkBindings() const
{
    const QList<SqlPlaceholder> placeholders = FindSqlPlaceholders(m_sql);
    for (const SqlPlaceholder &p : placeholders) {
        const bool bound =
            std::any_of(m_bound.begin(), m_bound.end(), [&](const auto &b) { return b.first == p.name; });
        if (!bound)
            throw DbError(QStringLiteral("Parameter :%1 is not bound.").arg(p.name), 0, m_sql);
    }
    for (const auto &b : m_bound) {
        const bool used =
            std::any_of(placeholders.begin(), placeholders.end(), [&](const auto &p) { return p.name == b.first; });
        if (!used)
            throw DbError(QStringLiteral("Parameter :%1 is bound but not used by the statement.").arg(b.first), 0,
                          m_sql);
    }
}
