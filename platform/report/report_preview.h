#pragma once
// The modal preview of a prepared report: one page at a time with zoom (100 % at first,
// page width, whole page), the navigator (first, previous, page number, next, last),
// find (next and previous, the found text marked), the outline of the report's groups,
// print on the system's default printer after the print dialog, every export, quick
// export (the last export chosen, in one click), saving the prepared pages to a file and
// opening such a file again. Shown for a report (not a file opened), it also offers the
// page setup (the report is laid out again) and the template editor.

#include "platform/report/report.h"
#include "platform/report/report_document.h"
#include "platform/report/report_export.h"

#include <QDialog>
#include <QPrinter>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QTreeWidget;
class ReportPageView;

class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    ReportPreview(const ReportDocument &document, ReportErrorReporter reportError, QWidget *parent = nullptr);
    ~ReportPreview() override;

    // The report the pages come from: enables the page setup and the template editor.
    void setReport(Report *report);

    const ReportDocument &document() const { return m_document; }
    int currentPage() const { return m_page; }  // 0-based
    int pageCount() const { return m_document.pageCount(); }
    void goToPage(int page);
    // Zoom in percent of the real size; 0 fits the page width, -1 the whole page.
    void setZoom(int percent);
    qreal zoomFactor() const;
    // Finds the next (or previous) item holding the text (letter case ignored) from the
    // last found one, going round; shows its page and marks it. False when none holds it.
    bool findNext(const QString &text);
    bool findPrevious(const QString &text);
    QRectF foundRect() const { return m_foundRect; }
    int foundPage() const { return m_foundPage; }
    QTreeWidget *outlineTree() const { return m_outline; }

    // Exports without asking for a file name; failures go to the error reporter. The
    // format becomes the one quick export uses.
    bool exportTo(ReportExportFormat format, const QString &path);
    // The format and file quick export writes next: the last export's format and folder,
    // the report's name, numbered when such a file is there already (nothing is written
    // over). Nothing before the first export of the run; quick export then asks.
    static std::optional<ReportExportFormat> quickExportFormat();
    QString quickExportPath() const;
    bool quickExport();

    bool saveTo(const QString &path);
    bool openFrom(const QString &path);
    // Lays the report out again on other paper; false when the report refuses it.
    bool applyPageSetup(const ReportPageSetup &setup);

private:
    void buildToolBar();
    void buildOutline();
    bool find(const QString &text, int step);
    void setDocument(const ReportDocument &document);
    void printReport();
    void pageSetup();
    void editTemplate();
    void exportWithDialog(ReportExportFormat format);
    void saveWithDialog();
    void openWithDialog();
    void showError(const QString &message);
    void updatePage();

    ReportDocument m_document;
    ReportErrorReporter m_reportError;
    Report *m_report = nullptr;
    QPrinter m_printer;
    int m_page = 0;
    int m_zoom = 100;
    int m_foundPage = -1;
    int m_foundItem = -1;
    QRectF m_foundRect;

    QScrollArea *m_scroll = nullptr;
    ReportPageView *m_view = nullptr;
    QTreeWidget *m_outline = nullptr;
    QSpinBox *m_pageSpin = nullptr;
    QLabel *m_pageOf = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QLineEdit *m_findEdit = nullptr;
    QLabel *m_findState = nullptr;
    QAction *m_quickExport = nullptr;
    QAction *m_pageSetup = nullptr;
    QAction *m_edit = nullptr;
};
