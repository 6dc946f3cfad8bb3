#include "stroke/FingerStrokes.h"

#include "stroke/Pens.h"

#include <algorithm>

// A finger already down that is reported pressed again stamps again, as a
// second mouse button does; its stroke goes on.
void FingerStrokes::press(StampContext& ctx, int finger, float x, float y)
{
    if (!holds(finger))
        held_.push_back(finger);
    penstamp(ctx, x, y);
}

void FingerStrokes::move(StampContext& ctx, int finger, float x, float y)
{
    if (holds(finger))
        penstamp(ctx, x, y);
}

void FingerStrokes::release(int finger)
{
    held_.erase(std::remove(held_.begin(), held_.end(), finger), held_.end());
}

void FingerStrokes::cancel()
{
    held_.clear();
}

bool FingerStrokes::holds(int finger) const
{
    return std::find(held_.begin(), held_.end(), finger) != held_.end();
}
