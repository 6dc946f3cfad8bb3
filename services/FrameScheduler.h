#pragma once

#include "services/drawing/DirtyRects.h"
#include "services/WakeTimer.h"
#include "services/drawing/FramePacing.h"
#include "services/drawing/LatchPacing.h"

#include <QObject>
#include <QRect>
#include <QRegion>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

class Presenter;
class QImage;

// What the frames are shown on: the drawing surface.
class FrameTarget {
public:
    // The presenter that shows the frame, or null where Qt paints. Asked once
    // per frame.
    virtual Presenter* presenter() = 0;
    // The picture's pixels, in device pixels, as the presenters take them.
    virtual const QImage& framePixels() const = 0;
    // Asks Qt to paint a logical region, where no presenter shows the frame.
    virtual void paintByQt(const QRegion& logical) = 0;

protected:
    ~FrameTarget() = default;
};

// Gathers what the shapes touched and shows it as frames: when the event
// loop is about to sleep, or when the frame timer fires, as the pacing of
// the frame's way to the screen allows (FramePacing.h says when and why).
// Each frame goes through the target's presenter, or to Qt's painting where
// there is none. Its decisions read time from a clock that tests set.
class FrameScheduler : public QObject {
    Q_OBJECT

public:
    // Nanoseconds of a steady clock.
    using Clock = std::function<std::int64_t()>;
    static std::int64_t steadyNow();

    // Listens for the event loop of this thread announcing that it sleeps.
    explicit FrameScheduler(FrameTarget& target, Clock clock = steadyNow, QObject* parent = nullptr);

    // A shape touched these device pixels of the picture; they are shown
    // with the next frame.
    void touched(const raster::PixelRect& pixels);
    // One frame of the display, 60 Hz until told.
    void setDisplayFrame(std::int64_t frameNs);
    // Device pixels per logical pixel, for the regions Qt paints.
    void setRatio(qreal ratio) { ratio_ = ratio; }
    // Tests make time stand still, or move it, here.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // The two moments at which a gathered frame may be shown: the loop is
    // about to sleep, the frame timer fired (a single shot, so it is off
    // then). Tests may call them directly.
    void loopSleeps() { showGathered(LoopSleeps); }
    void timerFired()
    {
        timer_.stop();
        latchTimer_.stop();
        showGathered(TimerFired);
    }

    // Whether shapes wait to be shown, and the interval the frame timer was
    // last armed with (-1 when it is not armed).
    bool hasGathered() const { return !touched_.isEmpty(); }
    int timerIntervalMs() const { return timer_.isActive() ? timer_.interval() : -1; }
    // What the compositor's reports taught (for tests and the log).
    const LatchPacing& latch() const { return latch_; }

signals:
    // A frame's shapes went to the window system: the logical region they
    // touched, whichever way it is shown. Built only for a listener, or for
    // Qt's painting.
    void presented(const QRegion& logical);

private:
    enum Moment { LoopSleeps, TimerFired };
    void showGathered(Moment moment);
    void present(Presenter* own);
    FramePacing& pacingFor(Presenter* own);
    int frameMs() const { return int((frameNs_ + 999'999) / 1'000'000); }
    QRect logicalRect(const raster::PixelRect& device) const;

    FrameTarget& target_;
    Clock clock_;
    std::int64_t frameNs_ = PresentBudget::DefaultWindowNs;
    std::int64_t lastShownNs_;
    OwnFramesPacing ownFrames_;
    LatchPacing latch_;
    EveryFramePacing everyFrame_;
    QtPaintsPacing qtPaints_;
    qreal ratio_ = 1;
    DirtyRects touched_;               // painted into the picture, not yet shown
    std::vector<QRect> presentRects_;  // touched_ as the presenter takes it, reused
    QTimer timer_;                     // shows what a loop that never sleeps gathered
    WakeTimer latchTimer_;             // shows what waits for a compositor's deadline
};
