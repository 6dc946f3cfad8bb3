#pragma once

#include <cstddef>
#include <cstdint>

// Alias-free painting of the surface's three shapes into a buffer of 32-bit
// pixels, following the coverage rule written in DrawingSurface.h. Plain C++
// on purpose: the rule can be tested and measured without a window system.
//
// Coordinates are device pixels measured from the CENTRE of the clip
// rectangle (the client area), x to the right, y downward. The centre of
// pixel (i, j) is at (i + 0.5 - (clip.left + clip.right) / 2, ...), which is
// exact in double. Mirroring about the client area's centre lines is then a
// change of sign, and every decision below is made by a test whose rounding
// is sign-symmetric, so a mirrored call covers exactly the mirrored pixels.
namespace raster {

// Device pixels, half-open: columns [left, right), rows [top, bottom).
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool isEmpty() const { return left >= right || top >= bottom; }
    bool operator==(const PixelRect&) const = default;
};

// Where a shape may paint: `width` x `height` pixels, `stride` pixels from
// the start of one row to the next, and the client area. Only pixels inside
// both `clip` and the buffer are ever written. The clip may reach past the
// buffer's right and bottom edges (a client area larger than the picture
// kept for it): positions are still measured from the clip's centre, so a
// shape lands where it would in a buffer covering the whole clip, and only
// its part inside the buffer is painted.
struct Target {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    PixelRect clip;
};

// Each call paints in `colour` every covered pixel of the clip rectangle and
// returns the smallest rectangle holding the pixels it wrote (empty when it
// wrote none). A non-finite coordinate or radius paints nothing. The work
// done is bounded by the shape's box inside the clip rectangle, never by the
// size of the buffer.

// The pixels whose centres lie within `radius` of (x, y); a disc that covers
// no pixel covers the pixel(s) nearest its centre. A negative radius counts
// as its size.
PixelRect fillDisc(const Target& target, double x, double y, double radius, std::uint32_t colour);

// The pixels whose centres lie in the closed box with corners (x1, y1) and
// (x2, y2), in any order.
PixelRect fillBox(const Target& target, double x1, double y1, double x2, double y2,
                  std::uint32_t colour);

// A one-pixel segment: along its longer axis (x when they are equal), for
// every column (row) of pixel centres between the ends, both included, the
// pixel nearest the segment, both when two tie. A segment that meets no
// column (row) covers the pixel(s) nearest its midpoint. Swapping the ends
// changes nothing.
PixelRect drawSegment(const Target& target, double x1, double y1, double x2, double y2,
                      std::uint32_t colour);

} // namespace raster
