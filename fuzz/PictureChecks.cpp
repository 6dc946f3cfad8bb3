#include "PictureChecks.h"

#include "RasterModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace checks {

namespace {

[[noreturn]] void fail(const char* rule, int column = -1, int row = -1)
{
    std::fprintf(stderr, "broken: %s (pixel %d, %d)\n", rule, column, row);
    std::abort();
}

bool inside(const raster::PixelRect& r, int column, int row)
{
    return column >= r.left && column < r.right && row >= r.top && row < r.bottom;
}

// A rasteriser coordinate as whole model grid units (1/8 pixel) of buffer
// position, when it is one exactly and small enough for the model.
std::optional<long long> onGrid(double fromCentre, double clipCentre)
{
    const double units = (fromCentre + clipCentre) * double(model::Grid);
    if (!std::isfinite(units) || std::fabs(units) > 0x1p30 || units != std::floor(units))
        return std::nullopt;
    return static_cast<long long>(units);
}

// The largest extent, in pixels, that the model is asked to enumerate: it
// puts every pixel in a std::set, and the fuzzer should stay quick.
constexpr long long ModelReach = 32 * model::Grid;

} // namespace

Snapshot snapshot(const BufferSurface& surface)
{
    return {surface.bufferWidth(), surface.bufferHeight(), surface.pixels()};
}

void onlyReportedPixelsChanged(const Snapshot& before, const BufferSurface& surface,
                               const std::vector<BufferSurface::Call>& calls)
{
    const int width = surface.bufferWidth();
    const std::vector<std::uint32_t>& now = surface.pixels();
    const auto reported = [&](int column, int row) {
        return std::any_of(calls.begin(), calls.end(),
                           [&](const BufferSurface::Call& c) { return inside(c.reported, column, row); });
    };
    for (int row = 0; row < surface.bufferHeight(); ++row) {
        const std::uint32_t* line = now.data() + std::size_t(row) * std::size_t(width);
        const int keptColumns = row < before.height ? before.width : 0;
        const std::uint32_t* old = before.pixels.data() + std::size_t(row) * std::size_t(before.width);
        if (keptColumns > 0 && std::equal(line, line + keptColumns, old)
            && std::all_of(line + keptColumns, line + width, [](std::uint32_t p) { return p == 0; }))
            continue;
        for (int column = 0; column < width; ++column) {
            const std::uint32_t was = column < keptColumns ? old[column] : 0;
            if (line[column] != was && !reported(column, row))
                fail("a pixel outside every reported rectangle changed", column, row);
        }
    }
}

void coveredInsideTightReport(const BufferSurface::Call& call, const raster::PixelRect& clip)
{
    raster::PixelRect bounds;
    bool any = false;
    for (const auto& [column, row] : call.covered) {
        if (!inside(clip, column, row))
            fail("a covered pixel lies outside the clip rectangle", column, row);
        bounds = any ? raster::PixelRect{std::min(bounds.left, column), std::min(bounds.top, row),
                                         std::max(bounds.right, column + 1), std::max(bounds.bottom, row + 1)}
                     : raster::PixelRect{column, row, column + 1, row + 1};
        any = true;
    }
    if (any ? !(bounds == call.reported) : !call.reported.isEmpty())
        fail("the reported rectangle is not the smallest around the covered pixels");
}

bool matchesModel(const BufferSurface::Call& call, const raster::PixelRect& clip)
{
    const double cx = (clip.left + clip.right) / 2.0;
    const double cy = (clip.top + clip.bottom) / 2.0;
    const auto x1 = onGrid(call.u1, cx), y1 = onGrid(call.v1, cy);
    if (!x1 || !y1)
        return false;
    model::Pixels expected;
    if (call.kind == BufferSurface::Kind::Disc) {
        const double r = std::fabs(call.u2) * double(model::Grid);
        if (r > double(ModelReach) || r != std::floor(r))
            return false;
        expected = model::disc(*x1, *y1, static_cast<long long>(r));
    } else {
        const auto x2 = onGrid(call.u2, cx), y2 = onGrid(call.v2, cy);
        if (!x2 || !y2 || std::llabs(*x2 - *x1) > ModelReach || std::llabs(*y2 - *y1) > ModelReach)
            return false;
        expected = call.kind == BufferSurface::Kind::Box ? model::box(*x1, *y1, *x2, *y2)
                                                         : model::segment(*x1, *y1, *x2, *y2);
    }
    std::vector<BufferSurface::Pixel> clipped;
    for (const auto& p : expected)
        if (inside(clip, p.first, p.second))
            clipped.push_back(p);
    // model::Pixels is ordered by (column, row), as `covered` is.
    if (clipped != call.covered) {
        const auto miss = std::mismatch(clipped.begin(), clipped.end(), call.covered.begin(), call.covered.end());
        const BufferSurface::Pixel at = miss.first != clipped.end() ? *miss.first
                                        : miss.second != call.covered.end() ? *miss.second
                                                                             : BufferSurface::Pixel{-1, -1};
        fail("the covered pixels differ from the coverage model", at.first, at.second);
    }
    return true;
}

namespace {

using Call = BufferSurface::Call;

struct Mirror {
    double width;  // 0: not across x
    double height; // 0: not across y
    double x(float v) const { return width != 0 ? width - double(v) : double(v); }
    double y(float v) const { return height != 0 ? height - double(v) : double(v); }
};

bool sameSet(double a1, double a2, float b1, float b2)
{
    return (a1 == double(b1) && a2 == double(b2)) || (a1 == double(b2) && a2 == double(b1));
}

// Whether b's arguments are m's image of a's, exactly in double.
bool mirrorImage(const Call& a, const Call& b, const Mirror& m)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case BufferSurface::Kind::Disc:
        return m.x(a.x1) == double(b.x1) && m.y(a.y1) == double(b.y1) && a.x2 == b.x2;
    case BufferSurface::Kind::Box:
        return sameSet(m.x(a.x1), m.x(a.x2), b.x1, b.x2) && sameSet(m.y(a.y1), m.y(a.y2), b.y1, b.y2);
    case BufferSurface::Kind::Segment: {
        const bool asGiven = m.x(a.x1) == double(b.x1) && m.y(a.y1) == double(b.y1) && m.x(a.x2) == double(b.x2)
            && m.y(a.y2) == double(b.y2);
        const bool swapped = m.x(a.x1) == double(b.x2) && m.y(a.y1) == double(b.y2) && m.x(a.x2) == double(b.x1)
            && m.y(a.y2) == double(b.y1);
        return asGiven || swapped;
    }
    }
    return false;
}

void expectMirroredPixels(const Call& a, const Call& b, const Mirror& m, const raster::PixelRect& clip)
{
    std::vector<BufferSurface::Pixel> image;
    image.reserve(a.covered.size());
    for (const auto& [column, row] : a.covered)
        image.push_back({m.width != 0 ? clip.left + clip.right - 1 - column : column,
                         m.height != 0 ? clip.top + clip.bottom - 1 - row : row});
    std::sort(image.begin(), image.end());
    if (image != b.covered) {
        const auto miss = std::mismatch(image.begin(), image.end(), b.covered.begin(), b.covered.end());
        const BufferSurface::Pixel at = miss.second != b.covered.end() ? *miss.second
                                        : miss.first != image.end()     ? *miss.first
                                                                        : BufferSurface::Pixel{-1, -1};
        fail("a mirror image by its arguments covered pixels that are not the mirror image", at.first, at.second);
    }
}

} // namespace

int mirrorPairsExact(const std::vector<Call>& calls, const BufferSurface& surface)
{
    const double w = surface.ScaleWidth();
    const double h = surface.ScaleHeight();
    if (w == 0 || h == 0)
        return 0; // nothing is covered on an empty client area
    const Mirror mirrors[] = {{w, 0}, {0, h}, {w, h}};
    int compared = 0;
    for (std::size_t i = 0; i < calls.size(); ++i)
        for (std::size_t j = i + 1; j < calls.size(); ++j)
            for (const Mirror& m : mirrors)
                if (mirrorImage(calls[i], calls[j], m)) {
                    expectMirroredPixels(calls[i], calls[j], m, surface.clip());
                    ++compared;
                }
    return compared;
}

} // namespace checks
