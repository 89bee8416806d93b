#pragma once
// SlideshowArea: the work area of the main window (the area its child windows live in)
// with a slideshow painted behind them. Each picture is drawn centred and unscaled on
// black. While no child window is open a new picture comes in with an animated
// transition chosen at random; with a child window open it simply replaces the last.
//
// The pictures and their times come from their file names (slideshow_playlist.h): the
// first picture stays for its seconds or 10 when its name gives none, the later ones for
// theirs or 15. A name that gives 0 seconds keeps the picture for MinimumSeconds (a
// timer without an interval would decode pictures without a pause). Only the picture on
// screen is held, and during a transition the one it replaces.

#include <QImage>
#include <QMdiArea>
#include <QStringList>
#include <QTimer>

class QPainter;
class QVariantAnimation;

class SlideshowArea : public QMdiArea
{
    Q_OBJECT
public:
    enum class Transition { None, Fade, PushLeft, PushRight, PushUp, PushDown, WipeRight, WipeDown, Iris, Blinds };
    static constexpr int FirstDefaultSeconds = 10;
    static constexpr int NextDefaultSeconds = 15;
    static constexpr int MinimumSeconds = 3;
    static constexpr int TransitionMilliseconds = 900;

    explicit SlideshowArea(QWidget *parent = nullptr);

    // Takes the files that the naming rule accepts, in name order, and shows the first
    // with a transition. The timer runs when at least two pictures were accepted; with
    // none the background stays black.
    void setPictures(const QStringList &files);
    QStringList pictures() const { return m_pictures; }
    int currentIndex() const { return m_index; }

    // The next picture (after the last, the first): animated while no child window is
    // open, plain otherwise. Restarts the timer with that picture's time. Does nothing
    // with fewer than two pictures. Each tick of the timer and each new child window
    // steps once.
    void step();

    bool isTimerRunning() const { return m_timer.isActive(); }
    int timerInterval() const { return m_timer.interval(); }
    // The transition of the picture on screen (None: it was shown plain).
    Transition currentTransition() const { return m_transition; }
    bool isTransitionRunning() const;
    const QImage &currentPicture() const { return m_current; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showPicture(int index, bool animated, int defaultSeconds);
    void paintPicture(QPainter &painter, const QImage &picture, QPointF offset) const;
    void paintTransition(QPainter &painter) const;
    QRectF centredRect(const QImage &picture) const;

    QStringList m_pictures;
    int m_index = 0;
    QTimer m_timer;
    QImage m_current;
    QImage m_previous;  // only while a transition runs
    Transition m_transition = Transition::None;
    QVariantAnimation *m_animation = nullptr;
    qreal m_progress = 1.0;
};
