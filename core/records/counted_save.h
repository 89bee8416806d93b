#pragma once
// CountedSave: the one way a window writes what belongs together. It starts (or joins)
// the shared connection's transaction, runs each write as a step that counts a failure
// instead of stopping (a refused ticket does not keep the next one from being tried, so
// the count tells how many statements were refused), and at the end commits only when
// no step failed; after any failure everything is rolled back.
//
//     CountedSave save;
//     save.requireUnchanged([&] { ... });        // the row is still as it was read
//     save.run([&] { header.execute(); id = header.lastInsertId(); });
//     for (...) save.run([&] { ... });
//     if (save.finish()) ShowInformasi("Data telah disimpan.");
//     else save.showFailure();                   // "Maaf. Data gagal disimpan. Jumlah error: 2"
//
// Counted as one failure each: a refused begin, a refused step, a failure the window
// finds itself (fail()), and a refused commit. Where nothing can reach the server any
// more (the begin was refused, or a step found the connection lost) the later steps do
// not run and are not counted: the count tells what was refused, not what was skipped.
//
// The count alone does not tell the user what to do. Beside it the failure text names
// each reason the user can act on, once: a routine's or trigger's refusal (SIGNAL) as
// its text, the lost connection (try again once it is back), a row another user changed
// or deleted meanwhile, the program's own refusals. A server's raw text goes only to the
// program's log.
//
// The changed-meanwhile check plugs in as requireUnchanged(): a step that throws (an
// AppError with the user's text) when the row read by the window was changed or deleted
// since. A refusal there stops the save: no later step runs, and its text is shown.
// A step that throws RowChangedMeanwhile (a write that goes by the row as read) stops the
// save the same way; changedMeanwhileText() then holds its message, which a window shows
// alone: nothing was written, and reading the record again is all the user can do.
//
// Collisions with other workstations. When a step meets a deadlock, a lock wait, an
// auto-increment lock the server gave up or a cluster's certification conflict (at the
// commit too), or the server rolled the transaction back by itself, the save stops there:
// no later step runs, since it would run outside any transaction. runWhole() then runs
// the whole save again on a fresh transaction, a few times with a short random pause,
// before it tells the user that others were saving the same data:
//
//     CountedSave save;
//     if (save.runWhole([&] { WriteBooking(save, booking); }))
//         ShowInformasi("Data telah disimpan.");
//     else save.showFailure();
//
// The body must begin from the record the window holds each time: nothing of a failed
// try is left (ids it read, rows it counted). A save that joins an outer transaction is
// not run again by itself: the outer one fails and is retried whole.
//
// A save that owns its transaction writes a token of its own (sys_save_token) with its
// first statement, and reads it back as its last statement before COMMIT: a token that is
// not there any more means the server gave the transaction up without telling (a cluster
// does so while a prepared SELECT runs), and what ran since stands in a new transaction
// alone. That is rolled back and counts as a collision, which runWhole runs again whole.
//
// When the connection drops while the COMMIT is on its way, the server is waited for (a
// restart takes seconds; the wait is shown) up to tokenWaitSeconds, and the token is
// looked up once the connection is open again: found, the save was written and is
// reported saved; not found, it was not. The look-up waits while the old session still
// holds its transaction open on the server (its COMMIT may still arrive). When the server
// stays away, or the old transaction does not end, in that time the answer is not known:
// commitUnknown() is true, and the failure text's headline says so (unknownText(), never
// that the save failed), followed by what to look at before saving again.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DbConnection;
class QDeadlineTimer;
class TransactionGuard;

class CountedSave
{
public:
    // On the shared connection (RequireKoneksi). A connection that is missing counts as a
    // refused begin.
    CountedSave();
    explicit CountedSave(DbConnection &connection);
    virtual ~CountedSave();  // rolls back when finish() did not commit
    CountedSave(const CountedSave &) = delete;
    CountedSave &operator=(const CountedSave &) = delete;

    // Runs one write. A database or program error counts one failure; the next step is
    // still tried unless the save was stopped. True when the step ran to its end.
    bool run(const std::function<void()> &step);

    // Runs the whole save (body writes its steps on this save) and finishes it; runs it
    // again from its start after a collision with another session, up to maxTries times
    // in all. True when saved.
    bool runWhole(const std::function<void()> &body);
    static constexpr int maxTries = 5;
    // Waits a short random pause, longer after each collision (tries: how many ran), so
    // that the sessions that collided do not meet again at once. Returns the pause in ms.
    static int pauseAfterCollision(int tries);
    // How many times runWhole() ran the body (1 when the first try ended it).
    int tries() const { return m_tries; }
    // Whether the last try was stopped by a collision with another session.
    bool collided() const { return m_conflict; }

    // The check that a row is unchanged since the window read it: run as a step, but a
    // failure stops the save (nothing after it runs) and its text reaches the user.
    bool requireUnchanged(const std::function<void()> &check);

    // Counts a failure the window found itself (a row written without a new id); the
    // reason goes to the log.
    void fail(const QString &reason);
    // Counts a refusal the user must read (userText is shown with the count) and stops
    // the save.
    void refuse(const QString &userText);

    int errors() const { return m_errors; }
    // No further step runs: the begin was refused, the connection is lost, a check
    // refused, or the save is finished.
    bool stopped() const { return m_stopped; }
    // The texts for the user beside the count, each once, in the order found.
    QStringList reasons() const { return m_reasons; }
    // The message of RowChangedMeanwhile when a step refused because another user changed
    // or deleted the row since it was read; empty otherwise.
    QString changedMeanwhileText() const { return m_changedMeanwhile; }

    // Commits when no step failed and returns true; else (or when the commit is refused,
    // which counts one) rolls back and returns false. A second call gives the same answer.
    bool finish();
    bool saved() const { return m_finished && m_errors == 0; }
    // Whether the COMMIT lost its answer and it could not be found out whether the save
    // was written.
    bool commitUnknown() const { return m_unknown; }

    // "Maaf. Data gagal disimpan. Jumlah error: <n>" (or the window's own headline
    // instead), followed by the reasons, each on a line of its own. When whether the save
    // was written is not known, the headline is unknownText() whatever was given.
    QString failureText(const QString &headline = {}) const;
    // What the user reads of a failed save: the failure text, or the message of a row
    // changed meanwhile alone.
    QString userText(const QString &headline = {}) const;
    // userText in the error box. The one part of a counted save that shows anything: it
    // is defined in the widget library (core/counted_save_failure.cpp in kv_core), so a
    // writer never calls it, and a program without widgets that did would not link.
    void showFailure(const QString &headline = {}) const;
    // The headline of the counted saves without a headline of their own.
    static QString countText(int errors);
    // The headline of a save whose commit may or may not have been written.
    static QString unknownText();
    // Removes the tokens of saves older than a day (a commit lost today is still looked
    // up); called at login.
    static void purgeOldTokens(DbConnection &connection);
    // How long the look-up of a commit whose connection dropped waits for the old
    // session's transaction to end before the answer is "unknown".
    static constexpr int tokenWaitSeconds = 10;

private:
    void begin(DbConnection *connection);
    void writeToken();
    bool tokenHeld();
    bool checkTokenBeforeCommit();
    bool reopenWithin(const QDeadlineTimer &deadline);
    bool tokenLanded();
    void countError(const std::exception &error, const char *what);
    void addReason(const QString &text);

    DbConnection *m_connection = nullptr;
    std::unique_ptr<TransactionGuard> m_guard;
    qint64 m_token = 0;  // 0: the save joined an outer transaction and wrote none
    int m_tries = 0;
    bool m_conflict = false;
    bool m_unknown = false;
    int m_errors = 0;
    bool m_stopped = false;
    bool m_finished = false;
    QStringList m_reasons;
    QString m_changedMeanwhile;
};
