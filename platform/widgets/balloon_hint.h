#pragma once
// Balloon hints: a small framed note with an information icon, a bold header and the
// text, pointing at a spot on the screen, hidden after its time, when the mouse comes
// over it, or when another one is shown.
//
// BalloonHints replaces the ordinary hints (tooltips) of the whole application: when a
// hint is about to show, the ordinary one is suppressed, a visible balloon is hidden and,
// when the text is not empty, the balloon is shown for 5000 ms: for a control on a window,
// at the mouse, headed with the window's caption; for a control that is a window of its
// own, at the control, headed "Keterangan". A change of a control's hint hides it too.

#include <QLabel>
#include <QObject>
#include <QTimer>
#include <QWidget>

class BalloonHint : public QWidget
{
    Q_OBJECT
public:
    explicit BalloonHint(QWidget *parent = nullptr);

    // Hides any visible balloon, then shows this one pointing at the 4 x 4 square centred
    // on the screen point, for the time in milliseconds.
    void showAt(const QPoint &point, int milliseconds, const QString &header, const QString &text);
    void hideBalloon();

    QString header() const { return m_header->text(); }
    QString text() const { return m_text->text(); }
    // The screen point the balloon points at.
    QPoint target() const { return m_target; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_header;
    QLabel *m_text;
    QTimer m_timer;
    QPoint m_target;
};

class BalloonHints : public QObject
{
    Q_OBJECT
public:
    static constexpr int kHintTime = 5000;

    // Installs itself on the application; the balloon is not owned.
    explicit BalloonHints(BalloonHint *balloon, QObject *parent = nullptr);
    ~BalloonHints() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    BalloonHint *m_balloon;
};
