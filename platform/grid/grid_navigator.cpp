#include "platform/grid/grid_navigator.h"

#include "platform/data/data_set.h"
#include "platform/grid/data_grid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

GridNavigator::GridNavigator(DataGrid &grid, QWidget *parent)
    : QWidget(parent)
    , m_grid(grid)
{
    struct Look
    {
        QStyle::StandardPixmap icon;
        const char *name;
    };
    static constexpr Look looks[] = {
        {QStyle::SP_MediaSkipBackward, "Data pertama"}, {QStyle::SP_ArrowLeft, "Data sebelumnya"},
        {QStyle::SP_ArrowRight, "Data berikutnya"},     {QStyle::SP_MediaSkipForward, "Data terakhir"},
        {QStyle::SP_BrowserReload, "Refresh"},
    };
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int which = First; which <= Refresh; ++which) {
        auto *button = new QToolButton(this);
        const QString name = QString::fromUtf8(looks[which].name);
        button->setObjectName(QStringLiteral("navigator") + QString::number(which));
        button->setIcon(style()->standardIcon(looks[which].icon, nullptr, button));
        button->setIconSize(QSize(12, 12));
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
