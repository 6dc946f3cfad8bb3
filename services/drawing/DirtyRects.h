#pragma once

#include "services/drawing/Raster.h"

#include <algorithm>
#include <array>
#include <cstdint>

// The rectangles the shapes of one display frame touched, gathered into a
// few: a rectangle joins one it overlaps or nearly meets, so a cluster of
// bubbles (and each mirror copy's cluster) is one rectangle, while copies in
// far corners stay apart and never become one box over the whole window.
// There are never more than MaxRects; one more joins whichever grows least.
// Plain C++ on device pixels, so the surface's repaint needs no Qt region
// work per shape.
class DirtyRects {
public:
    static constexpr int MaxRects = 8;
    // Rectangles closer than this (device pixels) join: repainting the gap
    // costs less than one more rectangle for the window system.
    static constexpr int JoinGap = 8;

    void add(const raster::PixelRect& r)
    {
        if (r.isEmpty())
            return;
        for (int k = 0; k < count_; ++k)
            if (near(rects_[k], r)) {
                rects_[k] = joined(rects_[k], r);
                absorbNeighbours(k);
                return;
            }
        if (count_ < MaxRects) {
            rects_[count_++] = r;
            return;
        }
        int best = 0;
        for (int k = 1; k < count_; ++k)
            if (growth(rects_[k], r) < growth(rects_[best], r))
                best = k;
        rects_[best] = joined(rects_[best], r);
        absorbNeighbours(best);
    }

    bool isEmpty() const { return count_ == 0; }
    void clear() { count_ = 0; }
    const raster::PixelRect* begin() const { return rects_.data(); }
    const raster::PixelRect* end() const { return rects_.data() + count_; }

private:
    static bool near(const raster::PixelRect& a, const raster::PixelRect& b)
    {
        return a.left <= b.right + JoinGap && b.left <= a.right + JoinGap && a.top <= b.bottom + JoinGap
            && b.top <= a.bottom + JoinGap;
    }
    static raster::PixelRect joined(const raster::PixelRect& a, const raster::PixelRect& b)
    {
        return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
    }
    static std::int64_t area(const raster::PixelRect& r)
    {
        return std::int64_t(r.right - r.left) * (r.bottom - r.top);
    }
    static std::int64_t growth(const raster::PixelRect& a, const raster::PixelRect& b)
    {
        return area(joined(a, b)) - area(a);
    }

    // A rectangle that grew may now nearly meet others: they join it.
    void absorbNeighbours(int k)
    {
        for (int n = 0; n < count_;) {
            if (n != k && near(rects_[n], rects_[k])) {
                rects_[k] = joined(rects_[k], rects_[n]);
                rects_[n] = rects_[--count_];
                if (k == count_)
                    k = n;
                n = 0;
            } else {
                ++n;
            }
        }
    }

    std::array<raster::PixelRect, MaxRects> rects_{};
    int count_ = 0;
};
