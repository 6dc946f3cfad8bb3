#pragma once

#include <cstdint>

// How many frames the surface may show per display frame where it shows
// them itself. Each one wakes the window system: on X11 the server, for the
// one request that carries the pixels; on Wayland the compositor, whose
// answer (the last buffer handed back) wakes three of the toolkit's
// threads. On a quiet machine, showing every motion of a 500 Hz drag cost
// about half as much again as the events themselves.
//
// Time is cut into windows one display frame long, each starting at the
// first frame shown after the last window ended. The first FramesPerWindow
// frames of a window are shown at once; later ones wait for the window's
// end. So input at up to about twice the display's rate (a 125 Hz mouse on
// a 60 Hz screen: at most three motions in any window) shows every motion
// at once, and faster input (a 500 Hz mouse) costs no more than three
// frames per refresh, where showing each motion would cost eight: the
// screen shows one frame per refresh either way.
//
// Plain C++ on nanoseconds the caller reads from its own clock.
class PresentBudget {
public:
    static constexpr int FramesPerWindow = 3;

    explicit PresentBudget(std::int64_t windowNs = 16'666'667)
        : windowNs_(windowNs)
    {
    }

    void setWindow(std::int64_t windowNs) { windowNs_ = windowNs; }

    // Whether a frame may be shown at nowNs.
    bool allows(std::int64_t nowNs) const { return !windowOpen_ || nowNs >= windowEnd() || shown_ < FramesPerWindow; }

    // A frame was shown at nowNs.
    void spend(std::int64_t nowNs)
    {
        if (!windowOpen_ || nowNs >= windowEnd()) {
            windowOpen_ = true;
            windowStart_ = nowNs;
            shown_ = 0;
        }
        ++shown_;
    }

    // Nanoseconds from nowNs until a frame may be shown again; 0 if now.
    std::int64_t waitFrom(std::int64_t nowNs) const { return allows(nowNs) ? 0 : windowEnd() - nowNs; }

private:
    std::int64_t windowEnd() const { return windowStart_ + windowNs_; }

    std::int64_t windowNs_;
    std::int64_t windowStart_ = 0;
    int shown_ = 0;
    bool windowOpen_ = false;
};
