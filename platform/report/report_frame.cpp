/*
 * Keeps one shared Report per frame, with its formatter, its error reporter and the "frxheader"
 * and "frxBanks" datasets. prepare loads a template into that report and binds both datasets,
 * falling back to empty tables with the fixed field lists when none is supplied. The free
 * functions look up objects by name in a prepared report. The Require forms throw a ReportError
 * that names the object and the template file.
 */
#include "platform/report/report_frame.h"

#include "platform/report/report_error.h"

// The columns of the empty "frxheader" table used whenever no header dataset is set.
const QStringList kReportHeaderFields = {QStringLiteral("kode"),    QStringLiteral("nama"),
                                         QStringLiteral("kota"),    QStringLiteral("alamat"),
                                         QStringLiteral("email"),   QStringLiteral("telepon"),
                                         QStringLiteral("fax"),     QStringLiteral("telepon2"),
                                         QStringLiteral("tagline"), QStringLiteral("logo"),
                                         QStringLiteral("prefix"),  QStringLiteral("mobile1"),
                                         QStringLiteral("mobile2")};

// The columns of the empty "frxBanks" table used when there is no reader or the reader returns
// null.
const QStringList kReportBanksFields = {QStringLiteral("nama_bank"), QStringLiteral("no_rek"), QStringLiteral("nama")};

namespace {

const QString kHeaderName = QStringLiteral("frxheader");
const QString kBanksName = QStringLiteral("frxBanks");

QString MissingObjectText(const Report &report, const QString &name)
{
    return QStringLiteral("Objek laporan '%1' tidak ditemukan pada template %2.").arg(name, report.fileName());
}

}  // namespace

ReportFrame::ReportFrame()
    : m_formatter(std::make_shared<ReportFormatter>())
{
    // Starts with an empty header table, so prepare always has a header dataset to bind even
    // before one is set.
    setHeaderDataset(nullptr);
}

void ReportFrame::setHeaderDataset(std::shared_ptr<const ReportDataSource> header)
{
    m_header = header ? std::move(header) : std::make_shared<ReportTable>(kHeaderName, kReportHeaderFields);
}

void ReportFrame::setFormatter(std::shared_ptr<const ReportFormatter> formatter)
{
    // A null formatter falls back to the default one, so the report never runs without a
    // formatter.
    m_formatter = formatter ? std::move(formatter) : std::make_shared<ReportFormatter>();
}

Report &ReportFrame::prepare(const QString &path)
{
    // Loads first; the formatter, the error reporter and both datasets are then applied to the
    // newly loaded template.
    m_report.load(path);
    m_report.setFormatter(m_formatter);
    m_report.setErrorReporter(m_errorReporter);
    m_report.bindDataset(kHeaderName, m_header);
    // The reader runs on every prepare, so the banks rows reflect their state at printing time. A
    // missing reader or a null result falls back to an empty table with the banks fields.
    std::shared_ptr<const ReportDataSource> banks = m_banksReader ? m_banksReader() : nullptr;
    if (!banks)
        banks = std::make_shared<ReportTable>(kBanksName, kReportBanksFields);
    m_report.bindDataset(kBanksName, std::move(banks));
    return m_report;
}

Report &PrepareReport(ReportFrame &frame, const QString &path)
{
    return frame.prepare(path);
}

ReportObject *FindReportComponent(const Report &report, const QString &name)
{
    return report.findComponent(name);
}

ReportText *FindReportObject(const Report &report, const QString &name)
{
    return report.findText(name);
}

ReportObject &RequireReportComponent(const Report &report, const QString &name)
{
    ReportObject *object = report.findComponent(name);
    // The message names the object and the template's file name, built by MissingObjectText.
    if (!object)
        throw ReportError(MissingObjectText(report, name));
    return *object;
}

ReportText &RequireReportObject(const Report &report, const QString &name)
{
    ReportText *text = report.findText(name);
    if (!text)
        throw ReportError(MissingObjectText(report, name));
    return *text;
}

void SetReportText(const Report &report, const QString &name, const QString &text)
{
    RequireReportObject(report, name).setText(text);
}
