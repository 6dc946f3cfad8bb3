#pragma once

#include "services/drawing/PresentBudget.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>

// When the shapes painted into the picture are shown: the surface's frame
// pacing, decided here and nowhere else.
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
//
// Where the surface shows its frames itself (Presenter), each frame wakes
// the window system: on X11 the server, for the one request that carries
// the pixels; on Wayland the compositor, whose answer (the last buffer
// handed back) wakes three of the toolkit's threads. On a quiet machine,
// showing every motion of a 500 Hz drag cost about half as much again as
// the events themselves. So frames are budgeted (PresentBudget): up to
// three shown at once after a rest, then one more each third of a display
// frame. Input at up to about twice the display's rate (a 125 Hz mouse on
// a 60 Hz screen) shows every motion at once; faster input (a 500 Hz
// mouse) costs three frames per refresh where showing each motion would
// cost eight, and waits at most a third of a display frame. The screen
// shows one frame per refresh either way.
//
// Where Qt paints, a frame costs far more (a paint and, on Wayland, a copy
// of the whole window into a fresh buffer): shapes are shown at once only
// when a display frame has passed since the last frame, and otherwise by
// the timer when their frame is over, so a lone stroke shows at once and a
// drag costs one frame per display frame.
//
// Time comes from `clock`, nanoseconds of a steady clock; tests set their
// own.
class FramePacer {
public:
    // What waitAtSleep answers where Qt paints and a frame was shown less
    // than a display frame ago: the timer the first shape armed shows it.
    static constexpr std::int64_t AtTheFrameTimer = std::numeric_limits<std::int64_t>::max();

    std::function<std::int64_t()> clock = [] {
        return std::int64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count());
    };

    // As if a frame had just been shown: the window's first paint is on its
    // way.
    FramePacer() : lastShownNs_(clock()) {}

    // One frame of the display, 60 Hz until told.
    void setFrame(std::int64_t frameNs)
    {
        frameNs_ = frameNs;
        budget_.setWindow(frameNs);
    }
    // The frame timer's interval, in whole milliseconds rounded up.
    int frameMs() const { return int((frameNs_ + 999'999) / 1'000'000); }

    // Nanoseconds until the frame gathered so far may be shown (0: now),
    // asked when the loop is about to sleep and when the timer fires.
    // `ownWay`: the surface shows its frames itself.
    std::int64_t waitAtSleep(bool ownWay) const
    {
        if (!ownWay)
            return clock() - lastShownNs_ < frameNs_ ? AtTheFrameTimer : 0;
        return budget_.waitFrom(clock());
    }
    std::int64_t waitAtTimer(bool ownWay) const { return ownWay ? budget_.waitFrom(clock()) : 0; }

    // A frame was shown.
    void shown(bool ownWay)
    {
        lastShownNs_ = clock();
        if (ownWay)
            budget_.spend(lastShownNs_);
    }

private:
    std::int64_t frameNs_ = 16'666'667;
    std::int64_t lastShownNs_;
    PresentBudget budget_;
};
