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

void FingerStrokes::keepOnly(std::span<const int> reported)
{
    const auto gone = [&](int finger) { return std::find(reported.begin(), reported.end(), finger) == reported.end(); };
    held_.erase(std::remove_if(held_.begin(), held_.end(), gone), held_.end());
}

bool FingerStrokes::holds(int finger) const
{
    return std::find(held_.begin(), held_.end(), finger) != held_.end();
}
