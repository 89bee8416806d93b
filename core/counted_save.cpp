#include "core/counted_save.h"

#include "core/messages.h"
#include "core/sql_utils.h"
#include "platform/data/error_text.h"
#include "platform/data/row_as_read.h"
#include "platform/data/transaction.h"

#include <QLoggingCategory>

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
        m_guard = std::make_unique<TransactionGuard>(connection->transactions());
    } catch (const std::exception &error) {
        // Nothing of the save can reach the server: one failure, and no step runs.
        countError(error, "transaction not started:");
        m_stopped = true;
    }
}

void CountedSave::countError(const std::exception &error, const char *what)
{
    ++m_errors;
    qCWarning(lcSave) << what << error.what();
    addReason(UserReasonText(error));
    if (IsConnectionLost(error))
        m_stopped = true;  // every later statement would fail the same way, unsent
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
    const bool committed = m_guard->commit(&failure);
    m_guard.reset();
    if (!committed) {
        qCWarning(lcSave).noquote() << "commit refused:" << failure;
        ++m_errors;
        addReason(failure);
    }
    return committed;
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

void CountedSave::showFailure(const QString &headline) const
{
    ShowError(m_changedMeanwhile.isEmpty() ? failureText(headline) : m_changedMeanwhile);
}
