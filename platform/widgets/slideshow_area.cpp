/*
 * Paints a looping series of pictures on the viewport of a multi-document area, beneath its child
 * windows. setPictures loads the playlist and shows the first; the timer then calls step, which
 * wraps the index round and passes it to showPicture. That method sets the timer from the
 * picture's seconds, loads the image, keeps the outgoing one and starts the animation, whose eased
 * 0-to-1 value in m_progress drives paintTransition until the animation's end drops the old image.
 */
#include "platform/widgets/slideshow_area.h"

#include "platform/widgets/slideshow_playlist.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

// The transitions a picture may come in with; None is left out, so an animated change always shows
// one.
constexpr SlideshowArea::Transition kTransitions[] = {
    SlideshowArea::Transition::Fade,     SlideshowArea::Transition::PushLeft, SlideshowArea::Transition::PushRight,
    SlideshowArea::Transition::PushUp,   SlideshowArea::Transition::PushDown, SlideshowArea::Transition::WipeRight,
    SlideshowArea::Transition::WipeDown, SlideshowArea::Transition::Iris,     SlideshowArea::Transition::Blinds,
};

SlideshowArea::Transition randomTransition()
{
    const auto count = int(std::size(kTransitions));
    // bounded(count) gives 0 to count-1, so each of the nine is equally likely, and the same one
    // may come twice running.
    return kTransitions[QRandomGenerator::global()->bounded(count)];
}

}  // namespace

SlideshowArea::SlideshowArea(QWidget *parent)
    : QMdiArea(parent)
    , m_animation(new QVariantAnimation(this))
{
    setBackground(Qt::black);
    m_timer.setObjectName(QStringLiteral("tmrCover"));
    connect(&m_timer, &QTimer::timeout, this, &SlideshowArea::step);

    // The animation only counts from 0 to 1 over TransitionMilliseconds; the eased value, slow at
    // both ends, becomes m_progress.
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(TransitionMilliseconds);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        viewport()->update();
    });
    // At the end the outgoing image is dropped, so later paints draw the new picture alone.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_progress = 1.0;
        m_previous = QImage();
        viewport()->update();
    });
}

void SlideshowArea::setPictures(const QStringList &files)
{
    m_timer.stop();
    m_pictures = SlideshowPlaylist(files);
    m_index = 0;
    m_previous = QImage();
    m_current = QImage();
    if (m_pictures.isEmpty()) {
        m_transition = Transition::None;
        viewport()->update();
        return;
    }
    // Animated although nothing precedes it: the previous image is null and draws nothing, so the
    // first picture comes in over black.
    showPicture(0, true, FirstDefaultSeconds);
}

void SlideshowArea::step()
{
    if (m_pictures.size() < 2)
        return;
    m_index = (m_index + 1) % int(m_pictures.size());
    // A change comes in animated only while the area holds no child windows; with any open, the
    // picture is swapped at once.
    showPicture(m_index, subWindowList().isEmpty(), NextDefaultSeconds);
}

bool SlideshowArea::isTransitionRunning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void SlideshowArea::showPicture(int index, bool animated, int defaultSeconds)
{
    m_timer.stop();
    const QString &file = m_pictures.at(index);
    // What SlideshowSeconds gives for the file sets how long it stays: 5 becomes an interval of
    // 5000 ms.
    int seconds = SlideshowSeconds(file, defaultSeconds);
    if (seconds <= 0)
        seconds = MinimumSeconds;  // an interval of 0 would fire without a pause
    m_timer.setInterval(seconds * 1000);

    // Stopping first lets a new change restart the animation from 0 even while the last one is
    // still running.
    m_animation->stop();
    if (animated) {
        m_previous = m_current;  // a picture that was still coming in is replaced where it stood
        m_transition = randomTransition();
    } else {
        m_previous = QImage();
        m_transition = Transition::None;
    }
    m_current = LoadBitmapFile(file);
    m_progress = animated ? 0.0 : 1.0;
    if (animated)
        m_animation->start();
    viewport()->update();
    // A single picture stays on screen: there is nothing to step to.
    if (m_pictures.size() > 1)
        m_timer.start();
}

// A picture larger than the area is shrunk to fit it whole, keeping its proportions; a
// smaller one keeps its size. Either stands in the middle.
QRectF SlideshowArea::centredRect(const QImage &picture) const
{
    const QRectF area = viewport()->rect();
    QSizeF size = picture.size();
    // An 800x600 area and a 1600x900 picture give 800x450 at (0,75); a 400x300 picture keeps its
    // size and stands at (200,150).
    if (size.width() > area.width() || size.height() > area.height())
        size = size.scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center() - QPointF(size.width() / 2.0, size.height() / 2.0), size);
}

void SlideshowArea::paintPicture(QPainter &painter, const QImage &picture, QPointF offset) const
{
    if (picture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(centredRect(picture).translated(offset), picture);
}

void SlideshowArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::black);
    if (m_progress >= 1.0 || m_transition == Transition::None)
        paintPicture(painter, m_current, {});
    else
        paintTransition(painter);
}

// The picture going out and the one coming in, m_progress of the way (0 to 1).
void SlideshowArea::paintTransition(QPainter &painter) const
{
    const qreal t = m_progress;
    const QRectF area = viewport()->rect();
    const qreal w = area.width();
    const qreal h = area.height();
    switch (m_transition) {
    case Transition::PushLeft:
        // Both pictures move together by one viewport width: with w=800 and t=0.5 the old one sits
        // 400 to the left and the new one 400 to the right.
        paintPicture(painter, m_previous, {-w * t, 0});
        paintPicture(painter, m_current, {w * (1 - t), 0});
        return;
    case Transition::PushRight:
        paintPicture(painter, m_previous, {w * t, 0});
        paintPicture(painter, m_current, {-w * (1 - t), 0});
        return;
    case Transition::PushUp:
        paintPicture(painter, m_previous, {0, -h * t});
        paintPicture(painter, m_current, {0, h * (1 - t)});
        return;
    case Transition::PushDown:
        paintPicture(painter, m_previous, {0, h * t});
        paintPicture(painter, m_current, {0, -h * (1 - t)});
        return;
    default: break;
    }

    // The remaining transitions draw the old picture in place and reveal the new one over it
    // through a clip or opacity that grows with t; save and restore confine those settings to the
    // new picture.
    paintPicture(painter, m_previous, {});
    painter.save();
    switch (m_transition) {
    case Transition::Fade: painter.setOpacity(t); break;
    case Transition::WipeRight: painter.setClipRect(QRectF(0, 0, w * t, h)); break;
    case Transition::WipeDown: painter.setClipRect(QRectF(0, 0, w, h * t)); break;
    case Transition::Iris: {
        // At t=1 the radius is half the diagonal, so the circle reaches the corners: 800x600 gives
        // 500.
        const qreal radius = std::hypot(w, h) / 2.0 * t;
        QPainterPath circle;
        circle.addEllipse(area.center(), radius, radius);
        painter.setClipPath(circle);
        break;
    }
    case Transition::Blinds: {
        constexpr int kBlinds = 12;
        // Twelve bands, each opening downward from its top edge: with h=600 each is 50 tall, and
        // t=0.5 shows 25 of it.
        const qreal band = h / kBlinds;
        QPainterPath bands;
        for (int i = 0; i < kBlinds; ++i)
            bands.addRect(QRectF(0, i * band, w, band * t));
        painter.setClipPath(bands);
        break;
    }
    default: break;
    }
    // Black comes in with the picture where the new one is smaller than the old.
    painter.fillRect(area, Qt::black);
    paintPicture(painter, m_current, {});
    painter.restore();
}
