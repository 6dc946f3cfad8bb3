#pragma once

#include "services/drawing/DrawingSurface.h"
#include "services/drawing/Raster.h"
#include "services/drawing/TwipFrame.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// The picture the surface keeps, in device pixels of 0xffRRGGBB (the layout
// of Qt's RGB32 images), and the pens' shapes painted into it by the exact
// rasteriser at their twip positions.
//
// It only ever grows: a smaller client area hides pixels and a larger one
// brings them back; area never covered before starts black. It grows at
// most to its bound, on each side the larger of the virtual desktop in
// device pixels and CeilingPerSide (boundFor). A client area larger still
// keeps and draws only the top-left part inside the bound; shapes are still
// placed and mirrored about the whole client area's centre. A buffer that
// cannot be had never costs the picture: the old one stays and drawing goes
// on inside it until a later growth succeeds.
//
// Sizes and byte counts are worked out in 64 bits and checked against the
// address space, so a huge client area cannot wrap them on a 32-bit machine.
class Picture {
public:
    // Device pixels a side the picture may always reach, whatever the
    // desktop: 4096 x 4096 is 64 MiB.
    static constexpr int CeilingPerSide = 4096;
    static constexpr std::uint32_t Black = 0xff000000;

    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };

    // The bound for a desktop of the given extent in device pixels (empty
    // when unknown).
    static Size boundFor(Size desktop);

    // A colour as the pens pass it, as the picture holds it.
    static constexpr std::uint32_t pixelOf(Color c)
    {
        return Black | (c & 0xff) << 16 | (c & 0xff00) | (c >> 16 & 0xff);
    }

    // Asked with the byte count before the picture grows; false refuses the
    // growth as a failed allocation would. Tests put a stingier one here.
    std::function<bool(std::uint64_t bytes)> mayAllocate;

    Picture();
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    void setBound(Size bound) { bound_ = bound; }
    Size bound() const { return bound_; }

    // The client area: its twip frame (ScaleWidth and ScaleHeight, twips per
    // device pixel) and its size in device pixels. Grows the picture to
    // cover it, within the bound.
    void setClient(const TwipFrame& frame, Size devicePixels);
    const TwipFrame& frame() const { return frame_; }

    // The three shapes of DrawingSurface, in twips of the client area; each
    // returns the device pixels it wrote.
    void setFill(Color c) { fill_ = pixelOf(c); }
    raster::PixelRect disc(float x, float y, float radius)
    {
        return raster::fillDisc(target_, frame_.x(x), frame_.y(y), frame_.length(radius), fill_);
    }
    raster::PixelRect box(float x1, float y1, float x2, float y2)
    {
        return raster::fillBox(target_, frame_.x(x1), frame_.y(y1), frame_.x(x2), frame_.y(y2), fill_);
    }
    raster::PixelRect segment(float x1, float y1, float x2, float y2, Color colour)
    {
        return raster::drawSegment(target_, frame_.x(x1), frame_.y(y1), frame_.x(x2), frame_.y(y2),
                                   pixelOf(colour));
    }

    // The pixels kept: rows of width() pixels, the first row first.
    int width() const { return target_.width; }
    int height() const { return target_.height; }
    std::uint64_t bytes() const { return std::uint64_t(width()) * std::uint64_t(height()) * sizeof(std::uint32_t); }
    std::uint32_t* pixels() { return pixels_.get(); }
    const std::uint32_t* pixels() const { return pixels_.get(); }
    // Where the shapes paint: the kept pixels and the client area as clip.
    const raster::Target& target() const { return target_; }

private:
    void growToCover(Size devicePixels);

    Size bound_;
    TwipFrame frame_;
    std::unique_ptr<std::uint32_t[]> pixels_;
    raster::Target target_;
    std::uint32_t fill_ = Black;
};
