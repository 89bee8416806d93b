#pragma once
// ElidedLabel: a one-line label that shows as much of its text as its width allows,
// ending in "…" when the rest does not fit, and the whole text as its tool tip and its
// name for a screen reader. For a status-bar panel whose text (an address with its
// telephone and e-mail) is longer than a laptop's screen leaves room for.

#include <QLabel>

class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_fullText;
};
