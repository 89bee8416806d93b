/*
 * Builds the balance sheet window on StatementWindow: one account column and six amount columns
 * over the rows() data set read from gen_neraca. Two calculated fields on rows(), the change and
 * its percentage, are set up before any reading. The comparison check box drives applyView, which
 * only shows, hides, titles and widens columns. The balance in columns 1 and 2 is chosen per cell
 * through isComparison, so switching the view repaints but never reads again. prepareReport picks
 * the one-date or two-date template by the same check.
 */
#include "accounting/u_neraca.h"

#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/records/app_paths.h"
#include "core/records/date_utils.h"
#include "core/records/number_format.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/login/user_control.h"
#include "platform/report/data_set_report_source.h"
#include "platform/report/report_frame.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

namespace {

constexpr int kAmountWidth = 115;  // an amount column's width, at the least

// Looks the field up by name on every call, and so on every cell painted.
double numberAt(const DataSet &dataSet, int row, const char *field)
{
    return dataSet.valueAt(row, dataSet.fieldIndex(QString::fromLatin1(field))).toDouble();
}

int levelAt(const DataSet &dataSet, int row)
{
    return dataSet.valueAt(row, dataSet.fieldIndex(QStringLiteral("level"))).toInt();
}

}  // namespace

TFNeraca::TFNeraca(QWidget *parent)
    : StatementWindow(QStringLiteral("Periode Tanggal"), QStringLiteral("Dan Tanggal"),
                      QKeySequence(Qt::CTRL | Qt::Key_T), parent)
{
    setObjectName(QStringLiteral("FNeraca"));
    setWindowTitle(QStringLiteral("Neraca"));
    resize(1040, 600);  // the comparison's columns, with their dates as titles, side by side

    // The change and its percentage are worked out per row as the rows are read, so the
    // grid and the printed report show the same figures.
    rows()->addCalculatedField(QStringLiteral("kenaikan"), FieldType::Float, 0, [](const DataRow &row) {
        // kenaikan = saldo − saldo_lalu. For example, 1500 now against 1200 before gives 300, and
        // a fall gives a negative figure.
        return row.value(QStringLiteral("saldo")).toDouble() - row.value(QStringLiteral("saldo_lalu")).toDouble();
    });
    // The percentage comes from StatementChangePercent on the same two balances. How a zero
    // earlier balance is handled rests with that function.
    rows()->addCalculatedField(QStringLiteral("persen"), FieldType::Float, 0, [](const DataRow &row) {
        return StatementChangePercent(row.value(QStringLiteral("saldo")).toDouble(),
                                      row.value(QStringLiteral("saldo_lalu")).toDouble());
    });

    // The check box must exist before start() and before any cell is painted, because shownBalance
    // reaches it through isComparison.
    m_ckDual = new QCheckBox(QStringLiteral("Bandingkan Dengan Periode Sebelumnya"), this);
    m_ckDual->setObjectName(QStringLiteral("ckDual"));
    optionsRow()->addSpacing(12);
    optionsRow()->addWidget(m_ckDual);
    optionsRow()->addStretch(1);
    // A toggle only reruns applyView; the rows already read are kept.
    connect(m_ckDual, &QCheckBox::toggled, this, [this] { applyView(); });

    TDBGridEh *g = grid();
    g->addColumn(
        {.field = QStringLiteral("rekening"),
         .title = QStringLiteral("Rekening"),
         .width = 300,
         .cellText = [](const DataSet &dataSet, int row) {
             return StatementRowName(levelAt(dataSet, row),
                                     dataSet.valueAt(row, dataSet.fieldIndex(QStringLiteral("rekening"))).toString());
         }});
    // Columns 1 and 2 show the earlier balance in the comparison view, else the balance.
    auto shownBalance = [this](const DataSet &dataSet, int row) {
        return numberAt(dataSet, row, isComparison() ? "saldo_lalu" : "saldo");
    };
    // The two column kinds that use kAmountWidth, saldo1 here and saldo2, sit at positions 1 and
    // 3. These are the ones applyView widens to their date titles; the Jumlah columns stay at 115.
    addAmountColumn(QStringLiteral("saldo1"), kAmountWidth, [shownBalance](const DataSet &dataSet, int row) {
        return StatementShowsDetailAmount(levelAt(dataSet, row)) ? FormatMoney(shownBalance(dataSet, row)) : QString();
    });
    // Column 2 prints only the total levels, from the same shownBalance as column 1.
    addAmountColumn(QStringLiteral("jumlah1"), 115, [shownBalance](const DataSet &dataSet, int row) {
        return StatementShowsTotalAmount(levelAt(dataSet, row)) ? FormatMoney(shownBalance(dataSet, row)) : QString();
    });
    // Columns 3 and 4 always show the current saldo. Outside the comparison view applyView hides
    // them.
    addAmountColumn(QStringLiteral("saldo2"), kAmountWidth, [](const DataSet &dataSet, int row) {
        return StatementShowsDetailAmount(levelAt(dataSet, row)) ? FormatMoney(numberAt(dataSet, row, "saldo"))
                                                                 : QString();
    });
    addAmountColumn(QStringLiteral("jumlah2"), 115, [](const DataSet &dataSet, int row) {
        return StatementShowsTotalAmount(levelAt(dataSet, row)) ? FormatMoney(numberAt(dataSet, row, "saldo"))
                                                                : QString();
    });
    // The change and the percentage appear only on rows of level 3 and up. A level of 2 or less
    // leaves the cell blank.
    addAmountColumn(QStringLiteral("kenaikan"), 115, [](const DataSet &dataSet, int row) {
        return levelAt(dataSet, row) > 2 ? FormatMoney(numberAt(dataSet, row, "kenaikan")) : QString();
    });
    addAmountColumn(QStringLiteral("persen"), 70, [](const DataSet &dataSet, int row) {
        // The percentage also goes through FormatMoney, so it is shown in the money format.
        return levelAt(dataSet, row) > 2 ? FormatMoney(numberAt(dataSet, row, "persen")) : QString();
    });

    start();
}

void TFNeraca::addAmountColumn(const QString &name, int width, const std::function<QString(const DataSet &, int)> &text)
{
    // Amount columns have no bound field and an empty title. Their text comes wholly from the
    // given function, and applyView supplies the titles.
    grid()->addColumn(
        {.title = QString(), .format = ColumnFormat::Money, .width = width, .cellText = text, .name = name});
}

bool TFNeraca::isComparison() const
{
    // This is called per painted cell and read again whenever the box changes.
    return m_ckDual->isChecked();
}

void TFNeraca::readRows(bool showEmpty)
{
    // The calculated fields and the grid read saldo and saldo_lalu from the rows this call gives.
    DbQuery call(RequireKoneksi(), QStringLiteral("call gen_neraca(:unit, :dari, :sampai, '')"));
    call.bind(QStringLiteral("unit"), unitCode());
    call.bind(QStringLiteral("dari"), dp1()->date());
    call.bind(QStringLiteral("sampai"), dp2()->date());
    ReadStatementRows(*rows(), call, showEmpty);
}

void TFNeraca::applyView()
{
    const bool dual = isComparison();
    TDBGridEh *g = grid();
    // Columns 3 to 6 follow the check box, while columns 0 to 2 stay visible in both views.
    for (int column = 3; column <= 6; ++column)
        g->setColumnVisible(column, dual);
    // Titles show only in the comparison view.
    g->setTitleRowVisible(dual);
    // Leaving the comparison view hides the titles with their row but resets neither them nor the
    // widths set below.
    if (dual) {
        // Column 1 carries the first date and column 3 the second, matching the earlier and later
        // balances they hold.
        g->setColumnTitle(1, QStringLiteral("Per ") + DateToIndo(dp1()->date()));
        g->setColumnTitle(2, QStringLiteral("Jumlah"));
        g->setColumnTitle(3, QStringLiteral("Per ") + DateToIndo(dp2()->date()));
        g->setColumnTitle(4, QStringLiteral("Jumlah"));
        g->setColumnTitle(5, QStringLiteral("Naik (Turun)"));
        g->setColumnTitle(6, QStringLiteral("%"));
        // A date's title ("Per 05 Desember 2026") reads whole: its column widens to it.
        const QHeaderView *titles = g->view()->horizontalHeader();
        // The room around the title text is twice the style's header margin plus 8 pixels.
        const int margins = 2 * titles->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titles) + 8;
        // Each date column is at least kAmountWidth wide. For example, a title 150 pixels wide
        // with a 6-pixel header margin gives 150 + 2×6 + 8 = 170.
        for (int column : {1, 3})
            g->setColumnWidth(column,
                              qMax(kAmountWidth,
                                   titles->fontMetrics().horizontalAdvance(g->column(column).title) + margins));
    }
    // The repaint makes every cell run through shownBalance again under the new view.
    g->view()->viewport()->update();
}

Report &TFNeraca::prepareReport()
{
    const QString d1 = DateToIndo(dp1()->date());
    const QString d2 = DateToIndo(dp2()->date());
    // Both templates get rows() under the same name bkNR. Only the title texts differ.
    if (isComparison()) {
        Report &report = PrepareReport(reportFrame(), ReportsDir() + QStringLiteral("/ak_nr_2.fr3"));
        report.bindDataset(std::make_shared<DataSetReportSource>(QStringLiteral("bkNR"), *rows()));
        SetReportText(report, QStringLiteral("Memo2"),
                      QStringLiteral("NERACA\r\nUntuk Periode Yang Berakhir Pada <u>") + d1
                          + QStringLiteral("</u> Dan <u>") + d2 + QStringLiteral("</u>"));
        // MTahunN gets the first date and MTahunN1 the second.
        SetReportText(report, QStringLiteral("MTahunN"), d1);
        SetReportText(report, QStringLiteral("MTahunN1"), d2);
        return report;
    }
    // The one-date title names only the second date, the one its balances are taken at.
    Report &report = PrepareReport(reportFrame(), ReportsDir() + QStringLiteral("/ak_nr.fr3"));
    report.bindDataset(std::make_shared<DataSetReportSource>(QStringLiteral("bkNR"), *rows()));
    SetReportText(report, QStringLiteral("Memo2"),
                  QStringLiteral("NERACA\r\nUntuk Periode Yang Berakhir Pada <u>") + d2 + QStringLiteral("</u>"));
    return report;
}
