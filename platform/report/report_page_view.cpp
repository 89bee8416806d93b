/*
 * Draws a grey surround, then a white sheet inset by kBorder pixels, then the page's items scaled
 * from millimetres. A translucent yellow box goes over the marked area. show() stores the page,
 * scale and mark and fixes the widget's size, and paintEvent does all the drawing from that state.
 */
#include "platform/report/report_page_view.h"

#include "platform/report/report_painter.h"

#include <QPainter>

ReportPageView::ReportPageView(QWidget *parent)
    : QWidget(parent)
{
}

void ReportPageView::show(const ReportPage *page, QSizeF pageSizeMm, qreal dotsPerMm, QRectF mark)
{
    m_page = page;
    m_dotsPerMm = dotsPerMm;
    m_mark = mark;
    // Sizes the widget to the page plus the border on both sides, e.g. 210 x 297 mm at 2 dots/mm
    // gives 444 x 618 pixels.
    setFixedSize((pageSizeMm * dotsPerMm).toSize() + QSize(2 * kBorder, 2 * kBorder));
    update();
}

void ReportPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    const QRect paper = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
    painter.fillRect(paper, Qt::white);
    if (!m_page)
        return;
    PaintReportPage(painter, *m_page, m_dotsPerMm, paper.topLeft());
    // The mark is in page millimetres, and the default empty QRectF is invalid, so no highlight is
    // drawn.
    if (m_mark.isValid()) {
        const QRectF mark(paper.left() + m_mark.left() * m_dotsPerMm, paper.top() + m_mark.top() * m_dotsPerMm,
                          m_mark.width() * m_dotsPerMm, m_mark.height() * m_dotsPerMm);
        painter.fillRect(mark, QColor(255, 220, 0, 90));
    }
}
