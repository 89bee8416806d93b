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
    , m_query(connection.database())
    , m_sql(sql)
{
}

DbQuery::~DbQuery()
{
    try {
        close();
    } catch (const DbError &) {
        // A later result's error has no one left to hear it.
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
    m_onRow = m_query.isSelect() && m_query.next();
}

void DbQuery::next()
{
    if (m_onRow)
        m_onRow = m_query.next();
}

QVariant DbQuery::value(int index) const
{
    if (!m_onRow || index < 0 || index >= fieldCount())
        return {};
    return m_query.value(index);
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
    if (!m_query.driver())  // the connection is gone: nothing is left to read
        return;
    if (!m_query.isActive()) {
        m_query.clear();
        return;
    }
    QSqlError later;
    if (!m_prepared) {
        // A CALL (or a text of several statements) may have more results waiting on
        // the connection; they are read here, and a statement that failed after the
        // first result shows up only now.
        while (m_connection.runWaiting([this] { return m_query.nextResult(); })) {
        }
        later = m_query.lastError();
    }
    m_query.clear();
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
        throw LostConnectionError(m_sql);  // nothing reaches a dead session
    if (m_connection.transactions().isGoneOnServer()) {
        // The server rolled the transaction back: this statement would run in
        // autocommit, committed alone. It fails as the statement that found it did.
        throw DbError(QStringLiteral("The server rolled the transaction back; the rest of it is not sent."),
                      m_connection.transactions().goneCode(), m_sql);
    }
    m_lastInsertId = 0;
    m_rowsAffected = 0;
    m_query.setForwardOnly(true);
    const bool withValues = !m_bound.empty();
    const bool call = LeadingSqlKeyword(m_sql) == QLatin1String("CALL");
    m_prepared = withValues && !call;
    if (!withValues)
        runPlain();
    else if (call)
        runCallWithValues();
    else
        runPrepared();
    m_lastInsertId = m_query.lastInsertId().toLongLong();
    m_rowsAffected = m_query.numRowsAffected();
    m_record = m_query.record();
}

void DbQuery::runPlain()
{
    if (!m_connection.runWaiting([this] { return m_query.exec(m_sql); }))
        fail(m_query.lastError());
}

void DbQuery::runPrepared()
{
    const QList<SqlPlaceholder> placeholders = FindSqlPlaceholders(m_sql);
    const QString positional = ToPositionalPlaceholders(m_sql, placeholders);
    if (!m_connection.runWaiting([this, &positional] { return m_query.prepare(positional); }))
        fail(m_query.lastError());
    for (const SqlPlaceholder &p : placeholders) {
        auto it = std::find_if(m_bound.begin(), m_bound.end(), [&](const auto &b) { return b.first == p.name; });
        m_query.addBindValue(it->second);
    }
    if (!m_connection.runWaiting([this] { return m_query.exec(); }))
        fail(m_query.lastError());
}

void DbQuery::runCallWithValues()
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
        const QString set = QStringLiteral("set ") + assignments.join(QStringLiteral(", "));
        if (!m_connection.runWaiting([&values, &set] { return values.prepare(set); }))
            fail(values.lastError());
        for (const auto &b : m_bound)
            values.addBindValue(b.second);
        if (!m_connection.runWaiting([&values] { return values.exec(); }))
            fail(values.lastError());
        values.clear();
    }
    QString text = m_sql;
    for (qsizetype i = placeholders.size() - 1; i >= 0; --i) {
        const SqlPlaceholder &p = placeholders.at(i);
        text.replace(p.position, p.length, callArgumentVariable(p.name));
    }
    if (!m_connection.runWaiting([this, &text] { return m_query.exec(text); }))
        fail(m_query.lastError());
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
