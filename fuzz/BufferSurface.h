#pragma once

#include "services/drawing/DrawingSurface.h"
#include "services/drawing/Raster.h"
#include "services/drawing/TwipFrame.h"

#include <cstdint>
#include <cstddef>
#include <utility>
#include <vector>

// A drawing surface without a window: the real rasteriser paints into a
// grow-only, bounded buffer the way the Qt surface paints into its image:
// the clip is the whole client area, which may reach past the buffer, and
// positions are measured from its centre. Every
// call is kept with its arguments, the rectangle it reported and, drawn a
// second time on a blank scratch buffer, exactly the pixels it covered.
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

    // `bound`: the most pixels a side the buffer may keep.
    explicit BufferSurface(int bound) : bound_(bound) {}

    // The client area in device pixels and the scale; the buffer grows to
    // cover it, up to the bound, and never shrinks, so pixels a shrink hides
    // are kept.
    void resize(int widthPx, int heightPx, double twipsPerDevicePixel);

    void Circle(float x, float y, float radius, Color color) override;
    void Line(float x1, float y1, float x2, float y2, Color color) override;
    void LineBox(float x1, float y1, float x2, float y2, Color color) override;
    void FillColor(Color color) override { fill_ = color; }
    float ScaleWidth() const override { return frame_.width; }
    float ScaleHeight() const override { return frame_.height; }

    const raster::PixelRect& clip() const { return clip_; }
    // The pixels a shape may paint: the clip inside the buffer.
    raster::PixelRect paintable() const;
    const TwipFrame& frame() const { return frame_; }
    int bufferWidth() const { return bufferWidth_; }
    int bufferHeight() const { return bufferHeight_; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

    // The calls since the last takeCalls().
    std::vector<Call> takeCalls() { return std::exchange(calls_, {}); }

private:
    template <class Paint>
    void record(Call call, Paint paint, std::uint32_t colour);
    raster::Target targetOn(std::vector<std::uint32_t>& buffer);

    int bound_;
    TwipFrame frame_;
    raster::PixelRect clip_;
    int bufferWidth_ = 0;
    int bufferHeight_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint32_t> scratch_; // all zero between calls
    Color fill_ = 0;
    std::vector<Call> calls_;
};
