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

    // Makes the program's current user and unit this workstation's, as a login does.
    void logIn() const;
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
    QString error;                      // a failure outside the save (reading before it)
};

// Runs body as the whole save and times it.
SaveAttempt TimedSave(CountedSave &save, const std::function<void()> &body);

struct LoadOperation
{
    QString name;
    int weight = 1;  // share of the mix
    std::function<SaveAttempt(Workstation &)> run;
};

// The mix: bookings, ticket payments, journals.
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
