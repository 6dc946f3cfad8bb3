#pragma once

#include "stroke/StampContext.h"

#include <cstddef>
#include <vector>

// The fingers on a touch screen, each a pointer of its own: every finger
// follows the mouse's rules by itself (a press stamps once and starts that
// finger's stroke, each of its motions during the stroke stamps again,
// nothing joins two positions, its release ends its own stroke only). The
// mouse's stroke is `pressed` in the drawing state and is never touched here,
// so the mouse and the fingers draw independently of each other.
//
// Each stamp is the whole penstamp of the current pen, colour and magic mode,
// with the same random draws as a mouse stamp: the same finger script draws
// the same picture.
class FingerStrokes {
public:
    // Finger ids are the touch point ids the window system reports; only
    // their equality matters.
    void press(StampContext& ctx, int finger, float x, float y);
    void move(StampContext& ctx, int finger, float x, float y);
    void release(int finger);
    // The touch sequence was taken away (or can no longer reach the window):
    // every finger's stroke ends and nothing is drawn.
    void cancel();

    bool holds(int finger) const;
    std::size_t count() const { return held_.size(); }

private:
    // The fingers whose stroke is under way, in the order they came down:
    // a handful at most, so a search beats any index.
    std::vector<int> held_;
};
