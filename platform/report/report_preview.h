#pragma once
// The modal preview of a prepared report: one page at a time with zoom (100 % at first,
// page width, whole page), page navigation, find, page setup, print on the system's
// default printer after the print dialog, and export (PDF, HTML, CSV, Excel). There is
// no designer: templates are not edited from here.

#include "platform/report/report_document.h"
#include "platform/report/report_export.h"

#include <QDialog>
#include <QPrinter>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class ReportPageView;

class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    ReportPreview(const ReportDocument &document, std::function<void(const QString &)> reportError,
                  QWidget *parent = nullptr);
    ~ReportPreview() override;

    int currentPage() const { return m_page; } // 0-based
    int pageCount() const { return m_document.pageCount(); }
    void goToPage(int page);
    // Zoom in percent of the real size; 0 fits the page width, -1 the whole page.
    void setZoom(int percent);
    qreal zoomFactor() const;
    // Finds the next item holding the text (letter case ignored) after the last found
    // one, going round; shows its page and marks it. False when none holds it.
    bool findNext(const QString &text);
    QRectF foundRect() const { return m_foundRect; }
    // Exports without asking for a file name; failures go to the error reporter.
    bool exportTo(ReportExportFormat format, const QString &path);

private:
    void buildToolBar();
    void printReport();
    void pageSetup();
    void exportWithDialog(ReportExportFormat format);
    void showError(const QString &message);
    void updatePage();

    ReportDocument m_document;
    std::function<void(const QString &)> m_reportError;
    QPrinter m_printer;
    int m_page = 0;
    int m_zoom = 100;
    int m_foundPage = -1;
    int m_foundItem = -1;
    QRectF m_foundRect;

    QScrollArea *m_scroll = nullptr;
    ReportPageView *m_view = nullptr;
    QSpinBox *m_pageSpin = nullptr;
    QLabel *m_pageOf = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QLineEdit *m_findEdit = nullptr;
    QLabel *m_findState = nullptr;
};
