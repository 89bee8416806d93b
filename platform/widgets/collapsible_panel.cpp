/*
 * Builds a caption bar, made of a framed strip with a bold label and a toggle button, above a
 * content widget that holds the panel's controls. The toggle calls setCollapsed with the opposite
 * state. A real change goes through showState, which hides or shows the content, fixes the panel's
 * height to the bar alone or to the expanded height, and updates the button's arrow, accessible
 * name and tool tip. collapsedChanged is emitted only after that.
 */
#include "platform/widgets/collapsible_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

CollapsiblePanel::CollapsiblePanel(const QString &caption, int expandedHeight, QWidget *parent)
    : QWidget(parent)
    , m_expandedHeight(expandedHeight)
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("captionBar"));
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setFixedHeight(CaptionHeight);
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::Mid);
    m_caption = new QLabel(caption, bar);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_toggle = new QToolButton(bar);
    m_toggle->setObjectName(QStringLiteral("toggleButton"));
    m_toggle->setAutoRaise(true);
    // The button is 4 pixels smaller than the bar so that it fits inside it: 19 x 19 for a 23-high
    // bar.
    m_toggle->setFixedSize(CaptionHeight - 4, CaptionHeight - 4);
    connect(m_toggle, &QToolButton::clicked, this, [this] { setCollapsed(!m_collapsed); });
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 0, 2, 0);
    barLayout->addWidget(m_caption, 1);
    barLayout->addWidget(m_toggle);

    m_content = new QWidget(this);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(6, 2, 6, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    // A stretch of 1 gives the content all the fixed height the bar does not use.
    layout->addWidget(m_content, 1);
    // Without this call the new panel would have no fixed height, arrow, name or tool tip until
    // its first toggle.
    showState();
}

QString CollapsiblePanel::caption() const
{
    return m_caption->text();
}

void CollapsiblePanel::setCollapsed(bool collapsed)
{
    // Setting the same state again emits no signal.
    if (m_collapsed == collapsed)
        return;
    m_collapsed = collapsed;
    showState();
    emit collapsedChanged(collapsed);
}

void CollapsiblePanel::showState()
{
    m_content->setVisible(!m_collapsed);
    // A fixed height stops a layout from stretching the panel. Collapsed, it is exactly the bar's
    // height.
    setFixedHeight(m_collapsed ? CaptionHeight : m_expandedHeight);
    m_toggle->setArrowType(m_collapsed ? Qt::UpArrow : Qt::DownArrow);
    const QString name = m_collapsed ? QStringLiteral("Tampilkan panel") : QStringLiteral("Sembunyikan panel");
    m_toggle->setAccessibleName(name);
    m_toggle->setToolTip(name);
}
