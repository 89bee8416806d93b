#pragma once
// The cancellation journal ("KCO") of a ticket, proposed from the refund amounts and the
// five accounts it posts to; no screen and no database, so the rule can be checked on
// its own. The window (u_cancel_issued) finds the accounts and shows the lines.
//
// With B the amount the airline agent refunds, J the amount refunded to the customer and
// F the administration fee the agency keeps:
//
//     1  supplier deposit ("Cash") or supplier receivable ("Piutang")   debit  B
//     2  purchase returns                                                credit B
//     3  sales returns                                                   debit  J
//     4  administration income                                           credit F
//     5  cash, bank account or customer payable                          credit J - F
//
// The lines balance by construction. A fee of 0 still gives line 4 (0 on both sides);
// a fee above J gives a negative credit on line 5, and negative amounts pass as they are.
//
// A ticket sold on credit and not paid in full still stands in the ticket receivable
// with what remains (R). The customer is then paid back only what he paid, and what he
// still owes is cleared: of J - F, the part up to R becomes a sixth line, credit the
// ticket receivable, and line 5 keeps the rest:
//
//     5  cash, bank account or customer payable                          credit J - F - C
//     6  ticket receivable                                               credit C = min(R, J - F)

#include "core/records/akun.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The five accounts in line order.
enum CancelAccountRole { SupplierSide = 0, ReturBeli, ReturJual, AdminIncome, CustomerSide, CancelAccountCount };

// How the agent refunds ("Cash", "Piutang") and how the customer is refunded ("Cash",
// "Bank", "Hutang"); methods are compared trimmed and without regard to case.
QStringList AgentRefundMethods();
QStringList CustomerRefundMethods();
bool IsRefundMethod(const QString &method, const QString &name);

// The text naming a missing account of the role in the list "Rekening Berikut Tidak
// Valid." ("Rekening Retur Pembelian.").
QString CancelAccountText(int role);

struct CancelJournalLine
{
    TAkun akun;
    double debet = 0;
    double kredit = 0;
};

struct CancelJournalProposal
{
    // "1=Rekening Piutang/Deposit Suplier.", ... : one line per unusable account, numbered
    // within the list; empty when every account can be posted to.
    QStringList invalidAccounts;
    // The five lines (six with a receivable cleared); none when an account is unusable.
    QList<CancelJournalLine> lines;
};

// What a ticket sold on credit still owes, and the receivable account it stands in.
struct CancelReceivable
{
    double outstanding = 0;  // R; nothing outstanding: five lines as above
    TAkun akun;              // the ticket receivable (option COMMON_TICKETING_PIUTANG)
};

// The text naming a missing ticket receivable in the list "Rekening Berikut Tidak Valid.".
QString CancelReceivableText();

CancelJournalProposal ProposeCancelJournal(double beli, double jual, double admin,
                                           const std::array<TAkun, CancelAccountCount> &accounts,
                                           const CancelReceivable &receivable = {});

// The default administration fee of a cancellation: the option's number ("." or "," as
// the decimal mark), 50000 when it is missing or no number.
double RefundAdminFee(const QString &optionText);
