/*
 * Builds the profit and loss window on StatementWindow with one account column and two amount
 * columns, then calls start(). readRows fills the shared rows() data set from the gen_nrlr call
 * and writes the period's profit into the footers of both amount columns. Both amount columns read
 * the same saldo field, and each row's level decides which of the two prints it, so a row's figure
 * lands in the detail column, the total column or neither. prepareReport binds that same rows() to
 * the report as bkLR, so the printout shows whatever was last read into the grid.
 */
#include "accounting/u_laba_rugi.h"

#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/records/app_paths.h"
#include "core/records/date_utils.h"
#include "core/records/number_format.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/login/user_control.h"
#include "platform/report/data_set_report_source.h"
#include "platform/report/report_frame.h"

#include <QDateEdit>
#include <QHBoxLayout>

namespace {

// Reads a row's level as an int. StatementRowName and the choice of amount column both depend on
// it.
int levelAt(const DataSet &dataSet, int row)
{
    return dataSet.valueAt(row, dataSet.fieldIndex(QStringLiteral("level"))).toInt();
}

// Both amount columns format through this one helper, so a row's figure reads the same in either
// column.
QString amountAt(const DataSet &dataSet, int row)
{
    return FormatMoney(dataSet.valueAt(row, dataSet.fieldIndex(QStringLiteral("saldo"))).toDouble());
}

}  // namespace

TFLabaRugi::TFLabaRugi(QWidget *parent)
    : StatementWindow(QStringLiteral("Dari Tanggal"), QStringLiteral("Sampai Tanggal"), QKeySequence(Qt::Key_Insert),
                      parent)
{
    setObjectName(QStringLiteral("FLabaRugi"));
    setWindowTitle(QStringLiteral("Laba (Rugi)"));
    resize(760, 600);
    optionsRow()->addStretch(1);

    TDBGridEh *g = grid();
    g->setTitleRowVisible(false);
    g->addColumn(
        {.field = QStringLiteral("rekening"),
         .title = QStringLiteral("Rekening"),
         .width = 380,
         .cellText = [](const DataSet &dataSet, int row) {
             return StatementRowName(levelAt(dataSet, row),
                                     dataSet.valueAt(row, dataSet.fieldIndex(QStringLiteral("rekening"))).toString());
         }});
    // Columns 1 and 2 are both bound to saldo and are told apart by their names saldo1 and saldo2.
    // readRows addresses their footers by position (1 and 2), so this column order matters.
    g->addColumn({.field = QStringLiteral("saldo"),
                  .title = QStringLiteral("Saldo"),
                  .format = ColumnFormat::Money,
                  .width = 140,
                  .footer = FooterKind::Text,
                  .cellText =
                      [](const DataSet &dataSet, int row) {
                          // StatementShowsDetailAmount decides by level whether the Saldo column
                          // prints the figure, and StatementShowsTotalAmount does the same for
                          // Jumlah below.
                          return StatementShowsDetailAmount(levelAt(dataSet, row)) ? amountAt(dataSet, row) : QString();
                      },
                  .name = QStringLiteral("saldo1")});
    g->addColumn({.field = QStringLiteral("saldo"),
                  .title = QStringLiteral("Jumlah"),
                  .format = ColumnFormat::Money,
                  .width = 140,
                  .footer = FooterKind::Text,
                  .cellText =
                      [](const DataSet &dataSet, int row) {
                          return StatementShowsTotalAmount(levelAt(dataSet, row)) ? amountAt(dataSet, row) : QString();
                      },
                  .name = QStringLiteral("saldo2")});

    start();
}

void TFLabaRugi::readRows(bool showEmpty)
{
    // Only the unit and the two dates vary between readings. The 'N' and '' arguments are fixed.
    DbQuery call(RequireKoneksi(), QStringLiteral("call gen_nrlr(:unit, :dari, :sampai, 'N', '')"));
    call.bind(QStringLiteral("unit"), unitCode());
    call.bind(QStringLiteral("dari"), dp1()->date());
    call.bind(QStringLiteral("sampai"), dp2()->date());
    // showEmpty is passed through unchanged, so ReadStatementRows decides which empty accounts
    // stay in rows().
    ReadStatementRows(*rows(), call, showEmpty);
    // The profit of the period from its own function, not added up from the rows shown:
    // hiding empty accounts does not change it. A failure before this line keeps the
    // footers of the last reading.
    DbQuery profitQuery(RequireKoneksi(), QStringLiteral("select get_saldo_lr_kini(:unit, :dari, :sampai)"));
    profitQuery.bind(QStringLiteral("unit"), unitCode());
    profitQuery.bind(QStringLiteral("dari"), dp1()->date());
    profitQuery.bind(QStringLiteral("sampai"), dp2()->date());
    profitQuery.open();
    // A result with no row counts as a profit of 0.0, so the footers then show FormatMoney(0.0)
    // rather than keeping the old figure.
    const double profit = profitQuery.eof() ? 0.0 : profitQuery.value(0).toDouble();
    // Footer 1 is the Saldo column and footer 2 the Jumlah column, and both get the same profit.
    grid()->setFooterText(1, FormatMoney(profit));
    grid()->setFooterText(2, FormatMoney(profit));
}

Report &TFLabaRugi::prepareReport()
{
    // The template is looked up under ReportsDir(). The title memo below names both dates in
    // DateToIndo form, joined by " sampai ".
    Report &report = PrepareReport(reportFrame(), ReportsDir() + QStringLiteral("/ak_lr.fr3"));
    report.bindDataset(std::make_shared<DataSetReportSource>(QStringLiteral("bkLR"), *rows()));
    SetReportText(report, QStringLiteral("Memo2"),
                  QStringLiteral("LAPORAN LABA (RUGI)\r\nPer ") + DateToIndo(dp1()->date()) + QStringLiteral(" sampai ")
                      + DateToIndo(dp2()->date()));
    return report;
}
