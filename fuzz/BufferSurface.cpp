/*
 * Records every shape the pen draws, together with the exact pixels it covered. Each call first
 * paints into the kept picture. The same shape is then drawn with a marker value into a zeroed
 * scratch buffer of the picture's size and clip, and the marked pixels become the call's coverage.
 * Circle, Line and LineBox build a Call from the twip arguments and their frame-converted
 * coordinates. record checks that both paints reported the same rectangle and keeps the call.
 */
#include "BufferSurface.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Scratch pixels are zero between calls, so only pixels equal to this value were written by the
// current call.
constexpr std::uint32_t Covered = 1; // the scratch buffer's ink

} // namespace

void BufferSurface::resize(int widthPx, int heightPx, double twipsPerDevicePixel)
{
    picture_.setClient({float(widthPx * twipsPerDevicePixel), float(heightPx * twipsPerDevicePixel), twipsPerDevicePixel},
                       {widthPx, heightPx});
    const std::size_t size = std::size_t(picture_.width()) * std::size_t(picture_.height());
    // Assigning zeroes the whole scratch, and it happens only when the picture's size changed.
    if (scratch_.size() != size)
        scratch_.assign(size, 0);
}

raster::PixelRect BufferSurface::paintable() const
{
    const raster::PixelRect& c = clip();
    // Only the right and bottom edges are cut to the buffer, since the clip may reach past it.
    return {c.left, c.top, std::min(c.right, bufferWidth()), std::min(c.bottom, bufferHeight())};
}

// Paints the shape into the picture, then once more in the scratch buffer
// to learn which pixels it covers (whatever colours were there before), and
// wipes the scratch pixels again within what that second call reported.
template <class PaintPicture, class PaintScratch>
void BufferSurface::record(Call call, PaintPicture paintPicture, PaintScratch paintScratch)
{
    call.reported = paintPicture();
    // Copying the picture's target keeps its clip and size, so the scratch is rasterised under the
    // same clipping.
    raster::Target scratch = picture_.target();
    scratch.pixels = scratch_.data();
    const raster::PixelRect again = paintScratch(scratch);
    if (!(again == call.reported))
        std::abort(); // the same call reported two different rectangles
    Coverage& covered = call.covered;
    covered.rect = again;
    if (!again.isEmpty())
        covered.flags.assign(std::size_t(again.right - again.left) * std::size_t(again.bottom - again.top), 0);
    std::size_t flag = 0;
    for (int row = again.top; row < again.bottom; ++row)
        for (int column = again.left; column < again.right; ++column, ++flag) {
            // The buffer is row-major, so at width 452 the pixel (3, 2) is element 2 * 452 + 3 =
            // 907.
            std::uint32_t& p = scratch_[std::size_t(row) * std::size_t(bufferWidth()) + std::size_t(column)];
            if (p == Covered) {
                covered.flags[flag] = 1;
                ++covered.count;
            }
            // Wiping every pixel of the rectangle restores the all-zero scratch for the next call.
            p = 0;
        }
    calls_.push_back(std::move(call));
}

void BufferSurface::Circle(float x, float y, float radius, Color)
{
    const TwipFrame& f = frame();
    const Call call{Kind::Disc, x, y, radius, 0, f.x(x), f.y(y), f.length(radius), 0, {}, {}};
    // The stored rasteriser radius u2 is the frame length of the radius.
    record(call, [&] { return picture_.disc(x, y, radius); },
           [&](const raster::Target& t) { return raster::fillDisc(t, call.u1, call.v1, call.u2, Covered); });
}

void BufferSurface::Line(float x1, float y1, float x2, float y2, Color color)
{
    const TwipFrame& f = frame();
    const Call call{Kind::Segment, x1, y1, x2, y2, f.x(x1), f.y(y1), f.x(x2), f.y(y2), {}, {}};
    record(call, [&] { return picture_.segment(x1, y1, x2, y2, color); },
           [&](const raster::Target& t) { return raster::drawSegment(t, call.u1, call.v1, call.u2, call.v2, Covered); });
}

void BufferSurface::LineBox(float x1, float y1, float x2, float y2, Color)
{
    const TwipFrame& f = frame();
    const Call call{Kind::Box, x1, y1, x2, y2, f.x(x1), f.y(y1), f.x(x2), f.y(y2), {}, {}};
    record(call, [&] { return picture_.box(x1, y1, x2, y2); },
           [&](const raster::Target& t) { return raster::fillBox(t, call.u1, call.v1, call.u2, call.v2, Covered); });
}
