/*
 * Sums and checks journal lines held in a DataSet, and defines the line table that the journal
 * windows fill. SumJournalAmounts is the single summing path: CheckJurnalBalance,
 * CheckJournalLines and JournalLineTable::totals all go through it. CheckJournalLines reports the
 * first line with a negative amount, or a journal whose amounts are all zero. AddJournalLinesCheck
 * wraps that check as a ValidationList step that reads the table again each time it is evaluated.
 * The table's rows become TJurnalDetail records through detailLines.
 */
#include "accounting/journal_lines.h"

#include "core/forms/validation_list.h"
#include "platform/grid/grid_column.h"

#include <QPointer>

JournalTotals SumJournalAmounts(const DataSet &lines, const QString &debetField, const QString &kreditField)
{
    JournalTotals totals;
    if (!lines.isActive())
        return totals;
    // Both amount columns are looked up once, outside the row loop.
    const int debet = lines.requireField(debetField);
    const int kredit = lines.requireField(kreditField);
    for (int row = 0; row < lines.rowCount(); ++row) {
        // The same fixed-point amounts as the grid's footer sums.
        totals.debetFixed += FixedPointAmount(lines.valueAt(row, debet));
        totals.kreditFixed += FixedPointAmount(lines.valueAt(row, kredit));
        // lines counts every row read, including rows whose amounts are zero.
        ++totals.lines;
    }
    return totals;
}

bool CheckJurnalBalance(const DataSet &lines, double &totalDebet, double &totalKredit)
{
    // An empty or inactive table returns true before any sum is taken, so totalDebet and
    // totalKredit keep whatever the caller passed in.
    if (!lines.isActive() || lines.isEmpty())
        return true;
    // This call uses the default debet and kredit field names. Balance is decided on the integer
    // sums, so no tolerance applies, and the doubles handed back are derived from those sums.
    const JournalTotals totals = SumJournalAmounts(lines);
    totalDebet = totals.debet();
    totalKredit = totals.kredit();
    return totals.balanced();
}

JournalLinesProblem CheckJournalLines(const DataSet &lines, const QString &debetField, const QString &kreditField,
                                      const QString &accountField)
{
    JournalLinesProblem problem;
    if (!lines.isActive() || lines.isEmpty())
        return problem;
    const int debet = lines.requireField(debetField);
    const int kredit = lines.requireField(kreditField);
    // The account column is looked up with fieldIndex rather than requireField. A negative index
    // means the column is absent, and the message then ends with a bare period.
    const int account = lines.fieldIndex(accountField);
    for (int row = 0; row < lines.rowCount(); ++row) {
        // Negatives are checked row by row before any sum is taken. The first offending row in
        // visible order is reported, and later rows are not examined.
        if (FixedPointAmount(lines.valueAt(row, debet)) < 0 || FixedPointAmount(lines.valueAt(row, kredit)) < 0) {
            problem.row = row;
            // The row is shown 1-based: the third row (row 2) reads "baris 3".
            problem.message = QStringLiteral("Jumlah Debet/Kredit tidak boleh minus: baris %1").arg(row + 1)
                + (account >= 0 ? QStringLiteral(" (%1).").arg(lines.valueAt(row, account).toString())
                                : QStringLiteral("."));
            return problem;
        }
    }
    const JournalTotals totals = SumJournalAmounts(lines, debetField, kreditField);
    // This is only reached when no line is negative, so both sums being zero means every amount is
    // zero. Unequal nonzero sums get no message here.
    if (totals.debetFixed == 0 && totals.kreditFixed == 0)
        problem.message = QStringLiteral("Jumlah jurnal masih nol.");
    return problem;
}

void AddJournalLinesCheck(ValidationList &checks, DataSet &lines, QWidget *grid, const QString &accountField)
{
    // QPointer turns null if the dataset is destroyed before the checks run. The check then passes
    // with an empty problem.
    QPointer<DataSet> table(&lines);
    // The problem is recomputed from the table's current rows on each call, with the field names
    // fixed to debet and kredit.
    auto problem = [table, accountField] {
        return table ? CheckJournalLines(*table, QStringLiteral("debet"), QStringLiteral("kredit"), accountField)
                     : JournalLinesProblem();
    };
    // The condition, the reason and the failure handler each call problem() separately and do not
    // share one result.
    checks
        .addWithReason([problem] { return problem().message.isEmpty(); }, grid, [problem] { return problem().message; })
        .onFailure([table, problem] {
            // A zero-total journal has row -1, so the current row is left where it was. Only a
            // negative line moves the cursor.
            const int row = problem().row;
            if (table && row >= 0)
                table->setCurrentRow(row);
        });
}

JournalLineTable::JournalLineTable(QObject *parent)
    : DataSet(parent)
{
    addField(QStringLiteral("kdjur"), FieldType::Integer);
    addField(QStringLiteral("rek"), FieldType::Text, 7);
    addField(QStringLiteral("vkode"), FieldType::Text, 11);
    addField(QStringLiteral("uraian"), FieldType::Text, TJurnalDetail::UraianSize);
    addField(QStringLiteral("debet"), FieldType::Float);
    addField(QStringLiteral("kredit"), FieldType::Float);
    addField(QStringLiteral("posx"), FieldType::Text, 1);
    // The table is opened only after all seven fields are added, so appendLine can write to it.
    open();
}

void JournalLineTable::appendLine(int kdjur, const QString &rek, const QString &vkode, const QString &uraian,
                                  const QString &posx, double debet, double kredit)
{
    // Each call adds one complete row at the end and posts it, so rows stay in call order.
    append();
    setValue(QStringLiteral("kdjur"), kdjur);
    setValue(QStringLiteral("rek"), rek);
    setValue(QStringLiteral("vkode"), vkode);
    setValue(QStringLiteral("uraian"), uraian);
    setValue(QStringLiteral("debet"), debet);
    setValue(QStringLiteral("kredit"), kredit);
    setValue(QStringLiteral("posx"), posx);
    post();
}

void JournalLineTable::swapSides(int row)
{
    setCurrentRow(row);
    // Both amounts are read before edit(), so the swap uses the row's stored values.
    const QVariant debet = value(QStringLiteral("debet"));
    const QVariant kredit = value(QStringLiteral("kredit"));
    edit();
    // A null amount becomes 0.0 on the other side: debet 150 with kredit null turns into debet 0.0
    // and kredit 150.
    setValue(QStringLiteral("debet"), kredit.isNull() ? QVariant(0.0) : kredit);
    setValue(QStringLiteral("kredit"), debet.isNull() ? QVariant(0.0) : debet);
    post();
}

QList<TJurnalDetail> JournalLineTable::detailLines(qint64 journalId) const
{
    QList<TJurnalDetail> result;
    const int rek = requireField(QStringLiteral("rek"));
    const int uraian = requireField(QStringLiteral("uraian"));
    const int debet = requireField(QStringLiteral("debet"));
    const int kredit = requireField(QStringLiteral("kredit"));
    for (int row = 0; row < rowCount(); ++row) {
        TJurnalDetail line;
        line.kode_jurnal = journalId;
        line.rekening = valueAt(row, rek).toString();
        line.uraian = valueAt(row, uraian).toString();
        line.debet = valueAt(row, debet).toDouble();
        line.kredit = valueAt(row, kredit).toDouble();
        result.append(line);
    }
    return result;
}
