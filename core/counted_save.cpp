#include "core/counted_save.h"

#include "core/sql_utils.h"
#include "platform/data/db_connection.h"
#include "platform/data/db_query.h"
#include "platform/data/error_text.h"
#include "platform/data/row_as_read.h"
#include "platform/data/transaction.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QThread>

#include <exception>

namespace {
Q_LOGGING_CATEGORY(lcSave, "kv.save")
}  // namespace

CountedSave::CountedSave()
{
    begin(GetKoneksi());
}

CountedSave::CountedSave(DbConnection &connection)
{
    begin(&connection);
}

CountedSave::~CountedSave() = default;  // the guard rolls back unless it committed

void CountedSave::begin(DbConnection *connection)
{
    try {
        if (!connection)
            connection = &RequireKoneksi();  // throws "No database connection."
        m_connection = connection;
        m_guard = std::make_unique<TransactionGuard>(connection->transactions());
        if (m_guard->ownsTransaction())
            writeToken();
    } catch (const std::exception &error) {
        // Nothing of the save can reach the server: one failure, and no step runs.
        countError(error, "transaction not started:");
        m_stopped = true;
    }
}

void CountedSave::writeToken()
{
    // Positive and random: two saves never look up each other's token.
    m_token = static_cast<qint64>(QRandomGenerator::system()->generate64() >> 1);
    if (m_token == 0)
        m_token = 1;
    DbQuery insert(*m_connection, QStringLiteral("insert into sys_save_token (token) values (:token)"));
    insert.bind(QStringLiteral("token"), m_token);
    insert.execute();
}

bool CountedSave::tokenLanded()
{
    // The transaction is over (the COMMIT lost its connection): the connection may be
    // opened again to read, nothing of the save is sent again.
    if (!m_connection->reopenIfLost())
        throw AppError(ErrorTexts::commitUnknown());
    // The old session may still live on the server with the transaction open: its COMMIT
    // late in the network, or still being written. A plain read would not see the token
    // yet and say "not written" a moment before it is. A locking read waits for the
    // transaction that holds the token's row to end, then reads what it left; a wait
    // longer than tokenWaitSeconds throws (lock wait timeout), and the answer is unknown.
    // The wait is set for this read alone, in a way every MySQL-compatible server takes.
    DbQuery setting(*m_connection, QStringLiteral("select @@session.innodb_lock_wait_timeout"));
    setting.open();
    const qint64 usualWait = setting.value(0).toLongLong();
    const auto setWait = [this](qint64 seconds) {
        DbQuery set(*m_connection, QStringLiteral("set session innodb_lock_wait_timeout = %1").arg(seconds));
        set.execute();
    };
    setWait(tokenWaitSeconds);
    int found = 0;
    try {
        DbQuery find(*m_connection,
                     QStringLiteral("select count(*) from sys_save_token where token = :token "
                                    "lock in share mode"));
        find.bind(QStringLiteral("token"), m_token);
        find.open();
        found = find.value(0).toInt();
    } catch (...) {
        setWait(usualWait);
        throw;
    }
    setWait(usualWait);
    return found > 0;
}

void CountedSave::countError(const std::exception &error, const char *what)
{
    ++m_errors;
    qCWarning(lcSave) << what << error.what();
    addReason(UserReasonText(error));
    if (IsConnectionLost(error))
        m_stopped = true;  // every later statement would fail the same way, unsent
    if (IsConflict(error) || (m_connection && m_connection->transactions().isGoneOnServer())) {
        // Another session held the rows, or the server gave the transaction up: what
        // follows would run outside it. The whole save may be run again.
        m_stopped = true;
        m_conflict = m_conflict || IsConflict(error);
    }
    if (const auto *changed = dynamic_cast<const RowChangedMeanwhile *>(&error)) {
        // Another user changed or deleted the row: nothing of this save may be written.
        m_stopped = true;
        if (m_changedMeanwhile.isEmpty())
            m_changedMeanwhile = changed->message();
    }
}

void CountedSave::addReason(const QString &text)
{
    if (!text.isEmpty() && !m_reasons.contains(text))
        m_reasons.append(text);
}

bool CountedSave::run(const std::function<void()> &step)
{
    if (m_stopped)
        return false;
    try {
        step();
        return true;
    } catch (const std::exception &error) {
        countError(error, "write refused:");
        return false;
    }
}

bool CountedSave::requireUnchanged(const std::function<void()> &check)
{
    if (run(check))
        return true;
    m_stopped = true;
    return false;
}

void CountedSave::fail(const QString &reason)
{
    qCWarning(lcSave).noquote() << reason;
    ++m_errors;
}

void CountedSave::refuse(const QString &userText)
{
    qCWarning(lcSave).noquote() << "save refused:" << userText;
    ++m_errors;
    addReason(userText);
    m_stopped = true;
}

bool CountedSave::finish()
{
    if (m_finished)
        return m_errors == 0;
    m_finished = true;
    m_stopped = true;
    if (!m_guard)
        return false;
    if (m_errors > 0) {
        m_guard.reset();  // rolls back
        return false;
    }
    QString failure;
    bool committed = m_guard->commit(&failure);
    const bool owner = m_guard->ownsTransaction();
    m_guard.reset();
    if (committed || !owner)
        return committed;
    const TransactionManager &transactions = m_connection->transactions();
    if (transactions.commitInDoubt() && m_token != 0) {
        try {
            committed = tokenLanded();
            qCWarning(lcSave).noquote() << "the commit lost its connection; the save was"
                                        << (committed ? "written" : "not written");
        } catch (const std::exception &error) {
            qCWarning(lcSave).noquote() << "the commit lost its connection; whether it was written is unknown:"
                                        << error.what();
            failure = ErrorTexts::commitUnknown();
        }
        if (committed)
            return true;
    }
    qCWarning(lcSave).noquote() << "commit refused:" << failure;
    m_conflict = m_conflict || IsConflictCode(transactions.lastFailureCode());
    ++m_errors;
    addReason(failure);
    return false;
}

int CountedSave::pauseAfterCollision(int tries)
{
    const int pause = QRandomGenerator::global()->bounded(10, 60) * tries;
    QThread::msleep(static_cast<unsigned long>(pause));
    return pause;
}

bool CountedSave::runWhole(const std::function<void()> &body)
{
    for (m_tries = 1;; ++m_tries) {
        if (!m_stopped) {
            try {
                body();
            } catch (const std::exception &error) {
                countError(error, "save refused:");
            }
        }
        if (finish())
            return true;
        const bool owner = m_token != 0;
        if (!m_conflict || !owner)
            return false;
        if (m_tries >= maxTries) {
            qCWarning(lcSave) << "the save collided with other sessions" << m_tries << "times; given up";
            m_reasons = {ErrorTexts::savedByOthers()};
            return false;
        }
        const int pause = pauseAfterCollision(m_tries);
        qCInfo(lcSave) << "the save collided with another session; run again after" << pause << "ms";
        DbConnection *connection = m_connection;
        m_errors = 0;
        m_stopped = false;
        m_finished = false;
        m_conflict = false;
        m_token = 0;
        m_reasons.clear();
        m_changedMeanwhile.clear();
        begin(connection);
    }
}

void CountedSave::purgeOldTokens(DbConnection &connection)
{
    DbQuery purge(connection,
                  QStringLiteral("delete from sys_save_token where dibuat < current_timestamp - interval 1 day"));
    purge.execute();
}

QString CountedSave::countText(int errors)
{
    return QStringLiteral("Maaf. Data gagal disimpan. Jumlah error: ") + QString::number(errors);
}

QString CountedSave::failureText(const QString &headline) const
{
    QStringList lines = {headline.isEmpty() ? countText(m_errors) : headline};
    lines += m_reasons;
    return lines.join(u'\r');
}

QString CountedSave::userText(const QString &headline) const
{
    return m_changedMeanwhile.isEmpty() ? failureText(headline) : m_changedMeanwhile;
}
