#pragma once
// CollapsiblePanel: a panel with a caption bar whose button folds the panel up to the bar
// alone and unfolds it again to the height it was given. While folded the button offers
// the restore, while unfolded the collapse; the button's accessible name says which.
//
//     auto *panel = new CollapsiblePanel(QStringLiteral("Data Perkiraan"), 125, this);
//     panel->contentLayout()->addWidget(...);
//     panel->setCollapsed(true);   // 23 high: the caption bar only

#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

class CollapsiblePanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int CaptionHeight = 23;

    CollapsiblePanel(const QString &caption, int expandedHeight, QWidget *parent = nullptr);

    // The widget below the caption bar that holds the panel's controls, and its layout.
    QWidget *content() const { return m_content; }
    QVBoxLayout *contentLayout() const { return m_contentLayout; }

    void setCollapsed(bool collapsed);
    bool isCollapsed() const { return m_collapsed; }
    int expandedHeight() const { return m_expandedHeight; }
    QString caption() const;
    QToolButton *toggleButton() const { return m_toggle; }

signals:
    void collapsedChanged(bool collapsed);

private:
    void showState();

    int m_expandedHeight;
    bool m_collapsed = false;
    QLabel *m_caption = nullptr;
    QToolButton *m_toggle = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
};
