#pragma once
// Saving a row that another workstation may have changed or deleted since this one read
// it: two users with the same customer open, both saving.
//
// A form keeps the row's values as it read them (RowAsRead: column name and value; names
// that are not columns of the table, such as a view's joined text, are left out). Its
// save then
//   1. reads the row again under a lock (select ... for update, in the running
//      transaction or in one of its own) and compares it with the values as read. When
//      another user changed any of them the save is refused with RowChangedMeanwhile,
//      whose message tells the user to read the record again; when the row is gone, with
//      the same error saying that another user deleted it. Nothing is written either way;
//   2. writes only the columns whose new value differs from the value as read, so a
//      column the user did not touch is never written back.
// The lock holds until the transaction ends: nobody changes the row between the check and
// the write. Texts are compared exactly (case and trailing blanks count), amounts to the
// cent; a value read as NULL also matches the empty text or zero that an insert left the
// server to fill in.
//
// A form that saves one row:
//     m_asRead = RowValuesOf(query);                               // when it loads the row
//     WriteRowAsRead(db, "ref_customer", {{"id", id}}, m_asRead, values);   // its save
// A save of several statements checks each row it is about to change first, inside its
// transaction and before its first write (a trigger of an earlier write may change a
// later row by itself):
//     TransactionGuard guard(db.transactions());
//     CheckRowAsRead(db, "sys_unit", {{"kode", unit}}, m_unitAsRead);
//     ... the writes ...
// A dataset that writes its own rows back (DataSet::setUpdateTable) does this by itself
// with the rows as it read them.

#include "platform/data/db_error.h"
#include "platform/data/table_writer.h"

class DbConnection;
class DbQuery;

using RowAsRead = ColumnValues;

// Refused: the row was changed (or deleted) by another user after it was read. A DbError
// of code 0 whose message is the user's text.
class RowChangedMeanwhile : public DbError
{
public:
    RowChangedMeanwhile(bool deleted, const QString &table);
    // A change the form can name in its own words (a ticket another user cancelled
    // meanwhile): the message is that text.
    RowChangedMeanwhile(const QString &message, const QString &table);

    bool deleted() const { return m_deleted; }
    QString table() const { return m_table; }

    // The message of a changed row ("... diubah oleh pengguna lain ... Baca ulang ...").
    static QString changedText();
    // "Data ini telah dihapus oleh pengguna lain.": what a form says when the record it is
    // to open is gone; the message of a deleted row adds that nothing was saved.
    static QString deletedText();

private:
    bool m_deleted = false;
    QString m_table;
};

// Every field of the query's current row, as read.
RowAsRead RowValuesOf(const DbQuery &query);

// Step 1 alone: locks the row of `key` and throws RowChangedMeanwhile when it is gone or
// differs from `asRead`. Must run inside a transaction for the lock to last.
void CheckRowAsRead(DbConnection &connection, const QString &table, const ColumnValues &key, const RowAsRead &asRead);

// Steps 1 and 2 in one transaction (the running one, or its own, committed here). Returns
// whether anything was written (false: the user changed nothing).
bool WriteRowAsRead(DbConnection &connection, const QString &table, const ColumnValues &key, const RowAsRead &asRead,
                    const ColumnValues &values);
