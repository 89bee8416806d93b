#pragma once
// The checks of the books after a load run (kv_load): each is one statement that counts
// what breaks a rule of the books, read on the run's own connection once every
// workstation has ended. A check passes when it counts nothing.

#include <QList>
#include <QString>

class DbConnection;

// What the workstations were told was saved, summed over them; the rows the run wrote
// before they started (the bookings on credit the payments pick from) included.
struct AcknowledgedSaves
{
    int bookings = 0;
    int payments = 0;
    int journals = 0;
    int cancellations = 0;
    // Saves told that it is not known whether they were written (the connection dropped
    // at their COMMIT): a stored count may be above what was told saved by as many.
    int unknown = 0;
};

struct BookCheckResult
{
    QString what;
    qint64 violations = 0;
};

QList<BookCheckResult> CheckBooks(DbConnection &connection, const AcknowledgedSaves &acknowledged);
