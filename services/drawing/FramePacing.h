#pragma once

#include "services/drawing/PresentBudget.h"

#include <cstdint>
#include <limits>

// When the shapes painted into the picture are shown: the surface's frame
// pacing, explained here and nowhere else.
//
// Every shape is painted into the picture at once and the rectangles it
// touched are gathered (DirtyRects). They are shown together when the event
// loop has handed over every event it holds and is about to wait for more:
// a single pointer motion is on the screen before the program sleeps
// again, and a burst that queued up while the program was busy costs the
// window system one frame per pass of the loop, not one per shape. Nothing
// is armed or posted per shape: the loop announces that it may sleep on
// every pass anyway. A loop that never sleeps (QTest::qWait, a busy caller
// of processEvents) never announces it, so the first shape after a frame
// also arms a timer that shows it a display frame later at the latest.
// FrameScheduler (services/) does the gathering, the timer and the showing;
// the pacings below decide when, one per way to the screen.
//
// Where the surface shows its frames itself (a Presenter), each frame
// wakes the window system: on X11 the server for the one request that
// carries the pixels, on Wayland the compositor, whose answer (the last
// buffer handed back) wakes three of the toolkit's threads. On a quiet
// machine, showing every motion of a 500 Hz drag cost about half as much
// again as the events themselves. A compositor, though, takes one picture
// per refresh, at its own moment before the refresh (its deadline, the
// "latch"): a frame committed after the latch waits a refresh, and a second
// frame before the same latch was wasted work. So the pacing follows what
// the way to the screen can tell (Presenter::timing()):
//
// - LatchPacing, where the compositor reports when each frame reached the
//   screen (Wayland's presentation feedback): one frame per refresh, just
//   before the learned latch, and a stamp after that frame but still in
//   time for the latch at once. Every stamp reaches the first refresh it
//   could, at the cost of about one frame per refresh. The first frame
//   after a rest goes at once; until the compositor has reported on it,
//   and wherever the latch is not known, frames are budgeted as below.
// - Every frame at once (EveryFramePacing) through an X11 compositor, which
//   tells nothing of when it paints: a frame there is one PutImage into a
//   window the compositor redirected, which it gathers into its next
//   picture. Measured through picom, the budget below made about one stamp
//   in five a refresh late at 2 and 4 ms between motions, and showing every
//   motion cost the same CPU within the noise of repeated runs.
// - OwnFramesPacing where nothing is told (an X server with no compositor,
//   a Wayland compositor without presentation feedback): frames are
//   budgeted (PresentBudget), up to three shown at once after a rest, then
//   one more each third of a display frame. Input at up to about twice the
//   display's rate (a 125 Hz mouse on a 60 Hz screen) shows every motion
//   at once; faster input (a 500 Hz mouse) costs three frames per refresh
//   where showing each motion would cost eight, and waits at most a third
//   of a display frame.
//
// QtPaintsPacing, where Qt paints: a frame costs far more (a paint and, on
// Wayland, a copy of the whole window into a fresh buffer), so shapes are
// shown at once only when a display frame has passed since the last frame
// (shown either way), and otherwise by the timer when their frame is over:
// a lone stroke shows at once and a drag costs one frame per display frame.
//
// Plain C++ on nanoseconds of a steady clock that the caller reads.
class FramePacing {
public:
    // What waitAtSleep answers when the frame is left to the timer that the
    // first shape armed.
    static constexpr std::int64_t AtTheFrameTimer = std::numeric_limits<std::int64_t>::max();

    virtual ~FramePacing() = default;

    // One frame of the display.
    virtual void setFrame(std::int64_t frameNs) = 0;
    // Nanoseconds from nowNs until the frame gathered so far may be shown
    // (0: now), asked when the loop is about to sleep and when the timer
    // fires. lastShownNs: when the last frame was shown, either way.
    virtual std::int64_t waitAtSleep(std::int64_t nowNs, std::int64_t lastShownNs) const = 0;
    virtual std::int64_t waitAtTimer(std::int64_t nowNs) const = 0;
    // A frame was shown this way at nowNs.
    virtual void shown(std::int64_t nowNs) = 0;
};

class OwnFramesPacing final : public FramePacing {
public:
    void setFrame(std::int64_t frameNs) override { budget_.setWindow(frameNs); }
    std::int64_t waitAtSleep(std::int64_t nowNs, std::int64_t) const override { return budget_.waitFrom(nowNs); }
    std::int64_t waitAtTimer(std::int64_t nowNs) const override { return budget_.waitFrom(nowNs); }
    void shown(std::int64_t nowNs) override { budget_.spend(nowNs); }

private:
    PresentBudget budget_;
};

class EveryFramePacing final : public FramePacing {
public:
    void setFrame(std::int64_t) override {}
    std::int64_t waitAtSleep(std::int64_t, std::int64_t) const override { return 0; }
    std::int64_t waitAtTimer(std::int64_t) const override { return 0; }
    void shown(std::int64_t) override {}
};

// The benchmarks' baseline build (CMake option MOFUPARE_BENCH_EVERY_MOTION,
// never shipped) shows every frame of its own at once, whatever the way.
#ifdef MOFUPARE_BENCH_EVERY_MOTION
inline constexpr bool BenchEveryMotion = true;
#else
inline constexpr bool BenchEveryMotion = false;
#endif

class QtPaintsPacing final : public FramePacing {
public:
    void setFrame(std::int64_t frameNs) override { frameNs_ = frameNs; }
    std::int64_t waitAtSleep(std::int64_t nowNs, std::int64_t lastShownNs) const override
    {
        return nowNs - lastShownNs < frameNs_ ? AtTheFrameTimer : 0;
    }
    std::int64_t waitAtTimer(std::int64_t) const override { return 0; }
    void shown(std::int64_t) override {}

private:
    std::int64_t frameNs_ = PresentBudget::DefaultWindowNs;
};
