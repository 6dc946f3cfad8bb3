#include "services/FrameScheduler.h"
#include "services/Presenter.h"

#include <QAbstractEventDispatcher>
#include <QMetaMethod>

#include <chrono>
#include <cmath>

std::int64_t FrameScheduler::steadyNow()
{
    return std::int64_t(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

FrameScheduler::FrameScheduler(FrameTarget& target, Clock clock, QObject* parent)
    : QObject(parent)
    , target_(target)
    , clock_(std::move(clock))
    // As if a frame had just been shown: the window's first paint is on its
    // way.
    , lastShownNs_(clock_())
{
    connect(QAbstractEventDispatcher::instance(thread()), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { loopSleeps(); });
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { timerFired(); });
    connect(&latchTimer_, &WakeTimer::timeout, this, [this] { timerFired(); });
}

void FrameScheduler::setDisplayFrame(std::int64_t frameNs)
{
    frameNs_ = frameNs;
    ownFrames_.setFrame(frameNs);
    qtPaints_.setFrame(frameNs);
}

void FrameScheduler::touched(const raster::PixelRect& pixels)
{
    if (pixels.isEmpty())
        return;
    touched_.add(pixels);
    if (!timer_.isActive())
        timer_.start(frameMs());
}

// The frame's way to the screen picks its pacing: Qt's painting, or a
// presenter of its own by what it tells of the screen (FramePacing.h).
FramePacing& FrameScheduler::pacingFor(Presenter* own)
{
    if (!own)
        return qtPaints_;
    if (BenchEveryMotion)
        return everyFrame_;
    switch (own->timing()) {
    case Presenter::Timing::XCompositor:
        return everyFrame_;
    case Presenter::Timing::Reported:
        own->reportShownFrames(latch_);
        if (latch_.knowsTheLatch())
            return latch_;
        return ownFrames_;
    case Presenter::Timing::Untold:
        break;
    }
    return ownFrames_;
}

// What the shapes gathered since the last frame need: shown now, or a
// timer to show them when the pacing allows.
void FrameScheduler::showGathered(Moment moment)
{
    if (touched_.isEmpty())
        return;
    Presenter* own = target_.presenter();
    const FramePacing& pacing = pacingFor(own);
    const std::int64_t waitNs =
        moment == LoopSleeps ? pacing.waitAtSleep(clock_(), lastShownNs_) : pacing.waitAtTimer(clock_());
    if (waitNs == 0) {
        present(own);
        return;
    }
    if (waitNs == FramePacing::AtTheFrameTimer)
        return;
    // A compositor's deadline needs the microsecond; the other waits are
    // whole milliseconds, which cost the event loop nothing to arm.
    if (&pacing == &latch_) {
        if (!latchTimer_.isActive() || latchTimer_.remainingNs() > waitNs)
            latchTimer_.start(waitNs);
        return;
    }
    const int ms = int((waitNs + 999'999) / 1'000'000);
    if (!timer_.isActive() || timer_.remainingTime() > ms)
        timer_.start(ms);
}

// The logical region is built only for someone who asked for it (a test, or
// Qt's own painting): a presenter takes the rectangles as they are.
void FrameScheduler::present(Presenter* own)
{
    static const QMetaMethod presentedSignal = QMetaMethod::fromSignal(&FrameScheduler::presented);
    // A frame counts as committed when it begins: the compositor's deadline
    // is for the commit, which comes at the end.
    const std::int64_t begun = clock_();
    if (own) {
        presentRects_.clear();
        for (const raster::PixelRect& r : touched_)
            presentRects_.emplace_back(r.left, r.top, r.right - r.left, r.bottom - r.top);
        if (!own->put(target_.framePixels(), presentRects_)) {
            timer_.start(frameMs());
            return;
        }
    }
    lastShownNs_ = clock_();
    if (own) {
        // Both keep count whichever chose the moment: the budget takes over
        // whenever the latch is unknown.
        ownFrames_.shown(lastShownNs_);
        latch_.shown(begun);
        latch_.committingTook(lastShownNs_ - begun);
    } else {
        qtPaints_.shown(lastShownNs_);
    }
    if (!own || isSignalConnected(presentedSignal)) {
        QRegion region;
        for (const raster::PixelRect& r : touched_)
            region += logicalRect(r);
        if (!own)
            target_.paintByQt(region);
        emit presented(region);
    }
    touched_.clear();
}

// Device pixels to logical ones, grown by one so a fractional device pixel
// ratio cannot leave a sliver unrepainted.
QRect FrameScheduler::logicalRect(const raster::PixelRect& device) const
{
    const int left = int(std::floor(device.left / ratio_)) - 1;
    const int top = int(std::floor(device.top / ratio_)) - 1;
    const int right = int(std::ceil(device.right / ratio_)) + 1;
    const int bottom = int(std::ceil(device.bottom / ratio_)) + 1;
    return QRect(left, top, right - left, bottom - top);
}
