#include "platform/report/report_preview.h"

#include "platform/report/report_error.h"
#include "platform/report/report_painter.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Paints one page of the document at the preview's zoom.
class ReportPageView : public QWidget
{
public:
    explicit ReportPageView(QWidget *parent) : QWidget(parent) {}

    void show(const ReportPage *page, QSizeF pageSizeMm, qreal dotsPerMm, QRectF mark)
    {
        m_page = page;
        m_dotsPerMm = dotsPerMm;
        m_mark = mark;
        setFixedSize((pageSizeMm * dotsPerMm).toSize() + QSize(2 * kBorder, 2 * kBorder));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Mid));
        const QRect paper = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
        painter.fillRect(paper, Qt::white);
        if (!m_page)
            return;
        PaintReportPage(painter, *m_page, m_dotsPerMm, paper.topLeft());
        if (m_mark.isValid()) {
            const QRectF mark(paper.left() + m_mark.left() * m_dotsPerMm, paper.top() + m_mark.top() * m_dotsPerMm,
                              m_mark.width() * m_dotsPerMm, m_mark.height() * m_dotsPerMm);
            painter.fillRect(mark, QColor(255, 220, 0, 90));
        }
    }

private:
    static constexpr int kBorder = 12;
    const ReportPage *m_page = nullptr;
    qreal m_dotsPerMm = 1;
    QRectF m_mark;
};

ReportPreview::ReportPreview(const ReportDocument &document,
                             std::function<void(const QString &)> reportError, QWidget *parent)
    : QDialog(parent), m_document(document), m_reportError(std::move(reportError)),
      m_printer(QPrinter::HighResolution)
{
    setWindowTitle(QStringLiteral("Preview - %1").arg(document.name));
    setModal(true);
    m_printer.setPageLayout(ReportPageLayout(m_document));

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Mid);
    m_view = new ReportPageView(m_scroll);
    m_scroll->setWidget(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    buildToolBar();
    layout->addWidget(m_scroll, 1);
    resize(1000, 760);
    updatePage();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildToolBar()
{
    auto *bar = new QToolBar(this);
    static_cast<QVBoxLayout *>(QDialog::layout())->addWidget(bar);

    QAction *print = bar->addAction(QStringLiteral("Cetak"), this, &ReportPreview::printReport);
    print->setShortcut(QKeySequence::Print);

    auto *exportButton = new QToolButton(bar);
    exportButton->setText(QStringLiteral("Ekspor"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto *exportMenu = new QMenu(exportButton);
    for (ReportExportFormat format : {ReportExportFormat::Pdf, ReportExportFormat::Html,
                                      ReportExportFormat::Csv, ReportExportFormat::Xlsx})
        exportMenu->addAction(ReportExportCaption(format) + QStringLiteral("..."), this,
                              [this, format] { exportWithDialog(format); });
    exportButton->setMenu(exportMenu);
    bar->addWidget(exportButton);
    bar->addAction(QStringLiteral("Ekspor Cepat (PDF)"), this,
                   [this] { exportWithDialog(ReportExportFormat::Pdf); });
    bar->addAction(QStringLiteral("Pengaturan Halaman"), this, &ReportPreview::pageSetup);
    bar->addSeparator();

    m_zoomBox = new QComboBox(bar);
    m_zoomBox->addItem(QStringLiteral("Lebar halaman"), 0);
    m_zoomBox->addItem(QStringLiteral("Satu halaman"), -1);
    for (int percent : {50, 75, 100, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(percent), percent);
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(100));
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int index) { setZoom(m_zoomBox->itemData(index).toInt()); });
    bar->addWidget(m_zoomBox);
    bar->addSeparator();

    bar->addAction(QStringLiteral("|<"), this, [this] { goToPage(0); });
    QAction *previous = bar->addAction(QStringLiteral("<"), this, [this] { goToPage(m_page - 1); });
    previous->setShortcut(QKeySequence(Qt::Key_PageUp));
    m_pageSpin = new QSpinBox(bar);
    m_pageSpin->setRange(1, qMax(1, pageCount()));
    connect(m_pageSpin, &QSpinBox::valueChanged, this, [this](int value) { goToPage(value - 1); });
    bar->addWidget(m_pageSpin);
    m_pageOf = new QLabel(QStringLiteral(" dari %1 ").arg(pageCount()), bar);
    bar->addWidget(m_pageOf);
    QAction *next = bar->addAction(QStringLiteral(">"), this, [this] { goToPage(m_page + 1); });
    next->setShortcut(QKeySequence(Qt::Key_PageDown));
    bar->addAction(QStringLiteral(">|"), this, [this] { goToPage(pageCount() - 1); });
    bar->addSeparator();

    m_findEdit = new QLineEdit(bar);
    m_findEdit->setPlaceholderText(QStringLiteral("Cari"));
    m_findEdit->setMaximumWidth(180);
    connect(m_findEdit, &QLineEdit::returnPressed, this, [this] { findNext(m_findEdit->text()); });
    bar->addWidget(m_findEdit);
    bar->addAction(QStringLiteral("Cari"), this, [this] { findNext(m_findEdit->text()); });
    m_findState = new QLabel(bar);
    bar->addWidget(m_findState);
    auto *findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, m_findEdit, [this] { m_findEdit->setFocus(); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("Tutup"), this, &QDialog::reject);
}

void ReportPreview::goToPage(int page)
{
    if (pageCount() == 0)
        return;
    m_page = qBound(0, page, pageCount() - 1);
    updatePage();
}

void ReportPreview::setZoom(int percent)
{
    m_zoom = percent;
    const int index = m_zoomBox->findData(percent);
    if (index >= 0)
        m_zoomBox->setCurrentIndex(index);
    updatePage();
}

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
    const ReportPage *page = pageCount() > 0 ? &m_document.pages.at(m_page) : nullptr;
    m_view->show(page, m_document.pageSize, dotsPerMm, m_foundPage == m_page ? m_foundRect : QRectF());
    const QSignalBlocker block(m_pageSpin);
    m_pageSpin->setValue(m_page + 1);
}

bool ReportPreview::findNext(const QString &text)
{
    if (text.isEmpty() || pageCount() == 0)
        return false;
    int page = m_foundPage >= 0 ? m_foundPage : m_page;
    int item = m_foundPage >= 0 ? m_foundItem + 1 : 0;
    // Every item once, starting after the last one found.
    int total = 0;
    for (const ReportPage &p : m_document.pages)
        total += int(p.items.size());
    for (int visited = 0; visited <= total; ++visited) {
        if (item >= m_document.pages.at(page).items.size()) {
            page = (page + 1) % pageCount();
            item = 0;
            continue;
        }
        const ReportItem &candidate = m_document.pages.at(page).items.at(item);
        if (candidate.kind == ReportItemKind::Text && candidate.text.contains(text, Qt::CaseInsensitive)) {
            m_foundPage = page;
            m_foundItem = item;
            m_foundRect = candidate.rect;
            m_findState->clear();
            goToPage(page);
            const qreal dotsPerMm = zoomFactor() * logicalDpiX() / 25.4;
            m_scroll->ensureVisible(int(m_foundRect.center().x() * dotsPerMm),
                                    int(m_foundRect.center().y() * dotsPerMm));
            return true;
        }
        ++item;
    }
    m_findState->setText(QStringLiteral(" Tidak ditemukan"));
    return false;
}

void ReportPreview::showError(const QString &message)
{
    if (m_reportError)
        m_reportError(message);
    else
        qWarning("%s", qPrintable(message));
}

void ReportPreview::printReport()
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        showError(QStringLiteral("Tidak ada printer yang terpasang."));
        return;
    }
    QPrintDialog dialog(&m_printer, this);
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
    QPageSetupDialog dialog(&m_printer, this);
    dialog.exec();
}

void ReportPreview::exportWithDialog(ReportExportFormat format)
{
    const QString suggested = QFileInfo(m_document.name).completeBaseName() + QLatin1Char('.')
                              + ReportExportSuffix(format);
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Ekspor %1").arg(ReportExportCaption(format)),
                                                      suggested, ReportExportFileFilter(format));
    if (!path.isEmpty())
        exportTo(format, path);
}

bool ReportPreview::exportTo(ReportExportFormat format, const QString &path)
{
    try {
        ExportReport(m_document, format, path);
        return true;
    } catch (const ReportError &error) {
        showError(error.message());
        return false;
    }
}
