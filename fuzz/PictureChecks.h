#pragma once

#include "BufferSurface.h"

#include <cstdint>
#include <vector>

// The oracles the stroke fuzzer applies after every event. Each one stops
// the process (abort) with a message on stderr when its rule is broken.
namespace checks {

// The picture as it was before an event, to tell what the event changed.
struct Snapshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

Snapshot snapshot(const BufferSurface& surface);

// No pixel outside the rectangles the event's calls reported has changed,
// and what lies outside the buffer's old size is still background: a resize
// keeps the picture and paints nothing.
void onlyReportedPixelsChanged(const Snapshot& before, const BufferSurface& surface,
                               const std::vector<BufferSurface::Call>& calls);

// Each call covered only pixels of the clip rectangle, and reported the
// smallest rectangle around them (an empty one when it covered none).
void coveredInsideTightReport(const BufferSurface::Call& call, const raster::PixelRect& clip);

// The call covered exactly what the brute-force model of the coverage rule
// covers, clipped. Checked when the rasteriser's coordinates lie on the
// model's grid of 1/8 pixel and the shape is small enough to enumerate;
// returns whether it was checked.
bool matchesModel(const BufferSurface::Call& call, const raster::PixelRect& clip);

// Every two calls whose twip arguments are exact mirror images about the
// client area's centre lines (across x, across y or through the centre)
// covered exactly mirrored pixels. Returns how many pairs were compared.
int mirrorPairsExact(const std::vector<BufferSurface::Call>& calls, const BufferSurface& surface);

} // namespace checks
