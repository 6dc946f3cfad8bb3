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

void Shadow::expectOnlyReportedChanged(const BufferSurface& surface, const std::vector<raster::PixelRect>& reported)
{
    const int width = surface.bufferWidth();
    const int height = surface.bufferHeight();
    const std::uint32_t* now = surface.pixels();
    const auto wasReported = [&](int column, int row) {
        return std::any_of(reported.begin(), reported.end(),
                           [&](const raster::PixelRect& r) { return inside(r, column, row); });
    };
    // The buffer only grows; after it did, the copy is rebuilt at the new size.
    const bool grew = width != width_ || height != height_;
    std::vector<std::uint32_t> grown;
    if (grew)
        grown.assign(std::size_t(width) * std::size_t(height), Picture::Black);
    for (int row = 0; row < height; ++row) {
        const std::uint32_t* line = now + std::size_t(row) * std::size_t(width);
        const int kept = row < height_ ? width_ : 0;
        const std::uint32_t* was = pixels_.data() + std::size_t(row) * std::size_t(width_);
        const bool unchanged = std::equal(line, line + kept, was)
            && std::all_of(line + kept, line + width, [](std::uint32_t p) { return p == Picture::Black; });
        if (!unchanged)
            for (int column = 0; column < width; ++column) {
                const std::uint32_t before = column < kept ? was[column] : Picture::Black;
                if (line[column] != before && !wasReported(column, row))
                    fail("a pixel outside every reported rectangle changed", column, row);
            }
        if (grew)
            std::copy(line, line + width, grown.begin() + std::ptrdiff_t(row) * width);
        else if (!unchanged)
            std::copy(line, line + width, pixels_.begin() + std::ptrdiff_t(row) * width);
    }
    if (grew) {
        pixels_ = std::move(grown);
        width_ = width;
        height_ = height;
    }
}

void coveredInsideTightReport(const BufferSurface::Call& call, const BufferSurface& surface)
{
    const raster::PixelRect clip = surface.paintable();
    const BufferSurface::Coverage& c = call.covered;
    const raster::PixelRect& r = c.rect;
    if (r.isEmpty()) {
        if (c.count != 0)
            fail("pixels covered outside the reported rectangle");
        return;
    }
    if (r.left < clip.left || r.top < clip.top || r.right > clip.right || r.bottom > clip.bottom)
        fail("the reported rectangle reaches outside the clip rectangle or the buffer", r.left, r.top);
    const auto anyInRow = [&](int row) {
        for (int column = r.left; column < r.right; ++column)
            if (c.at(column, row))
                return true;
        return false;
    };
    const auto anyInColumn = [&](int column) {
        for (int row = r.top; row < r.bottom; ++row)
            if (c.at(column, row))
                return true;
        return false;
    };
    if (!anyInRow(r.top) || !anyInRow(r.bottom - 1) || !anyInColumn(r.left) || !anyInColumn(r.right - 1))
        fail("the reported rectangle is not the smallest around the covered pixels", r.left, r.top);
}

bool matchesModel(const BufferSurface::Call& call, const BufferSurface& surface)
{
    // Positions are measured from the whole clip's centre; what is painted
    // is the part inside the buffer.
    const raster::PixelRect& clip = surface.clip();
    const raster::PixelRect paintable = surface.paintable();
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
    std::size_t clipped = 0;
    for (const auto& [column, row] : expected)
        if (inside(paintable, column, row)) {
            if (!call.covered.at(column, row))
                fail("a pixel of the coverage model is not covered", column, row);
            ++clipped;
        }
    if (clipped != call.covered.count)
        fail("pixels outside the coverage model are covered", call.covered.rect.left, call.covered.rect.top);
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

// Whether b's arguments are what m's formula gives for a's, in double.
// One way alone is not enough: the subtraction rounds, so a point 1e-13
// twips off the edge and the edge itself can each be the other's image one
// way and not the other, and are not mirror images.
bool mirrorImageOneWay(const Call& a, const Call& b, const Mirror& m)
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

// Whether b's arguments are m's image of a's, exactly in double: each
// way round, as a mirror's images are.
bool mirrorImage(const Call& a, const Call& b, const Mirror& m)
{
    return mirrorImageOneWay(a, b, m) && mirrorImageOneWay(b, a, m);
}

// Each covered pixel of one call whose mirror image lies in the buffer has
// that image covered by the other call, both ways round.
void expectMirroredPixels(const Call& a, const Call& b, const Mirror& m, const BufferSurface& surface)
{
    const raster::PixelRect& clip = surface.clip();
    const raster::PixelRect paintable = surface.paintable();
    const auto mirrorColumn = [&](int column) { return m.width != 0 ? clip.left + clip.right - 1 - column : column; };
    const auto mirrorRow = [&](int row) { return m.height != 0 ? clip.top + clip.bottom - 1 - row : row; };
    const auto imagesCovered = [&](const Call& from, const Call& to) {
        const raster::PixelRect& r = from.covered.rect;
        for (int row = r.top; row < r.bottom; ++row)
            for (int column = r.left; column < r.right; ++column) {
                const int mc = mirrorColumn(column), mr = mirrorRow(row);
                if (from.covered.at(column, row) && inside(paintable, mc, mr) && !to.covered.at(mc, mr))
                    fail("a mirror image by its arguments misses the mirror of a covered pixel", mc, mr);
            }
    };
    imagesCovered(a, b);
    imagesCovered(b, a);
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
                    expectMirroredPixels(calls[i], calls[j], m, surface);
                    ++compared;
                }
    return compared;
}

} // namespace checks
