#pragma once

#include "services/drawing/DrawingSurface.h"
#include "services/drawing/Picture.h"
#include "services/drawing/Raster.h"
#include "services/drawing/TwipFrame.h"

#include <cstdint>
#include <cstddef>
#include <utility>
#include <vector>

// A drawing surface without a window around the picture the Qt surface
// keeps (Picture): the shapes are painted there, grown and clipped as the
// program does it. Every call is kept with its arguments, the rectangle it
// reported and, drawn a second time on a blank scratch buffer of the same
// size and clip, exactly the pixels it covered.
class BufferSurface final : public DrawingSurface {
public:
    enum class Kind { Disc, Box, Segment };

    // The pixels one call covered: a flag per pixel of the rectangle it
    // reported, row by row.
    struct Coverage {
        raster::PixelRect rect;
        std::vector<std::uint8_t> flags;
        std::size_t count = 0;

        bool at(int column, int row) const
        {
            return column >= rect.left && column < rect.right && row >= rect.top && row < rect.bottom
                && flags[std::size_t(row - rect.top) * std::size_t(rect.right - rect.left)
                         + std::size_t(column - rect.left)];
        }
    };

    struct Call {
        Kind kind;
        float x1, y1, x2, y2; // twips as the pen passed them; a disc's radius is x2
        double u1, v1, u2, v2; // the rasteriser's coordinates, from the clip's centre
        raster::PixelRect reported;
        Coverage covered;
    };

    // `bound`: the most pixels a side the picture may keep.
    explicit BufferSurface(int bound) { picture_.setBound({bound, bound}); }

    // The client area in device pixels and the scale; the buffer grows to
    // cover it, up to the bound, and never shrinks, so pixels a shrink hides
    // are kept.
    void resize(int widthPx, int heightPx, double twipsPerDevicePixel);

    void Circle(float x, float y, float radius, Color color) override;
    void Line(float x1, float y1, float x2, float y2, Color color) override;
    void LineBox(float x1, float y1, float x2, float y2, Color color) override;
    void FillColor(Color color) override { picture_.setFill(color); }
    float ScaleWidth() const override { return picture_.frame().width; }
    float ScaleHeight() const override { return picture_.frame().height; }

    const raster::PixelRect& clip() const { return picture_.target().clip; }
    // The pixels a shape may paint: the clip inside the buffer.
    raster::PixelRect paintable() const;
    const TwipFrame& frame() const { return picture_.frame(); }
    int bufferWidth() const { return picture_.width(); }
    int bufferHeight() const { return picture_.height(); }
    const std::uint32_t* pixels() const { return picture_.pixels(); }

    // The calls since the last takeCalls().
    std::vector<Call> takeCalls() { return std::exchange(calls_, {}); }

private:
    // `paintPicture` paints the call into the picture, `paintScratch` the
    // same shape into a target; both report what they wrote.
    template <class PaintPicture, class PaintScratch>
    void record(Call call, PaintPicture paintPicture, PaintScratch paintScratch);

    Picture picture_;
    std::vector<std::uint32_t> scratch_; // all zero between calls
    std::vector<Call> calls_;
};
