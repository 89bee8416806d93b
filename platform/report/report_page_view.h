#pragma once
// Paints one page of a prepared report at a given scale, with an optional marked box
// (the text the preview's find found). Used by the preview and the template editor.

#include "platform/report/report_document.h"

#include <QWidget>

class ReportPageView : public QWidget
{
public:
    explicit ReportPageView(QWidget *parent = nullptr);

    // The page stays owned by the caller and must live while it is shown.
    void show(const ReportPage *page, QSizeF pageSizeMm, qreal dotsPerMm, QRectF mark = QRectF());

protected:
    void paintEvent(QPaintEvent *) override;

private:
    static constexpr int kBorder = 12;
    const ReportPage *m_page = nullptr;
    qreal m_dotsPerMm = 1;
    QRectF m_mark;
};
