/*
 * Builds the cancellation journal proposal from the refund amounts, five role accounts and an
 * optional receivable, without reading the database. ProposeCancelJournal first collects every
 * unusable account as numbered text from CancelAccountText and CancelReceivableText. If any is
 * found it returns no lines; otherwise it builds the lines in CancelAccountRole order. The other
 * functions supply the refund methods, their comparison and the default fee.
 */
#include "ticketing/records/cancel_refund_journal.h"

#include "core/records/options.h"

#include <algorithm>
#include <cmath>

QStringList AgentRefundMethods()
{
    return {QStringLiteral("Cash"), QStringLiteral("Piutang")};
}

QStringList CustomerRefundMethods()
{
    return {QStringLiteral("Cash"), QStringLiteral("Bank"), QStringLiteral("Hutang")};
}

bool IsRefundMethod(const QString &method, const QString &name)
{
    return method.trimmed().compare(name, Qt::CaseInsensitive) == 0;
}

QString CancelAccountText(int role)
{
    switch (role) {
    case SupplierSide: return QStringLiteral("Rekening Piutang/Deposit Suplier.");
    case ReturBeli: return QStringLiteral("Rekening Retur Pembelian.");
    case ReturJual: return QStringLiteral("Rekening Retur Penjualan");
    case AdminIncome: return QStringLiteral("Rekening Pendapatan Administrasi");
    case CustomerSide: return QStringLiteral("Rekening Kas/Bank/Hutang Customer");
    default: return {};
    }
}

QString CancelReceivableText()
{
    return QStringLiteral("Rekening Piutang Penjualan Tiket");
}

CancelJournalProposal ProposeCancelJournal(double beli, double jual, double admin,
                                           const std::array<TAkun, CancelAccountCount> &accounts,
                                           const CancelReceivable &receivable)
{
    CancelJournalProposal proposal;
    const auto invalid = [&proposal](const QString &text) {
        // Numbers are the list's size plus one, so entries run 1, 2, ... in the order found.
        proposal.invalidAccounts.append(QString::number(proposal.invalidAccounts.size() + 1) + u'=' + text);
    };
    for (int role = 0; role < CancelAccountCount; ++role)
        if (!IsPostingAccount(accounts[role]))
            invalid(CancelAccountText(role));
    // Amounts are compared in whole cents.
    const qint64 outstandingCents = std::llround(receivable.outstanding * 100);
    const qint64 refundCents = std::llround((jual - admin) * 100);
    const qint64 clearedCents = std::clamp<qint64>(outstandingCents, 0, std::max<qint64>(refundCents, 0));
    // The receivable account is only required when something is cleared.
    if (clearedCents > 0 && !IsPostingAccount(receivable.akun))
        invalid(CancelReceivableText());
    if (!proposal.invalidAccounts.isEmpty())
        return proposal;
    const double cleared = double(clearedCents) / 100;
    proposal.lines = {
        {accounts[SupplierSide], beli, 0},
        {accounts[ReturBeli], 0, beli},
        {accounts[ReturJual], jual, 0},
        {accounts[AdminIncome], 0, admin},
        {accounts[CustomerSide], 0, clearedCents > 0 ? double(refundCents - clearedCents) / 100 : jual - admin},
    };
    if (clearedCents > 0)
        proposal.lines.append({receivable.akun, 0, cleared});
    return proposal;
}

double RefundAdminFee(const QString &optionText)
{
    return OptionNumber(optionText, 50000);
}
