/*
 * Shows a template's XML text in a plain-text editor beside a scrollable column of page previews,
 * and lays the text out again on request or on save. The constructor loads the template file into
 * the editor and shows the pages from report.prepare(). render and save both pass the editor text
 * through layoutText, which replaces m_document and rebuilds the preview, or on a ReportError
 * hands the message to fail. save writes only after the text has laid out, and fail shows the
 * message, moves the cursor to the line it names and forwards it to the optional reporter.
 */
#include "platform/report/report_template_editor.h"

#include "platform/report/report_error.h"
#include "platform/report/report_page_view.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// At most this many pages are previewed; a document with fewer pages shows all of them through the
// qMin in showPages.
constexpr int kPagesShown = 2;
// Scale handed to each page view; for example an A4 width of 210 mm becomes 210 × 1.6 = 336 dots.
constexpr qreal kPreviewDotsPerMm = 1.6;

void WriteWhole(const QString &path, const QByteArray &data)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short
    // write or failed commit throws and leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw ReportError(
            QStringLiteral("File tidak dapat ditulis: %1\n%2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

}  // namespace

ReportTemplateEditor::ReportTemplateEditor(Report &report, ReportErrorReporter reportError, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
    , m_reportError(std::move(reportError))
{
    setWindowTitle(QStringLiteral("Edit Template - %1").arg(report.fileName()));

    m_edit = new QPlainTextEdit(this);
    m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setAccessibleName(QStringLiteral("Teks template"));
    // A file that cannot be opened leaves the editor empty without any message; the preview still
    // comes from report.prepare().
    QFile file(report.filePath());
    if (file.open(QIODevice::ReadOnly))
        m_edit->setPlainText(QString::fromUtf8(file.readAll()));

    auto *pagesWidget = new QWidget;
    m_pages = new QVBoxLayout(pagesWidget);
    m_pages->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto *scroll = new QScrollArea(this);
    scroll->setBackgroundRole(QPalette::Mid);
    scroll->setWidgetResizable(true);
    scroll->setWidget(pagesWidget);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_edit);
    splitter->addWidget(scroll);
    splitter->setSizes({560, 420});

    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    auto *show = new QPushButton(QStringLiteral("&Tampilkan"), this);
    auto *saveButton = new QPushButton(QStringLiteral("&Simpan"), this);
    auto *close = new QPushButton(QStringLiteral("T&utup"), this);
    connect(show, &QPushButton::clicked, this, &ReportTemplateEditor::render);
    connect(saveButton, &QPushButton::clicked, this, &ReportTemplateEditor::save);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *saveKey = new QShortcut(QKeySequence::Save, this);
    connect(saveKey, &QShortcut::activated, this, &ReportTemplateEditor::save);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(show);
    buttons->addWidget(saveButton);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(1100, 760);

    // The first preview comes from the report's own preparation, not from the text loaded into the
    // editor.
    m_document = report.prepare();
    showPages();
}

QString ReportTemplateEditor::statusText() const
{
    return m_status->text();
}

bool ReportTemplateEditor::layoutText(const QByteArray &xml)
{
    // On a ReportError the assignment never happens, so m_document and the shown pages keep the
    // last layout that succeeded.
    try {
        m_document = m_report.prepareFromTemplateText(xml);
    } catch (const ReportError &error) {
        fail(error.message());
        return false;
    }
    showPages();
    return true;
}

bool ReportTemplateEditor::render()
{
    if (!layoutText(m_edit->toPlainText().toUtf8()))
        return false;
    // A successful render leaves the file on disk unchanged, hence the not-yet-saved status.
    m_status->setText(QStringLiteral("Template belum disimpan."));
    return true;
}

bool ReportTemplateEditor::save()
{
    const QByteArray xml = m_edit->toPlainText().toUtf8();
    // Laying out first means a broken template returns false before either the backup or the
    // template file is touched.
    if (!layoutText(xml))
        return false;
    const QString path = m_report.filePath();
    try {
        QFile old(path);
        // Only an existing, readable file is copied to "<path>.bak"; a first save writes no
        // backup. The backup is written before the template, so a failure there ends the save with
        // the template unchanged.
        if (old.open(QIODevice::ReadOnly)) {
            const QByteArray previous = old.readAll();
            old.close();
            WriteWhole(path + QStringLiteral(".bak"), previous);
        }
        WriteWhole(path, xml);
        // The report takes the new text only once the file has been written.
        m_report.replaceTemplateText(xml);
    } catch (const ReportError &error) {
        fail(error.message());
        return false;
    }
    m_saved = true;
    m_status->setText(QStringLiteral("Template disimpan."));
    return true;
}

void ReportTemplateEditor::fail(const QString &message)
{
    m_status->setText(message);
    // The reader names the line; put the cursor there.
    static const QRegularExpression line(QStringLiteral("baris (\\d+)"));
    const auto match = line.match(message);
    if (match.hasMatch()) {
        // A message such as "... baris 12: ..." captures 12, which becomes block 11 because blocks
        // count from zero; a number past the end yields an invalid block and the cursor stays
        // where it was.
        const QTextBlock block = m_edit->document()->findBlockByNumber(match.captured(1).toInt() - 1);
        if (block.isValid())
            m_edit->setTextCursor(QTextCursor(block));
    }
    if (m_reportError)
        m_reportError(message);
}

void ReportTemplateEditor::showPages()
{
    // Each earlier preview is removed, deleting both its widget and its layout item, before the
    // new ones are added.
    while (QLayoutItem *item = m_pages->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Pages come from m_document, which layoutText replaces just before calling this, so the
    // preview always follows the last successful layout.
    for (int i = 0; i < qMin(kPagesShown, m_document.pageCount()); ++i) {
        auto *view = new ReportPageView;
        view->show(&m_document.pages.at(i), m_document.pageSize, kPreviewDotsPerMm);
        m_pages->addWidget(view);
    }
}
