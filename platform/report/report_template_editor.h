#pragma once
// The preview's small template editor: the template's XML on the left, the first pages
// laid out from it on the right. Saving checks the text first (a broken template shows
// the reader's message with its line and leaves the file as it was), keeps the last
// version beside it as "<file>.bak", writes the file whole (never half) and lays the
// pages out again. There is no drag-and-drop designer.

#include "platform/report/report.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

class ReportTemplateEditor : public QDialog
{
    Q_OBJECT
public:
    // The report's template file is read from disk; the report gives the data it is laid
    // out with, and takes the saved text.
    ReportTemplateEditor(Report &report, ReportErrorReporter reportError, QWidget *parent = nullptr);

    QPlainTextEdit *textEdit() const { return m_edit; }
    // The pages shown at the right, laid out last.
    const ReportDocument &document() const { return m_document; }
    QString statusText() const;
    bool wasSaved() const { return m_saved; }

    // Lays the text out without saving it. False (and the message shown) when it is broken.
    bool render();
    bool save();

private:
    bool layoutText(const QByteArray &xml);
    void showPages();
    void fail(const QString &message);

    Report &m_report;
    ReportErrorReporter m_reportError;
    ReportDocument m_document;
    bool m_saved = false;

    QPlainTextEdit *m_edit = nullptr;
    QLabel *m_status = nullptr;
    QVBoxLayout *m_pages = nullptr;
};
