#pragma once
// A customer or supplier as the customer and supplier dialogs save it, as a record, and
// the writer that stores it; neither needs a screen. The dialog fills the record with
// its table (ref_customer or ref_agen_supplier), the partner's id when it edits one, the
// row as it read it, and the values of its fields, texts already cut to their columns:
//
//     partner dialog -> PartnerRecord -> WritePartner -> ref_customer / ref_agen_supplier
//
// WritePartner writes one step of the caller's counted save (core/records/counted_save.h):
//   - an edit (id > 0): the partner's row is locked and compared with the row as read,
//     then only the columns whose value differs from it are written;
//   - an add (id 0): the row is inserted with every value, and its new id returned.
// Refused, with nothing written:
//   - an edited partner another user changed or deleted since the dialog read it
//     (RowChangedMeanwhile, whose message the user reads alone): the save stops;
//   - a row the database refuses (a duplicate, a column too narrow): one failure counted.
// The writer keeps nothing between calls: run whole again after a collision
// (CountedSave::runWhole), it writes the same partner anew and returns the id of this run.

#include "platform/data/row_as_read.h"

#include <QString>

class CountedSave;

struct PartnerRecord
{
    QString table;        // ref_customer or ref_agen_supplier
    qint64 id = 0;        // the partner edited; 0 adds a new one
    RowAsRead asRead;     // an edit: the partner's row as the dialog read it
    ColumnValues values;  // the columns written, by name
};

// Writes the partner as a step of save (see above). Returns the partner's id: the edited
// one, or the new one of an add; 0 when the add was refused.
qint64 WritePartner(CountedSave &save, const PartnerRecord &partner);
