/*
 * Holds one loaded template and the datasets bound to it, and lays them out through LayoutReport
 * for preview, printing and export. After loading, rememberLoaded records each object's visibility
 * and each text object's text under its lower-cased name. readWithWindowChanges compares the
 * current template with those records and carries only what the window changed since loading onto
 * a template read from other XML. prepare throws ReportError when nothing is loaded, and
 * showPreview, print and exportTo all lay out through it.
 */
#include "platform/report/report.h"

#include "platform/report/report_error.h"
#include "platform/report/report_painter.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_printer.h"
#include "platform/report/report_template_reader.h"
#include "platform/widgets/modal_dialog.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

// A default formatter means m_formatter is never null; setFormatter keeps that rule.
Report::Report()
    : m_formatter(std::make_shared<ReportFormatter>())
{
}

Report::~Report() = default;

void Report::load(const QString &path)
{
    // Clearing first drops datasets bound for an earlier template, and leaves the report empty if
    // the reader throws.
    clear();
    m_template = ReportTemplateReader::readFile(path);
    rememberLoaded();
}

void Report::loadFromData(const QByteArray &xml, const QString &path)
{
    clear();
    m_template = ReportTemplateReader::readData(xml, path);
    rememberLoaded();
}

void Report::clear()
{
    m_template.reset();
    m_datasets.clear();
    m_loadedTexts.clear();
    m_loadedVisible.clear();
}

void Report::rememberLoaded()
{
    // When two objects share a name apart from case, the later one's values are kept.
    for (ReportObject *object : m_template->allObjects()) {
        const QString key = object->name().toLower();
        m_loadedVisible.insert(key, object->isVisible());
        if (object->kind() == ReportObjectKind::Text)
            m_loadedTexts.insert(key, static_cast<ReportText *>(object)->text());
    }
}

std::unique_ptr<ReportTemplate> Report::readWithWindowChanges(const QByteArray &xml) const
{
    if (!m_template)
        throw ReportError(QStringLiteral("Belum ada template laporan yang dimuat."));
    // The current file path is passed along so reader errors name the template's file.
    auto edited = ReportTemplateReader::readData(xml, m_template->filePath);
    QHash<QString, ReportObject *> byName;
    for (ReportObject *object : edited->allObjects())
        byName.insert(object->name().toLower(), object);
    for (ReportObject *object : m_template->allObjects()) {
        const QString key = object->name().toLower();
        ReportObject *target = byName.value(key);
        // Objects that the new text no longer has are skipped.
        if (!target)
            continue;
        // A missing record counts as visible. If the window hid an object that was loaded visible,
        // the target is hidden; an object left as loaded keeps the new text's own visibility.
        if (object->isVisible() != m_loadedVisible.value(key, true))
            target->setVisible(object->isVisible());
        if (object->kind() == ReportObjectKind::Text && target->kind() == ReportObjectKind::Text) {
            const QString text = static_cast<ReportText *>(object)->text();
            if (text != m_loadedTexts.value(key))
                static_cast<ReportText *>(target)->setText(text);
        }
    }
    return edited;
}

ReportDocument Report::prepareFromTemplateText(const QByteArray &xml) const
{
    const auto edited = readWithWindowChanges(xml);
    return LayoutReport(*edited, m_datasets, *m_formatter);
}

void Report::replaceTemplateText(const QByteArray &xml)
{
    // If this throws, nothing below has run, so the old template and records stay.
    auto edited = readWithWindowChanges(xml);
    // What the window set stays set: remember the new template's own values instead.
    QHash<QString, QString> texts;
    QHash<QString, bool> visible;
    {
        // A second, unedited read of the same XML gives these values, since edited already carries
        // the window's changes.
        auto fresh = ReportTemplateReader::readData(xml, m_template->filePath);
        for (ReportObject *object : fresh->allObjects()) {
            const QString key = object->name().toLower();
            visible.insert(key, object->isVisible());
            if (object->kind() == ReportObjectKind::Text)
                texts.insert(key, static_cast<ReportText *>(object)->text());
        }
    }
    // The members are assigned only after both reads have succeeded.
    m_template = std::move(edited);
    m_loadedTexts = std::move(texts);
    m_loadedVisible = std::move(visible);
}

ReportPageSetup Report::pageSetup() const
{
    if (!m_template)
        return {};
    return {m_template->pageSize, m_template->margins};
}

void Report::setPageSetup(const ReportPageSetup &setup)
{
    if (!m_template)
        throw ReportError(QStringLiteral("Belum ada template laporan yang dimuat."));
    const QSizeF size = setup.pageSize;
    const QMarginsF &m = setup.margins;
    // Zero margins are allowed, but the margins must leave some width and height. For example, a
    // 210 mm wide page with 105 mm left and right margins is rejected, since 210 >= 210.
    if (size.width() <= 0 || size.height() <= 0 || m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0
        || m.left() + m.right() >= size.width() || m.top() + m.bottom() >= size.height())
        throw ReportError(QStringLiteral("Margin terlalu besar untuk ukuran kertas ini."));
    m_template->pageSize = size;
    m_template->margins = m;
}

QString Report::filePath() const
{
    return m_template ? m_template->filePath : QString();
}

QString Report::fileName() const
{
    return QFileInfo(filePath()).fileName();
}

ReportObject *Report::findComponent(const QString &name) const
{
    if (!m_template)
        return nullptr;
    const QString wanted = name.toLower();
    // The first object in allObjects order whose name matches is returned.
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
    // A null source is ignored rather than bound.
    if (!source)
        return;
    const QString name = source->name();
    bindDataset(name, std::move(source));
}

void Report::bindDataset(const QString &name, std::shared_ptr<const ReportDataSource> source)
{
    // A name that differs only in letter case replaces the earlier binding.
    m_datasets.insert(name.toLower(), std::move(source));
}

void Report::setFormatter(std::shared_ptr<const ReportFormatter> formatter)
{
    // A null formatter restores the default one.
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
    preview.setReport(this);
    // Through the program's one modal routine, so that tests can drive the preview too.
    ExecModal(preview);
}

bool Report::print(QWidget *parent, bool showDialog)
{
    const ReportDocument document = prepare();
    // The printer check comes after the layout, so layout errors are reported first.
    if (QPrinterInfo::availablePrinters().isEmpty())
        throw ReportError(QStringLiteral("Tidak ada printer yang terpasang."));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ReportPageLayout(document));
    if (showDialog) {
        QPrintDialog dialog(&printer, parent);
        // The dialog's page range is limited to the pages laid out.
        dialog.setMinMax(1, document.pageCount());
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    PrintReportDocument(document, printer);
    return true;
}

void Report::exportTo(ReportExportFormat format, const QString &path) const
{
    // Each export lays the report out again with the current datasets and page setup.
    ExportReport(prepare(), format, path);
}
