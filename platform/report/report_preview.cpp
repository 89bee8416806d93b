/*
 * Shows one prepared ReportDocument in a modal dialog and offers printing, export, saving and
 * opening. The constructor builds the tool bar and a hidden outline tree, then calls setDocument.
 * setDocument copies the document, clears the find state, refills the page counter and the
 * outline, and calls updatePage, which gives ReportPageView the current page, the paper size and a
 * dots-per-millimetre scale. Navigation, zoom and find each change m_page, m_zoom or the found
 * fields and then end in updatePage. Export, print, save and open call free functions that throw
 * ReportError; these errors are caught here and passed to showError. File-scope state keeps the
 * last export format and folder for every preview in the run, and quick export repeats that
 * export.
 */
#include "platform/report/report_preview.h"

#include "platform/report/report_dot_matrix.h"
#include "platform/report/report_error.h"
#include "platform/report/report_page_setup_dialog.h"
#include "platform/report/report_page_view.h"
#include "platform/report/report_painter.h"
#include "platform/report/report_printer.h"
#include "platform/report/report_template_editor.h"
#include "platform/widgets/window_tool_bar.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Quick export repeats the last export of this run: its format and folder.
std::optional<ReportExportFormat> g_lastExportFormat;
// Empty until exportTo first succeeds; quickExportPath then uses the home folder instead. The raw
// dot-matrix print changes only the format, not this folder.
QString g_lastExportFolder;

// Once a format is known, the caption names it, so the button shows what one click will do. Each
// code path that changes g_lastExportFormat also resets m_quickExport's text from here.
QString QuickExportCaption()
{
    return g_lastExportFormat ? QStringLiteral("Ekspor Cepat (%1)").arg(ReportExportCaption(*g_lastExportFormat))
                              : QStringLiteral("Ekspor Cepat");
}

// The save dialog and the open dialog share this filter, so only files with the saved-document
// suffix are listed.
QString SavedReportFilter()
{
    return QStringLiteral("Laporan tersimpan (*.%1)").arg(ReportDocumentFileSuffix());
}

}  // namespace

// m_document is set here and copied again by setDocument at the end. setDocument must come last
// because it uses m_pageSpin, m_pageOf and m_outline, which the build calls create.
ReportPreview::ReportPreview(const ReportDocument &document, ReportErrorReporter reportError, QWidget *parent)
    : QDialog(parent)
    , m_document(document)
    , m_reportError(std::move(reportError))
    , m_printer(QPrinter::HighResolution)
{
    setModal(true);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Mid);
    m_view = new ReportPageView(m_scroll);
    m_scroll->setWidget(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // buildToolBar adds its bar through QDialog::layout(), so the QVBoxLayout must already exist;
    // this also puts the bar above the splitter. buildOutline must run before m_outline is added
    // to the splitter.
    buildToolBar();
    buildOutline();
    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_outline);
    splitter->addWidget(m_scroll);
    splitter->setStretchFactor(1, 1);
    // These sizes take effect only once the outline is shown, because buildOutline hides it.
    splitter->setSizes({220, 780});
    layout->addWidget(splitter, 1);
    // Wide enough for the whole tool bar where the screen allows, so that the search
    // field is not half hidden behind the tool bar's "more" button.
    const QToolBar *bar = findChild<QToolBar *>();
    // screen() can be null, for example before the dialog is placed; 1000 is then used as the
    // available width.
    const int available = screen() ? screen()->availableGeometry().width() : 1000;
    // Example: a bar hint of 1400 on a 1280-pixel screen gives 1280; a hint of 900 gives the 1000
    // minimum. The height is always 760.
    resize(qMax(1000, qMin(bar ? bar->sizeHint().width() : 0, available)), 760);
    setDocument(document);
}

ReportPreview::~ReportPreview() = default;

// Passing null disables both actions. The template editor also needs the template file to exist on
// disk, while page setup needs only the report.
void ReportPreview::setReport(Report *report)
{
    m_report = report;
    m_pageSetup->setEnabled(report != nullptr);
    m_edit->setEnabled(report != nullptr && QFileInfo::exists(report->filePath()));
}

void ReportPreview::buildToolBar()
{
    auto *bar = new WindowToolBar(this);
    // The cast relies on the constructor having installed a QVBoxLayout before this call.
    static_cast<QVBoxLayout *>(QDialog::layout())->addWidget(bar);

    QAction *print = bar->addAction(QStringLiteral("Cetak"), this, &ReportPreview::printReport);
    print->setShortcut(QKeySequence::Print);
    QAction *open = bar->addAction(QStringLiteral("Buka"), this, &ReportPreview::openWithDialog);
    open->setShortcut(QKeySequence::Open);
    open->setToolTip(QStringLiteral("Buka laporan tersimpan"));
    QAction *save = bar->addAction(QStringLiteral("Simpan"), this, &ReportPreview::saveWithDialog);
    save->setShortcut(QKeySequence::Save);
    save->setToolTip(QStringLiteral("Simpan laporan ini untuk dibuka lagi"));

    auto *exportButton = new QToolButton(bar);
    exportButton->setText(QStringLiteral("Ekspor"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto *exportMenu = new QMenu(exportButton);
    // One menu entry for each format; the lambda captures the format by value, so each entry
    // exports its own format.
    for (ReportExportFormat format : ReportExportFormats())
        exportMenu->addAction(ReportExportCaption(format) + QStringLiteral("..."), this,
                              [this, format] { exportWithDialog(format); });
    exportButton->setMenu(exportMenu);
    bar->addWidget(exportButton);
    m_quickExport = bar->addAction(QuickExportCaption(), this, &ReportPreview::quickExport);
    m_quickExport->setToolTip(QStringLiteral("Ulangi ekspor terakhir dengan satu klik"));
    bar->addSeparator();

    m_pageSetup = bar->addAction(QStringLiteral("Pengaturan Halaman"), this, &ReportPreview::pageSetup);
    // Stays disabled until setReport receives a report.
    m_pageSetup->setEnabled(false);
    m_edit = bar->addAction(QStringLiteral("Edit"), this, &ReportPreview::editTemplate);
    m_edit->setToolTip(QStringLiteral("Edit template laporan"));
    m_edit->setEnabled(false);
    QAction *outline = bar->addAction(QStringLiteral("Kerangka"));
    outline->setCheckable(true);
    outline->setToolTip(QStringLiteral("Tampilkan kerangka laporan (grup-grupnya)"));
    // The action starts unchecked, which matches the tree that buildOutline hides.
    connect(outline, &QAction::toggled, this, [this](bool on) { m_outline->setVisible(on); });
    bar->addSeparator();

    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setAccessibleName(QStringLiteral("Zoom"));
    // The item data uses the same code as m_zoom and setZoom: 0 fits the page width, -1 fits the
    // whole page, any positive value is a percentage.
    m_zoomBox->addItem(QStringLiteral("Lebar halaman"), 0);
    m_zoomBox->addItem(QStringLiteral("Satu halaman"), -1);
    for (int percent : {50, 75, 100, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(percent), percent);
    // Starts on 100 to match the default of m_zoom.
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(100));
    // activated fires only on a user's choice, not on the setCurrentIndex in setZoom, so the two
    // do not call each other in a loop.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) { setZoom(m_zoomBox->itemData(index).toInt()); });
    bar->addWidget(m_zoomBox);
    bar->addSeparator();

    QAction *first = bar->addAction(QStringLiteral("|<"), this, [this] { goToPage(0); });
    first->setToolTip(QStringLiteral("Halaman pertama"));
    first->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
    // goToPage clamps, so Previous on the first page and Next on the last page leave the page
    // unchanged.
    QAction *previous = bar->addAction(QStringLiteral("<"), this, [this] { goToPage(m_page - 1); });
    previous->setToolTip(QStringLiteral("Halaman sebelumnya"));
    previous->setShortcut(QKeySequence(Qt::Key_PageUp));
    m_pageSpin = new QSpinBox(bar);
    m_pageSpin->setAccessibleName(QStringLiteral("Nomor halaman"));
    // The spin box counts from 1 and goToPage from 0. updatePage sets the value under a
    // QSignalBlocker, so this lambda runs only for user changes.
    connect(m_pageSpin, &QSpinBox::valueChanged, this, [this](int value) { goToPage(value - 1); });
    bar->addWidget(m_pageSpin);
    m_pageOf = new QLabel(bar);
    bar->addWidget(m_pageOf);
    QAction *next = bar->addAction(QStringLiteral(">"), this, [this] { goToPage(m_page + 1); });
    next->setToolTip(QStringLiteral("Halaman berikutnya"));
    next->setShortcut(QKeySequence(Qt::Key_PageDown));
    // For an empty document this passes -1, and goToPage returns without doing anything.
    QAction *last = bar->addAction(QStringLiteral(">|"), this, [this] { goToPage(pageCount() - 1); });
    last->setToolTip(QStringLiteral("Halaman terakhir"));
    last->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
    // The page buttons show only signs: screen readers announce what they do.
    for (QAction *action : {first, previous, next, last})
        bar->widgetForAction(action)->setAccessibleName(action->toolTip());
    bar->addSeparator();

    m_findEdit = new QLineEdit(bar);
    m_findEdit->setPlaceholderText(QStringLiteral("Cari"));
    m_findEdit->setAccessibleName(QStringLiteral("Teks yang dicari"));
    m_findEdit->setMaximumWidth(180);
    // Return and the forward button both continue from the last hit, not from the start.
    connect(m_findEdit, &QLineEdit::returnPressed, this, [this] { findNext(m_findEdit->text()); });
    bar->addWidget(m_findEdit);
    QAction *findUp = bar->addAction(QStringLiteral("Cari <"), this, [this] { findPrevious(m_findEdit->text()); });
    findUp->setToolTip(QStringLiteral("Cari ke belakang"));
    findUp->setShortcut(QKeySequence::FindPrevious);
    QAction *findDown = bar->addAction(QStringLiteral("Cari >"), this, [this] { findNext(m_findEdit->text()); });
    findDown->setToolTip(QStringLiteral("Cari berikutnya"));
    findDown->setShortcut(QKeySequence::FindNext);
    m_findState = new QLabel(bar);
    bar->addWidget(m_findState);
    auto *findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, m_findEdit, [this] { m_findEdit->setFocus(); });
    bar->addSeparator();
    // Closing rejects the dialog; nothing in it is saved.
    bar->addAction(QStringLiteral("Tutup"), this, &QDialog::reject);
}

void ReportPreview::buildOutline()
{
    m_outline = new QTreeWidget(this);
    m_outline->setAccessibleName(QStringLiteral("Kerangka laporan"));
    m_outline->setHeaderLabels({QStringLiteral("Kerangka"), QStringLiteral("Hal.")});
    m_outline->header()->setStretchLastSection(false);
    m_outline->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_outline->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_outline->setVisible(false);
    // Column 0 holds the page index and column 1 the entry's top, both set in setDocument. The top
    // is taken as millimetres and scaled to view pixels. Example: top 50 at 100 % and 96 dpi gives
    // 3.78 dots/mm, so the scroll bar moves to 188.
    connect(m_outline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        goToPage(item->data(0, Qt::UserRole).toInt());
        const qreal dotsPerMm = zoomFactor() * logicalDpiX() / 25.4;
        m_scroll->verticalScrollBar()->setValue(int(item->data(1, Qt::UserRole).toReal() * dotsPerMm));
    });
}

void ReportPreview::setDocument(const ReportDocument &document)
{
    // The found page and item are indices into the old document, so they are cleared here.
    m_document = document;
    setWindowTitle(QStringLiteral("Preview - %1").arg(m_document.name));
    // The print dialog then opens with the report's own paper size and orientation.
    m_printer.setPageLayout(ReportPageLayout(m_document));
    m_foundPage = -1;
    m_foundItem = -1;
    m_foundRect = QRectF();
    {
        // Blocked so that setRange clamping the value cannot fire valueChanged into goToPage
        // before m_page is clamped below. The range stays at least 1..1 even when there are no
        // pages.
        const QSignalBlocker block(m_pageSpin);
        m_pageSpin->setRange(1, qMax(1, pageCount()));
    }
    m_pageOf->setText(QStringLiteral(" dari %1 ").arg(pageCount()));

    // The outline as a tree: each entry under the last entry of the level above it.
    m_outline->clear();
    QList<QTreeWidgetItem *> parents;
    for (const ReportOutlineEntry &entry : m_document.outline) {
        // A level more than one deeper than the previous entry is treated as one deeper. Levels
        // 0,2 make the second entry a child of the first. resize then drops the ancestors deeper
        // than this entry: in levels 0,1,1,0 the last entry becomes a root again.
        const int level = qBound(0, entry.level, int(parents.size()));
        parents.resize(level);
        auto *item = parents.isEmpty() ? new QTreeWidgetItem(m_outline) : new QTreeWidgetItem(parents.last());
        item->setText(0, entry.text);
        item->setText(1, QString::number(entry.page + 1));
        item->setData(0, Qt::UserRole, entry.page);
        item->setData(1, Qt::UserRole, entry.top);
        parents.append(item);
    }
    m_outline->expandAll();
    // Keeps the current page when the document is prepared again, or moves it to the last page if
    // there are now fewer pages; with no pages it is 0.
    m_page = qBound(0, m_page, qMax(0, pageCount() - 1));
    updatePage();
}

void ReportPreview::goToPage(int page)
{
    // With no pages there is no valid index, so m_page is left as it is.
    if (pageCount() == 0)
        return;
    m_page = qBound(0, page, pageCount() - 1);
    updatePage();
}

void ReportPreview::setZoom(int percent)
{
    m_zoom = percent;
    // A percentage that is not in the box, such as 120, still applies, but the box keeps showing
    // its previous choice.
    const int index = m_zoomBox->findData(percent);
    if (index >= 0)
        m_zoomBox->setCurrentIndex(index);
    updatePage();
}

// Any negative m_zoom fits the whole page. The fit modes leave a 30-pixel margin inside the
// viewport. Example: an A4 page (210×297) in a 780×700 viewport at 96 dpi gives a width fit of
// 750/793.7 = 0.945 and a whole-page fit of min(0.945, 670/1122.5) = 0.597. The result is never
// below 0.1.
qreal ReportPreview::zoomFactor() const
{
    if (m_zoom > 0)
        return m_zoom / 100.0;
    const qreal screenDotsPerMm = logicalDpiX() / 25.4;
    const QSize room = m_scroll->viewport()->size() - QSize(30, 30);
    const qreal byWidth = room.width() / (m_document.pageSize.width() * screenDotsPerMm);
    if (m_zoom == 0)
        return qMax<qreal>(0.1, byWidth);
    const qreal byHeight = room.height() / (m_document.pageSize.height() * screenDotsPerMm);
    return qMax<qreal>(0.1, qMin(byWidth, byHeight));
}

void ReportPreview::updatePage()
{
    const qreal dotsPerMm = zoomFactor() * logicalDpiX() / 25.4;
    // The highlight is drawn only on the page of the last hit.
    const ReportPage *page = pageCount() > 0 ? &m_document.pages.at(m_page) : nullptr;
    m_view->show(page, m_document.pageSize, dotsPerMm, m_foundPage == m_page ? m_foundRect : QRectF());
    // Blocked so that setting the value does not call goToPage again.
    const QSignalBlocker block(m_pageSpin);
    m_pageSpin->setValue(m_page + 1);
}

bool ReportPreview::findNext(const QString &text)
{
    return find(text, 1);
}

bool ReportPreview::findPrevious(const QString &text)
{
    return find(text, -1);
}

bool ReportPreview::find(const QString &text, int step)
{
    if (text.isEmpty() || pageCount() == 0)
        return false;
    // Every item in reading order, as one list that goes round.
    QList<std::pair<int, int>> items;
    // start is the list position just before where the scan begins. After a hit, it is that hit's
    // position, so the scan continues past it in either direction. Without a hit, it is set on the
    // current page: forward, one before the page's first item; backward, the page's first item
    // itself.
    int start = -1;
    for (int page = 0; page < pageCount(); ++page) {
        if (page == m_page && m_foundPage < 0)
            start = int(items.size()) - (step > 0 ? 1 : 0);
        for (int item = 0; item < m_document.pages.at(page).items.size(); ++item) {
            if (page == m_foundPage && item == m_foundItem)
                start = int(items.size());
            items.append({page, item});
        }
    }
    const int count = int(items.size());
    if (count == 0)
        return false;
    for (int visited = 1; visited <= count; ++visited) {
        // The double modulo wraps negative positions around. Example: count 10, start 0, step -1,
        // visited 1 gives (-1 % 10 + 10) % 10 = 9, the last item. When visited equals count the
        // scan returns to start, so a single match is found again.
        const auto [page, index] = items.at(((start + step * visited) % count + count) % count);
        const ReportItem &candidate = m_document.pages.at(page).items.at(index);
        // Only text items are searched, as a case-insensitive substring.
        if (candidate.kind != ReportItemKind::Text || !candidate.text.contains(text, Qt::CaseInsensitive))
            continue;
        m_foundPage = page;
        m_foundItem = index;
        m_foundRect = candidate.rect;
        m_findState->clear();
        // The found fields are set before goToPage so that its updatePage draws the new mark.
        goToPage(page);
        const qreal dotsPerMm = zoomFactor() * logicalDpiX() / 25.4;
        // The rect is in page millimetres; scaling its centre to view pixels scrolls the hit into
        // view.
        m_scroll->ensureVisible(int(m_foundRect.center().x() * dotsPerMm), int(m_foundRect.center().y() * dotsPerMm));
        return true;
    }
    // The previous hit and its mark are kept.
    m_findState->setText(QStringLiteral(" Tidak ditemukan"));
    return false;
}

void ReportPreview::showError(const QString &message)
{
    // Without a reporter, messages go only to the Qt warning log.
    if (m_reportError)
        m_reportError(message);
    else
        qWarning("%s", qPrintable(message));
}

void ReportPreview::printReport()
{
    // Without any installed printer, the print dialog is never opened.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        showError(QStringLiteral("Tidak ada printer yang terpasang."));
        return;
    }
    QPrintDialog dialog(&m_printer, this);
    // The dialog's page range is read back by PrintReportDocument through fromPage and toPage.
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        PrintReportDocument(m_document, m_printer);
    } catch (const ReportError &error) {
        showError(error.message());
    }
}

void ReportPreview::pageSetup()
{
    if (!m_report)
        return;
    ReportPageSetupDialog dialog(m_report->pageSetup(), this);
    if (dialog.exec() == QDialog::Accepted)
        applyPageSetup(dialog.setup());
}

bool ReportPreview::applyPageSetup(const ReportPageSetup &setup)
{
    if (!m_report)
        return false;
    // The old setup is restored if setting the new one or preparing again throws. A failure of
    // that restore is ignored, so the first error is the one reported.
    const ReportPageSetup old = m_report->pageSetup();
    try {
        m_report->setPageSetup(setup);
        setDocument(m_report->prepare());
        return true;
    } catch (const ReportError &error) {
        try {
            m_report->setPageSetup(old);
        } catch (const ReportError &) {
        }
        showError(error.message());
        return false;
    }
}

void ReportPreview::editTemplate()
{
    if (!m_report)
        return;
    ReportTemplateEditor editor(*m_report, m_reportError, this);
    editor.exec();
    // The document is prepared again only when the editor saved the template.
    if (!editor.wasSaved())
        return;
    try {
        setDocument(m_report->prepare());
    } catch (const ReportError &error) {
        showError(error.message());
    }
}

std::optional<ReportExportFormat> ReportPreview::quickExportFormat()
{
    return g_lastExportFormat;
}

// Example: for a document named "Invoice" with a PDF last exported to its folder, where
// "Invoice.pdf" exists, the result is "Invoice (2).pdf", then "Invoice (3).pdf", and so on. An
// empty base name becomes "laporan".
QString ReportPreview::quickExportPath() const
{
    if (!g_lastExportFormat)
        return {};
    const QDir folder(g_lastExportFolder.isEmpty() ? QDir::homePath() : g_lastExportFolder);
    QString base = QFileInfo(m_document.name).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("laporan");
    const QString suffix = ReportExportSuffix(*g_lastExportFormat);
    QString path = folder.filePath(base + QLatin1Char('.') + suffix);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(suffix));
    return path;
}

bool ReportPreview::quickExport()
{
    if (!g_lastExportFormat) {
        // Before any export, this opens the PDF dialog and returns true even if the user cancels
        // it.
        exportWithDialog(ReportExportFormat::Pdf);
        return true;
    }
    // With a printer present, dot matrix goes to the printer raw instead of to a file.
    if (*g_lastExportFormat == ReportExportFormat::DotMatrix && !QPrinterInfo::availablePrinters().isEmpty()) {
        exportWithDialog(ReportExportFormat::DotMatrix);
        return true;
    }
    const QString path = quickExportPath();
    if (!exportTo(*g_lastExportFormat, path))
        return false;
    // The written path is shown in the find-status label.
    m_findState->setText(QStringLiteral(" Disimpan: %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

void ReportPreview::exportWithDialog(ReportExportFormat format)
{
    // Dot matrix goes to the printer raw; only without a printer is it saved as text.
    if (format == ReportExportFormat::DotMatrix && !QPrinterInfo::availablePrinters().isEmpty()) {
        try {
            // Sent to the default printer with no dialog; a success updates the quick-export
            // format but not the folder.
            PrintReportRawText(ReportDotMatrixText(m_document), QPrinterInfo::defaultPrinterName());
            g_lastExportFormat = format;
            m_quickExport->setText(QuickExportCaption());
        } catch (const ReportError &error) {
            showError(error.message());
        }
        return;
    }
    // An empty last folder gives just the file name, which the dialog resolves against the current
    // directory.
    const QString suggested =
        QDir(g_lastExportFolder)
            .filePath(QFileInfo(m_document.name).completeBaseName() + QLatin1Char('.') + ReportExportSuffix(format));
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Ekspor %1").arg(ReportExportCaption(format)), suggested,
                                     ReportExportFileFilter(format));
    // A cancelled dialog returns an empty path, and nothing is exported.
    if (!path.isEmpty())
        exportTo(format, path);
}

bool ReportPreview::exportTo(ReportExportFormat format, const QString &path)
{
    try {
        ExportReport(m_document, format, path);
    } catch (const ReportError &error) {
        showError(error.message());
        return false;
    }
    // The format and folder are remembered only after ExportReport returns without throwing.
    g_lastExportFormat = format;
    g_lastExportFolder = QFileInfo(path).absolutePath();
    m_quickExport->setText(QuickExportCaption());
    return true;
}

void ReportPreview::saveWithDialog()
{
    // Saving starts in the last export folder but never changes it.
    const QString suggested =
        QDir(g_lastExportFolder)
            .filePath(QFileInfo(m_document.name).completeBaseName() + QLatin1Char('.') + ReportDocumentFileSuffix());
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Simpan Laporan"), suggested, SavedReportFilter());
    if (!path.isEmpty())
        saveTo(path);
}

void ReportPreview::openWithDialog()
{
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Buka Laporan"), g_lastExportFolder, SavedReportFilter());
    if (!path.isEmpty())
        openFrom(path);
}

bool ReportPreview::saveTo(const QString &path)
{
    try {
        SaveReportDocument(m_document, path);
        return true;
    } catch (const ReportError &error) {
        showError(error.message());
        return false;
    }
}

bool ReportPreview::openFrom(const QString &path)
{
    try {
        // If opening throws, the current document and report stay as they were, because setReport
        // has not run yet.
        ReportDocument document = OpenReportDocument(path);
        // The pages no longer come from the report: no page setup or template edit.
        setReport(nullptr);
        // An opened file always starts on its first page; setDocument would otherwise keep the old
        // page index.
        m_page = 0;
        setDocument(document);
        return true;
    } catch (const ReportError &error) {
        showError(error.message());
        return false;
    }
}
