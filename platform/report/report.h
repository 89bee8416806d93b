#pragma once
// One report: a template loaded from reports/, the datasets the printing window binds
// to it for this print, and the ways to show it (modal preview), print it or export it.
//
//     Report &report = PrepareReport(frame, ReportsDir() + "/bk_gl_umum.fr3");
//     report.bindDataset(ledgerRows);             // the window's own rows, "bkglumum"
//     SetReportText(report, "Memo2", title);       // throws when the template lacks it
//     report.showPreview(this);
//
// Everything that goes wrong throws ReportError with the user's text; nothing is shown
// then. The layout copies every value it prints, so the window may close its datasets
// as soon as showPreview() or print() returns.

#include "platform/report/report_data_source.h"
#include "platform/report/report_document.h"
#include "platform/report/report_export.h"
#include "platform/report/report_formatter.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_template.h"

#include <QByteArray>
#include <QHash>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// Paper and margins of a report's pages, in millimetres; a page wider than high lies
// in landscape.
struct ReportPageSetup
{
    QSizeF pageSize;
    QMarginsF margins;
};

// How the preview tells the user about a failure while it is open (printing, export).
using ReportErrorReporter = std::function<void(const QString &message)>;

class Report
{
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // Loads a template, replacing everything the report held (objects, texts set,
    // visibility, bound datasets). On failure the report is left empty.
    void load(const QString &path);
    void loadFromData(const QByteArray &xml, const QString &path);
    void clear();
    bool isLoaded() const { return bool(m_template); }
    QString filePath() const;
    QString fileName() const;

    // The object or band of that name, letter case ignored; nullptr when there is none.
    ReportObject *findComponent(const QString &name) const;
    // The text object of that name; nullptr when there is none or it is not a text.
    ReportText *findText(const QString &name) const;

    // Binds a dataset under its own name (letter case ignored) for this print, replacing
    // one of the same name.
    void bindDataset(std::shared_ptr<const ReportDataSource> source);
    void bindDataset(const QString &name, std::shared_ptr<const ReportDataSource> source);
    const ReportDatasets &datasets() const { return m_datasets; }

    void setFormatter(std::shared_ptr<const ReportFormatter> formatter);
    void setErrorReporter(ReportErrorReporter reporter) { m_errorReporter = std::move(reporter); }

    // The paper and margins of the template; a new setup applies to the next layout of
    // this print (the template file is not changed). Throws ReportError when the margins
    // leave no room on the page.
    ReportPageSetup pageSetup() const;
    void setPageSetup(const ReportPageSetup &setup);

    // Lays the report out into pages.
    ReportDocument prepare() const;
    // Another text of the template (as the template editor holds it), laid out with this
    // print's datasets and the texts and visibility the window set; the report keeps its
    // own template. Throws ReportError with the reader's message (file and line).
    ReportDocument prepareFromTemplateText(const QByteArray &xml) const;
    // Takes another text of the template for this print, keeping the datasets, the texts
    // and visibility the window set. Throws as above and then keeps the old template.
    void replaceTemplateText(const QByteArray &xml);
    // Prepares, then shows the pages in the modal preview.
    void showPreview(QWidget *parent);
    // Prepares and prints on the system's default printer, after the print dialog when
    // asked. Returns false when the user cancelled the dialog.
    bool print(QWidget *parent, bool showDialog);
    void exportTo(ReportExportFormat format, const QString &path) const;

private:
    std::unique_ptr<ReportTemplate> readWithWindowChanges(const QByteArray &xml) const;
    void rememberLoaded();

    std::unique_ptr<ReportTemplate> m_template;
    // Texts and visibility as the template file gave them, by lower-cased name, to tell
    // what the window changed.
    QHash<QString, QString> m_loadedTexts;
    QHash<QString, bool> m_loadedVisible;
    ReportDatasets m_datasets;
    std::shared_ptr<const ReportFormatter> m_formatter;
    ReportErrorReporter m_errorReporter;
};
