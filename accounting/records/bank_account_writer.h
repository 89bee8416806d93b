#pragma once
// The firm's own bank accounts as "Data Rekening Bank" and the invoice-bank dialog save
// them, as records, and the writers that store them; neither needs a screen.
//
//     "Data Rekening Bank" panel -> BankAccountRecord -> WriteBankAccount -> ref_bank_account
//     invoice-bank dialog row    -> InvoiceMarkRecord -> WriteInvoiceMark -> ref_bank_account
//
// WriteBankAccount writes one step of the caller's counted save (core/records/counted_save.h):
//   - an add (id 0): a row of master_table 'own' with the bank, number, holder and
//     posting account, texts cut to their columns; its new id is returned;
//   - an edit (id > 0): the row is locked and compared with the row as read (bank,
//     account, number, holder), then only the columns the user changed are written.
// WriteInvoiceMark writes one step: the row is locked and compared with the row as the
// dialog read it (bank, number, holder, account and the mark), then opt_inv is set to 1
// (printed on invoices) or 0.
// Refused, with nothing written, and the save stopped: an account another user changed
// (or marked) or deleted since it was read (RowChangedMeanwhile, whose message the user
// reads alone). A row the database refuses (an account code the chart does not have)
// counts one failure.
// The writers keep nothing between calls: run whole again after a collision
// (CountedSave::runWhole), they compare and write anew.

#include "platform/data/row_as_read.h"

#include <QString>

class CountedSave;

struct BankAccountRecord
{
    qint64 id = 0;     // the account edited; 0 adds a new one
    RowAsRead asRead;  // an edit: bank_id, akun, no_rek and nama as the list read them
    qint64 bankId = 0;
    QString akun;      // the posting account's code
    QString noRek;     // the account number
    QString atasNama;  // the holder
};

// The widths of ref_bank_account.no_rek and .nama.
constexpr int BankAccountNoRekSize = 75;
constexpr int BankAccountAtasNamaSize = 100;

// Writes the account as a step of save (see above). Returns its id: the edited one, or
// the new one of an add; 0 when the add was refused.
qint64 WriteBankAccount(CountedSave &save, const BankAccountRecord &account);

struct InvoiceMarkRecord
{
    qint64 id = 0;     // ref_bank_account.id
    RowAsRead asRead;  // bank_id, no_rek, nama, akun and opt_inv as the dialog read them
    bool marked = false;
};

// Writes the mark as a step of save (see above).
void WriteInvoiceMark(CountedSave &save, const InvoiceMarkRecord &mark);
