#pragma once
// What one workstation of the load run (kv_load) does: the operations of a busy day, each
// one save through the program's own writer, run whole by CountedSave::runWhole (which
// runs it again after a collision with another workstation), and the tally of what came
// of them.
//
// An operation is one small function of the table LoadOperations(): it reads what it
// needs first, as a window does before the user presses Save (a free ticket to pay, a
// document number), then saves. Only the save is timed.

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QRandomGenerator>
#include <QString>

#include <functional>

class CountedSave;

// The rows of the run's database a workstation picks from (bench/load_rows.sql).
struct LoadRows
{
    QList<qint64> customers;
    QList<qint64> suppliers;
    QList<qint64> airlinesOfSuppliers;  // the airline of each supplier, in the same order
    QList<qint64> airports;
    qint64 bankAccountId = 0;

    // Read on the shared connection; throws when a row is missing.
    static LoadRows read();
};

// One workstation: its login, its unit and its own sequence of choices.
struct Workstation
{
    int index = 0;
    QString unit;
    QString login;
    QString userName;
    LoadRows rows;
    QRandomGenerator random;
    int bookings = 0;  // bookings saved or tried: numbers the booking codes
    int saves = 0;     // saves tried: numbers the tags that find a save again
    // Tickets this workstation cancelled, for a second cancellation of the same ticket
    // (a window left open on the ticket since before it was cancelled).
    QList<qint64> cancelledTickets;

    // A text no other save of the run writes: "W<index>-<n>".
    QString nextTag();
};

// What the workstation was told of a save: saved, refused (nothing written), or that it
// is not known whether it was written (the connection dropped at the COMMIT and the
// commit's token could not be looked up).
enum class SaveOutcome { Saved, Refused, Unknown };

// One save as the workstation recorded it, with what finds it again in the database: the
// checks after the run (bench/load_outcomes) compare each with what was stored.
struct SaveRecord
{
    QString operation;  // the operation's name in LoadOperations()
    SaveOutcome outcome = SaveOutcome::Refused;
    QString key;     // what the save wrote that names it alone (a booking code, a tag)
    qint64 row = 0;  // the row an edit changed (or the ticket a cancellation was for)
    QString from;    // an edit: the value it found (its compare-and-set reads this)
    QString to;      // an edit: the value it wrote
    QString unit;

    QJsonObject toJson() const;
    static SaveRecord fromJson(const QJsonObject &json);
};

// What came of one operation.
struct SaveAttempt
{
    bool skipped = false;  // nothing to do (no ticket left to pay): neither saved nor failed
    bool saved = false;
    int tries = 0;                      // how many times the save ran (CountedSave::tries)
    bool gaveUpAfterConflicts = false;  // refused because others kept saving the same rows
    double milliseconds = 0;            // the save, retries included
    QString refusal;                    // the user's text of a refused save
    bool unknown = false;               // refused as not known whether it was written
    QString error;                      // a failure outside the save (reading before it)
    // The save as recorded for the checks; its operation and outcome are filled by the
    // workstation's loop. Empty key and row: nothing to record.
    SaveRecord record;

    SaveOutcome outcome() const;
};

// Runs body as the whole save and times it.
SaveAttempt TimedSave(CountedSave &save, const std::function<void()> &body);

struct LoadOperation
{
    QString name;
    int weight = 1;  // share of the mix
    std::function<SaveAttempt(Workstation &)> run;
};

// The mix: bookings, ticket payments, journals, payment corrections, cancellations,
// ticket edits, journal date changes, customer and supplier edits.
QList<LoadOperation> LoadOperations();

// A booking of the workstation's unit sold on credit, for the tickets the payments pick
// from; the run writes a few before the workstations start.
SaveAttempt SaveCreditBooking(Workstation &station);

// What came of one operation over a run, summed over the workstations.
struct OperationTally
{
    int saves = 0;
    int failures = 0;
    int skipped = 0;
    int retriedSaves = 0;  // saves (saved or not) that ran more than once
    int extraTries = 0;    // the runs after the first, summed
    int gaveUpAfterConflicts = 0;
    int unknownOutcomes = 0;      // refused saves whose commit is not known to have landed or not
    int untracedTries = 0;        // saves whose writer does not tell how often it ran them
    QMap<QString, int> refusals;  // by the user's text
    QMap<QString, int> errors;
    QList<double> savedMilliseconds;

    void add(const SaveAttempt &attempt);
    void merge(const OperationTally &other);
    QJsonObject toJson() const;
    static OperationTally fromJson(const QJsonObject &json);
    // The latency at the given fraction (0.5, 0.95, 0.99) of the saved saves, nearest rank.
    double percentile(double fraction) const;
};
