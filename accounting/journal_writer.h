#pragma once
// JournalWriter: the counted-failure save of the journal-entry windows. It starts (or
// joins) the connection's transaction, runs each write as a step that counts a failure
// instead of stopping (a failed line does not keep the next one from being tried, so the
// count tells how many statements were refused), and at the end commits only when no
// step failed. Counted as a failure each: a refused begin, a refused statement, a header
// written without a positive new id, and a refused commit. After any failure everything
// is rolled back.
//
//     JournalWriter writer;
//     const qint64 id = writer.writeHeader(header);      // SaveJurnal
//     writer.writeLines(id, lines.detailLines(id));      // only when id > 0
//     if (writer.finish()) ShowInformasi("Data telah disimpan.");
//     else ShowError(JournalWriter::failureText(writer.errors()));
//
// Windows that write a row of their own first (a payment the journal points to) run it
// as a step: writer.run([&] { ... paymentId = query.lastInsertId(); }).

#include "core/jurnal.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TransactionGuard;

class JournalWriter
{
public:
    JournalWriter();
    ~JournalWriter();  // rolls back when finish() was not reached
    JournalWriter(const JournalWriter &) = delete;
    JournalWriter &operator=(const JournalWriter &) = delete;

    // Runs one write; a database or program error counts one failure. Nothing runs once
    // the transaction could not be started. True when the step ran to its end.
    bool run(const std::function<void()> &step);

    // SaveJurnal of the header as a new row (its id is reset to 0 first). Returns the new
    // id; 0 when the step failed or gave no positive id (counted).
    qint64 writeHeader(TJurnal &header);
    // SaveJurnalDetail of each line with kode_jurnal = journalId; each refused line counts.
    // Nothing is written for a journal id of 0 or below.
    void writeLines(qint64 journalId, QList<TJurnalDetail> lines);

    // Counts a failure found by the window itself (a row written without a new id).
    void fail(const QString &reason);

    int errors() const { return m_errors; }
    bool started() const { return bool(m_guard); }

    // Commits when no step failed (a refused commit counts one) and returns true; else
    // rolls back and returns false.
    bool finish();

    // "Maaf. Data gagal disimpan. Jumlah error: <n>"
    static QString failureText(int errors);

private:
    std::unique_ptr<TransactionGuard> m_guard;
    int m_errors = 0;
    bool m_finished = false;
};
