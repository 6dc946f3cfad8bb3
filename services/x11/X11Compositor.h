#pragma once

#include <cstdint>

struct xcb_connection_t;

// Whether a compositor runs on the window's screen: it owns the selection
// _NET_WM_CM_S<screen>, as the window manager hints (EWMH) ask. Asked
// with a round trip when made, then again at most once a second while
// frames are shown, without waiting: the question goes out with one frame
// and its answer is read at a later one.
class X11Compositor {
public:
    X11Compositor(xcb_connection_t* connection, std::uint32_t window);

    // The last answer; nowNs (steady clock) may send the next question or
    // read its answer.
    bool runs(std::int64_t nowNs);

    static constexpr std::int64_t AskEveryNs = 1'000'000'000;

private:
    xcb_connection_t* connection_;
    std::uint32_t selection_ = 0;  // the atom _NET_WM_CM_S<screen>; 0 if unknown
    bool runs_ = false;
    std::int64_t askedNs_ = 0;
    unsigned int pending_ = 0;  // the sequence of a question not yet answered
};
