/*
 * Lists the refund methods offered to agents and to customers, matches a method name loosely, and
 * proposes the journal a cancellation posts. ProposeCancelJournal checks the account of every role
 * from 0 up to CancelAccountCount with IsCancelPostingAccount and names each failing one through
 * CancelAccountText. Only when none fails does it fill the five journal lines.
 */
#include "ticketing/cancel_refund_journal.h"

#include "core/options.h"

QStringList AgentRefundMethods()
{
    return {QStringLiteral("Cash"), QStringLiteral("Piutang")};
}

QStringList CustomerRefundMethods()
{
    return {QStringLiteral("Cash"), QStringLiteral("Bank"), QStringLiteral("Hutang")};
}

// Only the method is trimmed, and case is ignored: " cash " matches "Cash", but the name is
// compared as given.
bool IsRefundMethod(const QString &method, const QString &name)
{
    return method.trimmed().compare(name, Qt::CaseInsensitive) == 0;
}

QString CancelAccountText(int role)
{
    switch (role) {
    case SupplierSide:
        return QStringLiteral("Rekening Piutang/Deposit Suplier.");
    case ReturBeli:
        return QStringLiteral("Rekening Retur Pembelian.");
    case ReturJual:
        return QStringLiteral("Rekening Retur Penjualan");
    case AdminIncome:
        return QStringLiteral("Rekening Pendapatan Administrasi");
    case CustomerSide:
        return QStringLiteral("Rekening Kas/Bank/Hutang Customer");
    default:
        return {};
    }
}

// An id of 0 or below fails, and so does any level other than 5.
bool IsCancelPostingAccount(const TAkun &akun)
{
    return akun.id > 0 && akun.level == 5;
}

CancelJournalProposal ProposeCancelJournal(double beli, double jual, double admin,
                                           const std::array<TAkun, CancelAccountCount> &accounts)
{
    CancelJournalProposal proposal;
    // Failures are numbered by their place in the list, not by role: a single failing ReturBeli
    // account gives just "1=Rekening Retur Pembelian.".
    for (int role = 0; role < CancelAccountCount; ++role)
        if (!IsCancelPostingAccount(accounts[role]))
            proposal.invalidAccounts.append(QString::number(proposal.invalidAccounts.size() + 1) + u'='
                                            + CancelAccountText(role));
    if (!proposal.invalidAccounts.isEmpty())
        return proposal;
    // The two number columns balance, at beli + jual each. With beli 900000, jual 1000000 and
    // admin 50000, the second column holds 900000 + 1000000 and the third holds 900000 + 50000 +
    // 950000. The customer line gets jual less admin.
    proposal.lines = {
        {accounts[SupplierSide], beli, 0},
        {accounts[ReturBeli], 0, beli},
        {accounts[ReturJual], jual, 0},
        {accounts[AdminIncome], 0, admin},
        {accounts[CustomerSide], 0, jual - admin},
    };
    return proposal;
}

double RefundAdminFee(const QString &optionText)
{
    return OptionNumber(optionText, 50000);
}
