#include "BufferSurface.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::uint32_t Covered = 1; // the scratch buffer's ink

// The contents of the first `rows` x `columns` of `from`, in a buffer of the
// new size; the rest is background.
std::vector<std::uint32_t> grown(const std::vector<std::uint32_t>& from, int oldWidth, int oldHeight, int width,
                                 int height)
{
    std::vector<std::uint32_t> to(std::size_t(width) * std::size_t(height), 0);
    for (int row = 0; row < oldHeight; ++row)
        std::copy_n(from.begin() + std::ptrdiff_t(row) * oldWidth, oldWidth,
                    to.begin() + std::ptrdiff_t(row) * width);
    return to;
}

} // namespace

void BufferSurface::resize(int widthPx, int heightPx, double twipsPerDevicePixel)
{
    frame_ = {float(widthPx * twipsPerDevicePixel), float(heightPx * twipsPerDevicePixel), twipsPerDevicePixel};
    clip_ = {0, 0, widthPx, heightPx};
    const int width = std::max(bufferWidth_, std::min(widthPx, bound_));
    const int height = std::max(bufferHeight_, std::min(heightPx, bound_));
    if (width != bufferWidth_ || height != bufferHeight_) {
        pixels_ = grown(pixels_, bufferWidth_, bufferHeight_, width, height);
        scratch_.assign(pixels_.size(), 0);
        bufferWidth_ = width;
        bufferHeight_ = height;
    }
}

raster::PixelRect BufferSurface::paintable() const
{
    return {clip_.left, clip_.top, std::min(clip_.right, bufferWidth_), std::min(clip_.bottom, bufferHeight_)};
}

raster::Target BufferSurface::targetOn(std::vector<std::uint32_t>& buffer)
{
    return {buffer.data(), bufferWidth_, bufferHeight_, bufferWidth_, clip_};
}

// Paints the shape for real, then once more in the scratch buffer to learn
// which pixels it covers (whatever colours were there before), and wipes
// the scratch pixels again within what that second call reported.
template <class Paint>
void BufferSurface::record(Call call, Paint paint, std::uint32_t colour)
{
    call.reported = paint(targetOn(pixels_), colour);
    const raster::PixelRect again = paint(targetOn(scratch_), Covered);
    if (!(again == call.reported))
        std::abort(); // the same call reported two different rectangles
    Coverage& covered = call.covered;
    covered.rect = again;
    if (!again.isEmpty())
        covered.flags.assign(std::size_t(again.right - again.left) * std::size_t(again.bottom - again.top), 0);
    std::size_t flag = 0;
    for (int row = again.top; row < again.bottom; ++row)
        for (int column = again.left; column < again.right; ++column, ++flag) {
            std::uint32_t& p = scratch_[std::size_t(row) * std::size_t(bufferWidth_) + std::size_t(column)];
            if (p == Covered) {
                covered.flags[flag] = 1;
                ++covered.count;
            }
            p = 0;
        }
    calls_.push_back(std::move(call));
}

// The Qt surface paints circles and boxes in FillColor, segments in their
// own colour; so does this one.
void BufferSurface::Circle(float x, float y, float radius, Color)
{
    const Call call{Kind::Disc, x, y, radius, 0, frame_.x(x), frame_.y(y), frame_.length(radius), 0, {}, {}};
    record(call, [&](const raster::Target& t, std::uint32_t c) { return raster::fillDisc(t, call.u1, call.v1, call.u2, c); },
           fill_);
}

void BufferSurface::Line(float x1, float y1, float x2, float y2, Color color)
{
    const Call call{Kind::Segment, x1, y1, x2, y2, frame_.x(x1), frame_.y(y1), frame_.x(x2), frame_.y(y2), {}, {}};
    record(call,
           [&](const raster::Target& t, std::uint32_t c) {
               return raster::drawSegment(t, call.u1, call.v1, call.u2, call.v2, c);
           },
           color);
}

void BufferSurface::LineBox(float x1, float y1, float x2, float y2, Color)
{
    const Call call{Kind::Box, x1, y1, x2, y2, frame_.x(x1), frame_.y(y1), frame_.x(x2), frame_.y(y2), {}, {}};
    record(call,
           [&](const raster::Target& t, std::uint32_t c) {
               return raster::fillBox(t, call.u1, call.v1, call.u2, call.v2, c);
           },
           fill_);
}
