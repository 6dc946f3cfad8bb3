/*
 * Keeps the drawn picture in a pixel buffer that only grows, up to a bound on each side, and
 * points the raster target at it. setClient records the twip frame and the device size, grows the
 * buffer to cover that size, and sets the clip to the client area.
 */
#include "services/drawing/Picture.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// The most bytes one buffer may take here: what the address space and
// pointer differences can span.
constexpr std::uint64_t AddressableBytes =
    std::min<std::uint64_t>(std::numeric_limits<std::size_t>::max(), std::numeric_limits<std::ptrdiff_t>::max());

} // namespace

Picture::Picture() = default;
Picture::~Picture() = default;

// Each side is the desktop's size or CeilingPerSide, whichever is larger.
Picture::Size Picture::boundFor(Size desktop)
{
    return {std::max(desktop.width, CeilingPerSide), std::max(desktop.height, CeilingPerSide)};
}

void Picture::setClient(const TwipFrame& frame, Size devicePixels)
{
    frame_ = frame;
    growToCover(devicePixels);
    target_.clip = {0, 0, devicePixels.width, devicePixels.height};
}

void Picture::growToCover(Size devicePixels)
{
    // A side never shrinks; it grows only up to the bound.
    const int width = std::max(target_.width, std::min(devicePixels.width, bound_.width));
    const int height = std::max(target_.height, std::min(devicePixels.height, bound_.height));
    if (width == target_.width && height == target_.height)
        return;
    // If any check below fails, the old buffer and size stay as they were.
    const std::uint64_t count = std::uint64_t(width) * std::uint64_t(height);
    if (count > AddressableBytes / sizeof(std::uint32_t))
        return;
    if (mayAllocate && !mayAllocate(count * sizeof(std::uint32_t)))
        return;
    std::unique_ptr<std::uint32_t[]> grown(new (std::nothrow) std::uint32_t[std::size_t(count)]);
    if (!grown)
        return;
    std::fill_n(grown.get(), std::size_t(count), Black);
    // Old rows keep their place at the new stride. Growing 800x600 to 1024x600 copies the 800
    // pixels of each row to offset row times 1024, and the rest stays black.
    for (int row = 0; row < target_.height; ++row)
        std::memcpy(grown.get() + std::size_t(row) * std::size_t(width),
                    pixels_.get() + std::size_t(row) * std::size_t(target_.width),
                    std::size_t(target_.width) * sizeof(std::uint32_t));
    pixels_ = std::move(grown);
    target_.pixels = pixels_.get();
    target_.width = width;
    target_.height = height;
    target_.stride = width;
}
