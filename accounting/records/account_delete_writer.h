#pragma once
// The delete of an account of the chart ("Daftar Rekening"'s "Hapus") as a record, and the
// writer that does it; neither needs a screen. The list fills the record with the
// account's id and its code as it shows them:
//
//     chart of accounts row -> AccountDeleteRecord -> WriteAccountDelete -> sys_akun
//
// WriteAccountDelete writes one step of the caller's counted save (core/records/counted_save.h):
// the account's row is locked and compared with the code as read, then deleted.
// Refused, with nothing deleted:
//   - an account another user changed (its code) or deleted since the list read it
//     (RowChangedMeanwhile, whose message the user reads alone): the save stops;
//   - an account the database keeps (one failure, its text the save's reason): one that
//     has sub-accounts, or that journal lines, payments, bank accounts, customers,
//     suppliers or journal types name, also when another workstation names it while
//     the delete is under way (its line waits for the delete, and is refused after it).
// The writer keeps nothing between calls: run whole again after a collision
// (CountedSave::runWhole), it checks and deletes anew.

#include <QString>

class CountedSave;

struct AccountDeleteRecord
{
    qint64 id = 0;  // sys_akun.id
    QString kode;   // the account's code as the list shows it
};

// Deletes the account as a step of save (see above).
void WriteAccountDelete(CountedSave &save, const AccountDeleteRecord &account);
