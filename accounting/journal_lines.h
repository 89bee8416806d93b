#pragma once
// The line table of the journal-entry windows (vtP) and the balance rule every journal
// window applies before it writes.
//
// Balance rule: each amount becomes round(x * 10000) as a 64-bit integer, the integers
// are added, and the two sums must be equal exactly, with no tolerance. So debit lines of
// 0.1 and 0.2 balance a credit of 0.3, while 100 against 99.9999 does not. An empty
// table balances (the windows catch it with their own "no lines" message). All-zero
// lines, lines with both sides and negative amounts are summed like any other.
//
// Beside the balance every journal entry refuses what no book means (JournalLinesProblem):
// a negative amount on a line (a journal moves amounts from one side to the other; a
// minus on both sides is the same journal turned round) and a journal whose total is
// zero (it moves nothing). Single lines of 0 stay allowed: a proposed line may be 0.

#include "core/records/jurnal.h"
#include "platform/data/data_set.h"

#include <QList>
#include <QString>

// The debit and credit sums of some journal lines, in fixed point with four decimals.
struct JournalTotals
{
    qint64 debetFixed = 0;
    qint64 kreditFixed = 0;
    int lines = 0;

    double debet() const { return double(debetFixed) / 10000.0; }
    double kredit() const { return double(kreditFixed) / 10000.0; }
    bool balanced() const { return debetFixed == kreditFixed; }
};

// The sums of the visible rows of any dataset with amount fields (the lines of a
// journal being entered or corrected).
JournalTotals SumJournalAmounts(const DataSet &lines, const QString &debetField = QStringLiteral("debet"),
                                const QString &kreditField = QStringLiteral("kredit"));

// CheckJurnalBalance over the lines: true for an empty table (the totals are then left
// as they were), else true exactly when the fixed-point sums are equal; the totals
// receive both sums as doubles whatever the result.
bool CheckJurnalBalance(const DataSet &lines, double &totalDebet, double &totalKredit);

// Why the lines cannot be written as a journal, and the visible row at fault (-1 for the
// whole): "Jumlah Debet/Kredit tidak boleh minus: baris 2 (1.1.1.01.01)." for the first
// line with a negative amount, "Jumlah jurnal masih nol." when both sums are zero. An
// empty text when neither; an empty table is left to the windows' own check.
struct JournalLinesProblem
{
    QString message;
    int row = -1;
};
JournalLinesProblem CheckJournalLines(const DataSet &lines, const QString &debetField = QStringLiteral("debet"),
                                      const QString &kreditField = QStringLiteral("kredit"),
                                      const QString &accountField = QStringLiteral("vkode"));

// The check of CheckJournalLines as one step of a window's checks: its message is shown,
// the grid focused and the line at fault made the current row. Used by every window that
// writes journal lines (the entries and the correction).
class ValidationList;
class QWidget;
void AddJournalLinesCheck(ValidationList &checks, DataSet &lines, QWidget *grid,
                          const QString &accountField = QStringLiteral("vkode"));

// vtP: one row per journal line, in the order the lines were made (never sorted).
//   kdjur   the journal type chosen when the line was made (0: none); never saved
//   rek     account code (7)          vkode   its dotted display code (11)
//   uraian  line text (200)           debet, kredit  amounts
//   posx    the side the line belongs on, "D" or "K"; informational only
class JournalLineTable : public DataSet
{
    Q_OBJECT
public:
    explicit JournalLineTable(QObject *parent = nullptr);

    void appendLine(int kdjur, const QString &rek, const QString &vkode, const QString &uraian, const QString &posx,
                    double debet = 0, double kredit = 0);
    // Exchanges debet and kredit of a visible row (posx stays).
    void swapSides(int row);
    JournalTotals totals() const { return SumJournalAmounts(*this); }

    // The lines as records for SaveJurnalDetail, kode_jurnal set to the journal id.
    QList<TJurnalDetail> detailLines(qint64 journalId) const;
};
