#include "core/records/counted_save.h"

#include "core/records/sql_utils.h"
#include "core/records/wait_notice.h"
#include "platform/data/db_connection.h"
#include "platform/data/db_query.h"
#include "platform/data/error_text.h"
#include "platform/data/row_as_read.h"
#include "platform/data/transaction.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QThread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>
#include <exception>

namespace {
Q_LOGGING_CATEGORY(lcSave, "kv.save")

// Whether something takes a connection at the server's address (TCP, or the local socket
// of the connection's options) within timeoutMs. Only a cheap sign that the server is
// back: the connection is then opened for real.
bool serverAccepts(const QSqlDatabase &db, int timeoutMs)
{
    QString socketPath;
    for (const QString &option : db.connectOptions().split(u';'))
        if (option.trimmed().startsWith(QStringLiteral("UNIX_SOCKET=")))
            socketPath = option.trimmed().mid(12);
    int fd = -1;
    int result = -1;
    if (!socketPath.isEmpty()) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = socketPath.toLocal8Bit();
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd >= 0)
            result = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    } else {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(db.port() > 0 ? db.port() : 3306));
        if (::inet_pton(AF_INET, db.hostName().toLatin1().constData(), &address.sin_addr) != 1)
            return true;  // a name, not an address: the opening itself will tell
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd >= 0)
            result = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    }
    if (fd < 0)
        return true;
    bool accepted = result == 0;
    if (!accepted && errno == EINPROGRESS) {
        pollfd wait{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        accepted = ::poll(&wait, 1, timeoutMs) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0
            && error == 0;
    }
    ::close(fd);
    return accepted;
}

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

bool CountedSave::tokenHeld()
{
    // Sent as plain text, not prepared: a cluster that gives the transaction up while a
    // prepared statement runs can leave that statement's answer without the error.
    DbQuery find(*m_connection, QStringLiteral("select count(*) from sys_save_token where token = %1").arg(m_token));
    find.open();
    return find.value(0).toInt() > 0;
}

bool CountedSave::reopenWithin(const QDeadlineTimer &deadline)
{
    // Shown as a wait; the pauses run on the connection's statement waiter, so the windows
    // repaint and a long wait shows the program's notice of a server that does not answer.
    const WaitNotice shown;
    while (!m_connection->reopenIfLost()) {
        if (deadline.hasExpired())
            return false;
        m_connection->runWaiting([this, &deadline] {
            // On the connection's own thread, the only one that may touch its driver.
            const QSqlDatabase db = m_connection->database();
            while (!deadline.hasExpired() && !serverAccepts(db, 250))
                QThread::msleep(250);
            // A server that takes connections may still be starting (or a cluster's node
            // catching up): a short pause before the next opening.
            QThread::msleep(200);
            return true;
        });
    }
    return true;
}

bool CountedSave::tokenLanded()
{
    // The transaction is over (the COMMIT lost its connection): the connection may be
    // opened again to read, nothing of the save is sent again. A server that restarts is
    // back within seconds: it is waited for up to tokenWaitSeconds.
    const QDeadlineTimer deadline(qint64(tokenWaitSeconds) * 1000);
    if (!reopenWithin(deadline))
        throw AppError(ErrorTexts::commitUnknown());
    // The old session may still live on the server with the transaction open: its COMMIT
    // late in the network, or still being written. A plain read would not see the token
    // yet and say "not written" a moment before it is. A locking read waits for the
    // transaction that holds the token's row to end, then reads what it left; a wait
    // longer than what is left of tokenWaitSeconds throws (lock wait timeout), and the
    // answer is unknown.
    // The wait is set for this read alone, in a way every MySQL-compatible server takes.
    DbQuery setting(*m_connection, QStringLiteral("select @@session.innodb_lock_wait_timeout"));
    setting.open();
    const qint64 usualWait = setting.value(0).toLongLong();
    const auto setWait = [this](qint64 seconds) {
        DbQuery set(*m_connection, QStringLiteral("set session innodb_lock_wait_timeout = %1").arg(seconds));
        set.execute();
    };
    setWait(qMax<qint64>(1, deadline.remainingTime() / 1000));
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
    if (m_guard->ownsTransaction() && m_token != 0 && !checkTokenBeforeCommit()) {
        m_guard.reset();  // rolls back what ran after the transaction was gone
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
            m_unknown = true;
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

bool CountedSave::checkTokenBeforeCommit()
{
    // The save's last statement inside its transaction: its token, written first, is still
    // there. When it is not, the server gave the transaction up without the statement that
    // was running hearing of it, and what ran since stands in a new transaction alone: it is
    // rolled back, and the save collided (runWhole runs it whole again).
    try {
        if (tokenHeld())
            return true;
    } catch (const std::exception &error) {
        countError(error, "the check before the commit failed:");
        return false;
    }
    qCWarning(lcSave) << "the save's transaction was given up by the server unnoticed; rolled back";
    ++m_errors;
    m_conflict = true;
    addReason(ErrorTexts::rowLocked());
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
        m_unknown = false;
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

QString CountedSave::unknownText()
{
    return QStringLiteral("Belum dapat dipastikan apakah data tersimpan.");
}

QString CountedSave::failureText(const QString &headline) const
{
    // Whether it was written is not known: no headline may say it failed.
    QStringList lines = {m_unknown ? unknownText() : headline.isEmpty() ? countText(m_errors) : headline};
    lines += m_reasons;
    return lines.join(u'\r');
}

QString CountedSave::userText(const QString &headline) const
{
    return m_changedMeanwhile.isEmpty() ? failureText(headline) : m_changedMeanwhile;
}
