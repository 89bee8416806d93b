#include "platform/grid/grid_navigator.h"

#include "platform/data/data_set.h"
#include "platform/grid/data_grid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

namespace {

// A navigator's picture: a triangle pointing left or right, with a bar at its tip for the
// first and the last row. The disabled look is made from it by the icon.
QIcon arrowIcon(bool left, bool bar, const QColor &color)
{
    const int side = 12;
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const qreal tip = left ? 2.5 : side - 2.5;
    const qreal base = left ? side - 3.5 : 3.5;
    painter.drawPolygon(QPolygonF({QPointF(tip, side / 2.0), QPointF(base, 2), QPointF(base, side - 2)}));
    if (bar)
        painter.drawRect(QRectF(left ? 1 : side - 3, 2, 2, side - 4));
    return QIcon(picture);
}

}  // namespace

GridNavigator::GridNavigator(DataGrid &grid, QWidget *parent)
    : QWidget(parent)
    , m_grid(grid)
{
    const QColor ink = palette().color(QPalette::ButtonText);
    const struct
    {
        QIcon icon;
        const char *name;
    } looks[] = {
        {arrowIcon(true, true, ink), "Data pertama"},
        {arrowIcon(true, false, ink), "Data sebelumnya"},
        {arrowIcon(false, false, ink), "Data berikutnya"},
        {arrowIcon(false, true, ink), "Data terakhir"},
        {style()->standardIcon(QStyle::SP_BrowserReload), "Refresh"},
    };
    const int height = QScrollBar(Qt::Horizontal).sizeHint().height();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int which = First; which <= Refresh; ++which) {
        auto *button = new QToolButton(this);
        const QString name = QString::fromUtf8(looks[which].name);
        button->setObjectName(QStringLiteral("navigator") + QString::number(which));
        button->setIcon(looks[which].icon);
        button->setIconSize(QSize(12, 12));
        button->setFixedSize(height + 4, height);  // as high as the scroll bar beside them
        // Only a picture: the name says what it does.
        button->setAccessibleName(name);
        button->setToolTip(name);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);  // the keys stay with the rows
        layout->addWidget(button);
        m_buttons[which] = button;
        connect(button, &QToolButton::clicked, this, [this, which] { move(Button(which)); });
    }
    m_buttons[Refresh]->hide();
}

void GridNavigator::setRefreshAction(QAction *refresh)
{
    m_refresh = refresh;
    m_buttons[Refresh]->setVisible(refresh != nullptr);
}

void GridNavigator::updateButtons()
{
    const DataSet *rows = m_grid.dataSet();
    const int count = rows ? rows->rowCount() : 0;
    const int current = rows ? rows->currentRow() : -1;
    m_buttons[First]->setEnabled(count > 0 && current != 0);
    m_buttons[Prior]->setEnabled(count > 0 && current != 0);
    m_buttons[Next]->setEnabled(count > 0 && current != count - 1);
    m_buttons[Last]->setEnabled(count > 0 && current != count - 1);
}

void GridNavigator::move(Button which)
{
    if (which == Refresh) {
        if (m_refresh)
            m_refresh->trigger();  // the window's refresh, inside its action boundary
        return;
    }
    DataSet *rows = m_grid.dataSet();
    // A cell being edited is committed first; a refused one keeps the row where it is.
    if (!rows || rows->isEmpty() || !m_grid.finishEdits())
        return;
    switch (which) {
    case First: rows->first(); break;
    case Prior: rows->prior(); break;
    case Next: rows->next(); break;
    case Last: rows->last(); break;
    case Refresh: break;
    }
    updateButtons();
}
