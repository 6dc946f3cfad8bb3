#pragma once

#include "BufferSurface.h"

#include <cstdint>
#include <vector>

// The oracles the stroke fuzzer applies after every event. Each one stops
// the process (abort) with a message on stderr when its rule is broken.
namespace checks {

// A copy of the picture as it was at the last check, to tell what changed
// since: the checks read the whole buffer, so on a large buffer the fuzzer
// runs them every few events, against every rectangle reported since.
class Shadow {
public:
    // No pixel outside the rectangles reported since the last check has
    // changed, and what lies outside the buffer's old size is still
    // background: a resize keeps the picture and paints nothing. Then the
    // copy is brought up to date.
    void expectOnlyReportedChanged(const BufferSurface& surface, const std::vector<raster::PixelRect>& reported);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// Each call covered only pixels of the clip rectangle inside the buffer,
// and reported the smallest rectangle around them (an empty one when it
// covered none).
void coveredInsideTightReport(const BufferSurface::Call& call, const BufferSurface& surface);

// The call covered exactly what the brute-force model of the coverage rule
// covers, clipped to the clip rectangle and the buffer. Checked when the
// rasteriser's coordinates lie on the model's grid of 1/8 pixel and the
// shape is small enough to enumerate; returns whether it was checked.
bool matchesModel(const BufferSurface::Call& call, const BufferSurface& surface);

// Every two calls whose twip arguments are exact mirror images about the
// client area's centre lines (across x, across y or through the centre)
// covered exactly mirrored pixels, wherever a pixel and its mirror image
// both lie in the buffer. Returns how many pairs were compared.
int mirrorPairsExact(const std::vector<BufferSurface::Call>& calls, const BufferSurface& surface);

} // namespace checks
