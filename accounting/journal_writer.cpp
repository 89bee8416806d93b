/*
 * Implements JournalWriter's counted save. The constructor takes a TransactionGuard on the
 * connection, and run() executes each write, counting any thrown std::exception. finish() commits
 * only when that count is zero. Once finish() has run, further run() calls are refused and
 * counted.
 */
#include "accounting/journal_writer.h"

#include "core/sql_utils.h"
#include "platform/data/transaction.h"

#include <QLoggingCategory>

#include <exception>

namespace {
Q_LOGGING_CATEGORY(lcJournal, "kv.journal")
}

JournalWriter::JournalWriter()
{
    try {
        // If the guard cannot be built, the error is counted and m_guard stays null. Every later
        // run() is then refused, and finish() returns false.
        m_guard = std::make_unique<TransactionGuard>(RequireKoneksi().transactions());
    } catch (const std::exception &error) {
        qCWarning(lcJournal) << "journal transaction not started:" << error.what();
        ++m_errors;
    }
}

JournalWriter::~JournalWriter() = default;  // the guard rolls back unless committed

bool JournalWriter::run(const std::function<void()> &step)
{
    // Only std::exception is caught below; any other exception propagates to the caller of run().
    if (!m_guard || m_finished) {
        ++m_errors;
        return false;
    }
    try {
        step();
        return true;
    } catch (const std::exception &error) {
        // The user is shown only the count; the server's text goes to the log.
        qCWarning(lcJournal) << "journal write refused:" << error.what();
        ++m_errors;
        return false;
    }
}

qint64 JournalWriter::writeHeader(TJurnal &header)
{
    header.id = 0;
    qint64 id = 0;
    // A refused SaveJurnal is already counted inside run(), so fail() is not called for it again.
    if (!run([&] { id = SaveJurnal(header); }))
        return 0;
    if (id <= 0) {
        fail(QStringLiteral("journal header written without a new id"));
        return 0;
    }
    return id;
}

void JournalWriter::fail(const QString &reason)
{
    qCWarning(lcJournal) << reason;
    ++m_errors;
}

void JournalWriter::writeLines(qint64 journalId, QList<TJurnalDetail> lines)
{
    if (journalId <= 0)
        return;
    for (TJurnalDetail &line : lines) {
        line.id = 0;
        line.kode_jurnal = journalId;
        run([&] { SaveJurnalDetail(line); });
    }
}

bool JournalWriter::finish()
{
    // A repeated finish() does nothing further and reports from the error count alone.
    if (m_finished)
        return m_errors == 0;
    m_finished = true;
    if (!m_guard)
        return false;
    if (m_errors > 0) {
        m_guard.reset();  // rolls back
        return false;
    }
    QString failure;
    // A refused commit adds one error, so errors() is at least 1 when failureText is shown.
    if (!m_guard->commit(&failure)) {
        qCWarning(lcJournal) << "journal commit refused:" << failure;
        ++m_errors;
        m_guard.reset();
        return false;
    }
    m_guard.reset();
    return true;
}

QString JournalWriter::failureText(int errors)
{
    return QStringLiteral("Maaf. Data gagal disimpan. Jumlah error: ") + QString::number(errors);
}
