#pragma once

#include <cstdint>

// How many frames the surface may show per display frame where it shows
// them itself. Each one wakes the window system: on X11 the server, for the
// one request that carries the pixels; on Wayland the compositor, whose
// answer (the last buffer handed back) wakes three of the toolkit's
// threads. On a quiet machine, showing every motion of a 500 Hz drag cost
// about half as much again as the events themselves.
//
// FramesPerWindow frames per display frame, as a bucket of that many
// frames that refills by one every third of a display frame: after a rest
// up to three frames are shown at once, and input that keeps coming faster
// waits at most a third of a display frame, shown with whatever else came
// meanwhile. So input at up to about twice the display's rate (a 125 Hz
// mouse on a 60 Hz screen) shows every motion at once, and faster input (a
// 500 Hz mouse) costs no more than three frames per refresh, where showing
// each motion would cost eight: the screen shows one frame per refresh
// either way.
//
// Plain C++ on nanoseconds the caller reads from its own clock.
class PresentBudget {
public:
    static constexpr int FramesPerWindow = 3;

    explicit PresentBudget(std::int64_t windowNs = 16'666'667) { setWindow(windowNs); }

    void setWindow(std::int64_t windowNs) { refillNs_ = windowNs / FramesPerWindow; }

    // Whether a frame may be shown at nowNs.
    bool allows(std::int64_t nowNs) const { return waitFrom(nowNs) == 0; }

    // A frame was shown at nowNs.
    void spend(std::int64_t nowNs)
    {
        // The bucket is full again at emptyAt_ + FramesPerWindow refills;
        // a frame shown takes one refill's worth.
        if (!started_ || nowNs > emptyAt_) {
            started_ = true;
            emptyAt_ = nowNs;
        }
        emptyAt_ += refillNs_;
    }

    // Nanoseconds from nowNs until a frame may be shown again; 0 if now.
    std::int64_t waitFrom(std::int64_t nowNs) const
    {
        if (!started_)
            return 0;
        const std::int64_t next = emptyAt_ - (FramesPerWindow - 1) * refillNs_;
        return next > nowNs ? next - nowNs : 0;
    }

private:
    std::int64_t refillNs_ = 0;
    std::int64_t emptyAt_ = 0;  // when the frames shown so far are all refilled
    bool started_ = false;
};
