#include "platform/report/report.h"

#include "platform/report/report_error.h"
#include "platform/report/report_painter.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_template_reader.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

Report::Report() : m_formatter(std::make_shared<ReportFormatter>()) {}

Report::~Report() = default;

void Report::load(const QString &path)
{
    clear();
    m_template = ReportTemplateReader::readFile(path);
}

void Report::loadFromData(const QByteArray &xml, const QString &path)
{
    clear();
    m_template = ReportTemplateReader::readData(xml, path);
}

void Report::clear()
{
    m_template.reset();
    m_datasets.clear();
}

QString Report::filePath() const { return m_template ? m_template->filePath : QString(); }

QString Report::fileName() const { return QFileInfo(filePath()).fileName(); }

ReportObject *Report::findComponent(const QString &name) const
{
    if (!m_template)
        return nullptr;
    const QString wanted = name.toLower();
    for (ReportObject *object : m_template->allObjects())
        if (object->name().toLower() == wanted)
            return object;
    return nullptr;
}

ReportText *Report::findText(const QString &name) const
{
    ReportObject *object = findComponent(name);
    return object && object->kind() == ReportObjectKind::Text ? static_cast<ReportText *>(object) : nullptr;
}

void Report::bindDataset(std::shared_ptr<const ReportDataSource> source)
{
    if (!source)
        return;
    const QString name = source->name();
    bindDataset(name, std::move(source));
}

void Report::bindDataset(const QString &name, std::shared_ptr<const ReportDataSource> source)
{
    m_datasets.insert(name.toLower(), std::move(source));
}

void Report::setFormatter(std::shared_ptr<const ReportFormatter> formatter)
{
    m_formatter = formatter ? std::move(formatter) : std::make_shared<ReportFormatter>();
}

ReportDocument Report::prepare() const
{
    if (!m_template)
        throw ReportError(QStringLiteral("Belum ada template laporan yang dimuat."));
    return LayoutReport(*m_template, m_datasets, *m_formatter);
}

void Report::showPreview(QWidget *parent)
{
    const ReportDocument document = prepare();
    ReportPreview preview(document, m_errorReporter, parent);
    preview.exec();
}

bool Report::print(QWidget *parent, bool showDialog)
{
    const ReportDocument document = prepare();
    if (QPrinterInfo::availablePrinters().isEmpty())
        throw ReportError(QStringLiteral("Tidak ada printer yang terpasang."));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ReportPageLayout(document));
    if (showDialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, document.pageCount());
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    PrintReportDocument(document, printer);
    return true;
}

void Report::exportTo(ReportExportFormat format, const QString &path) const
{
    ExportReport(prepare(), format, path);
}
