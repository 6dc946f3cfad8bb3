#include "services/drawing/Raster.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace raster {
namespace {

// The first index in [lo, hi] where `holds` is true, for a predicate that is
// false up to some index and true from there on; hi + 1 when it never holds.
// Every edge is decided by the exact per-pixel test, never by a formula; the
// search gallops from `guess`, so a guess that is off by one costs two or
// three tests and a wild one (huge coordinates) costs a logarithm.
template <class Pred>
int firstTrue(int lo, int hi, int guess, Pred holds)
{
    if (lo > hi)
        return hi + 1;
    guess = std::clamp(guess, lo, hi);
    long long below; // holds() is false here, or it is lo - 1
    long long above; // holds() is true here, or it is hi + 1
    long long step = 1;
    if (holds(guess)) {
        above = guess;
        for (;;) {
            const long long probe = above - step;
            if (probe < lo) {
                below = lo - 1LL;
                break;
            }
            if (!holds(static_cast<int>(probe))) {
                below = probe;
                break;
            }
            above = probe;
            step *= 2;
        }
    } else {
        below = guess;
        for (;;) {
            const long long probe = below + step;
            if (probe > hi) {
                above = hi + 1LL;
                break;
            }
            if (holds(static_cast<int>(probe))) {
                above = probe;
                break;
            }
            below = probe;
            step *= 2;
        }
    }
    while (above - below > 1) {
        const long long mid = below + (above - below) / 2;
        if (holds(static_cast<int>(mid)))
            above = mid;
        else
            below = mid;
    }
    return static_cast<int>(above);
}

// The last index in [lo, hi] where `holds` is true, for a predicate that is
// true up to some index and false from there on; lo - 1 when it never holds.
template <class Pred>
int lastTrue(int lo, int hi, int guess, Pred holds)
{
    if (lo > hi)
        return lo - 1;
    return firstTrue(lo, hi, guess, [&](int k) { return !holds(k); }) - 1;
}

// As firstTrue, for a guess that is usually right or off by a step or two
// (a disc's edge on the row next to one already found): it walks one index
// at a time, and only after a few steps hands over to firstTrue's gallop, so
// a wild guess still costs a logarithm.
template <class Pred>
int firstTrueNear(int lo, int hi, int guess, Pred holds)
{
    constexpr int WalkSteps = 4;
    if (lo > hi)
        return hi + 1;
    int k = std::clamp(guess, lo, hi);
    if (holds(k)) {
        for (int step = 0; step < WalkSteps; ++step) {
            if (k == lo || !holds(k - 1))
                return k;
            --k;
        }
    } else {
        for (int step = 0; step < WalkSteps; ++step) {
            if (k == hi)
                return hi + 1;
            ++k;
            if (holds(k))
                return k;
        }
    }
    return firstTrue(lo, hi, k, holds);
}

template <class Pred>
int lastTrueNear(int lo, int hi, int guess, Pred holds)
{
    if (lo > hi)
        return lo - 1;
    return firstTrueNear(lo, hi, guess + 1, [&](int k) { return !holds(k); }) - 1;
}

// The index or two adjacent indices (both when they tie) whose pixel centres
// lie nearest a position, and that distance.
struct Nearest {
    int first;
    int last;
    double distance;
};

// Inclusive run of indices; empty when first > last.
struct Run {
    int first;
    int last;
};

// One axis of the clip rectangle: the indices that may be painted and the
// client area's centre line, in buffer indices.
struct Axis {
    int lo;        // first index inside the clip
    int hi;        // one past the last
    double origin; // half of (clip start + clip end): a multiple of 0.5

    // Exact for every index the buffer can have.
    double centre(int k) const { return k + 0.5 - origin; }
    double low() const { return lo - origin; }
    double high() const { return hi - origin; }

    // The index of the pixel holding p, limited to [first, last] while still
    // in double, so a far, infinite or NaN p never reaches the conversion.
    int indexNear(double p, int first, int last) const
    {
        const double at = p + origin;
        if (!(at >= first))
            return first;
        if (!(at < last + 1.0))
            return last;
        // A floor by hand: std::floor is a library call on baseline x86-64,
        // and this runs a few times per row.
        const int k = static_cast<int>(at);
        return k > at ? k - 1 : k;
    }

    // The distance compared is |centre - p|; negating both p and the centres
    // negates the difference exactly, so a mirrored p finds mirrored indices.
    Nearest nearestWithin(double p, int first, int last) const
    {
        const int k = indexNear(p, first, last);
        Nearest best{k, k, std::fabs(centre(k) - p)};
        for (int n : {k - 1, k + 1}) {
            if (n < first || n > last)
                continue;
            const double d = std::fabs(centre(n) - p);
            if (d < best.distance)
                best = {n, n, d};
            else if (d == best.distance)
                best = {std::min(best.first, n), std::max(best.last, n), d};
        }
        return best;
    }
    // Nearest among the painted indices.
    Nearest nearestInside(double p) const { return nearestWithin(p, lo, hi - 1); }
    // Nearest among all pixels of the plane; p must lie within a pixel or so
    // of the clip, which callers ensure, so a margin of two suffices.
    Nearest nearestAnywhere(double p) const { return nearestWithin(p, lo - 2, hi + 1); }

    // The painted indices whose centres lie in [from, to].
    Run centresWithin(double from, double to) const
    {
        const int first = firstTrue(lo, hi - 1, indexNear(from + 0.5, lo, hi - 1),
                                    [&](int k) { return centre(k) >= from; });
        const int last = lastTrue(lo, hi - 1, indexNear(to - 0.5, lo, hi - 1),
                                  [&](int k) { return centre(k) <= to; });
        return {first, last};
    }

    // Whether any pixel centre of the plane lies in [from, to], for a range
    // shorter than one pixel near the clip.
    bool hasCentreWithin(double from, double to) const
    {
        const int k = indexNear(from, lo - 3, hi + 2);
        for (int n = k - 1; n <= k + 1; ++n)
            if (from <= centre(n) && centre(n) <= to)
                return true;
        return false;
    }
};

struct Frame {
    Axis x;
    Axis y;

    explicit Frame(const Target& t)
        : x{std::max(t.clip.left, 0), std::min(t.clip.right, t.width),
            (double(t.clip.left) + t.clip.right) / 2}
        , y{std::max(t.clip.top, 0), std::min(t.clip.bottom, t.height),
            (double(t.clip.top) + t.clip.bottom) / 2}
    {
    }

    bool isEmpty() const { return x.lo >= x.hi || y.lo >= y.hi; }

    // Whether the closed box meets the closed clip rectangle; false for NaN.
    bool meets(double x0, double y0, double x1, double y1) const
    {
        return x1 >= x.low() && x0 <= x.high() && y1 >= y.low() && y0 <= y.high();
    }
};

bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

class Painter {
public:
    Painter(const Target& target, const Frame& frame, std::uint32_t colour)
        : target_(target), frame_(frame), colour_(colour)
    {
    }

    // Columns [first, last] of rows [top, bottom], cut to the clip.
    void block(int first, int last, int top, int bottom)
    {
        first = std::max(first, frame_.x.lo);
        last = std::min(last, frame_.x.hi - 1);
        top = std::max(top, frame_.y.lo);
        bottom = std::min(bottom, frame_.y.hi - 1);
        if (first > last || top > bottom)
            return;
        for (int row = top; row <= bottom; ++row)
            std::fill_n(target_.pixels + row * target_.stride + first, last - first + 1, colour_);
        if (touched_.isEmpty()) {
            touched_ = {first, top, last + 1, bottom + 1};
        } else {
            touched_.left = std::min(touched_.left, first);
            touched_.top = std::min(touched_.top, top);
            touched_.right = std::max(touched_.right, last + 1);
            touched_.bottom = std::max(touched_.bottom, bottom + 1);
        }
    }

    // Columns [first, last] of row `row`, all three inside the clip already.
    void row(int first, int last, int row)
    {
        std::fill_n(target_.pixels + row * target_.stride + first, last - first + 1, colour_);
        if (touched_.isEmpty()) {
            touched_ = {first, row, last + 1, row + 1};
        } else {
            touched_.left = std::min(touched_.left, first);
            touched_.right = std::max(touched_.right, last + 1);
            touched_.bottom = row + 1; // rows come top to bottom
        }
    }

    void block(const Nearest& across, const Nearest& down)
    {
        block(across.first, across.last, down.first, down.last);
    }

    PixelRect touched() const { return touched_; }

private:
    const Target& target_;
    const Frame& frame_;
    std::uint32_t colour_;
    PixelRect touched_;
};

// The segment's pixels along `major` (the axis of its longer extent), handed
// to plot(major index, nearest minor indices). The minor position at a centre
// line is interpolated from the midpoint, so swapping the ends gives the same
// double and negating the coordinates gives its exact negative. Returns false
// when no centre line of `major` lies between the ends.
template <class Plot>
bool traceSegment(const Axis& major, const Axis& minor, double a1, double b1, double a2, double b2,
                  Plot plot)
{
    const double from = std::min(a1, a2);
    const double to = std::max(a1, a2);
    if (to - from < 1 && !major.hasCentreWithin(from, to))
        return false;

    const double midA = (a1 + a2) / 2;
    const double midB = (b1 + b2) / 2;
    const double slope = a1 == a2 ? 0.0 : (b2 - b1) / (a2 - a1);
    const auto across = [&](int k) { return midB + (major.centre(k) - midA) * slope; };

    // Clip the run: keep the centre lines where the segment is within a pixel
    // of the clip across, since only there can its nearest pixel be inside.
    // `across` is monotone, so that is one run, found by the same search.
    const Run run = major.centresWithin(from, to);
    const double lowB = minor.low() - 1;
    const double highB = minor.high() + 1;
    const auto aboveLow = [&](int k) { return across(k) >= lowB; };
    const auto belowHigh = [&](int k) { return across(k) <= highB; };
    int first;
    int last;
    if (slope >= 0) {
        first = firstTrue(run.first, run.last, run.first, aboveLow);
        last = lastTrue(first, run.last, run.last, belowHigh);
    } else {
        first = firstTrue(run.first, run.last, run.first, belowHigh);
        last = lastTrue(first, run.last, run.last, aboveLow);
    }
    for (int k = first; k <= last; ++k)
        plot(k, minor.nearestAnywhere(across(k)));
    return true;
}

// The closed box two corners span, given in any order.
struct Corners {
    double left, top, right, bottom;
};

// What a box and a segment check first: a frame that can be painted,
// finite corners, and a box between them that meets the clip rectangle.
std::optional<Corners> reachableBox(const Frame& f, double x1, double y1, double x2, double y2)
{
    if (f.isEmpty() || !allFinite({x1, y1, x2, y2}))
        return std::nullopt;
    const Corners box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    if (!f.meets(box.left, box.top, box.right, box.bottom))
        return std::nullopt;
    return box;
}

} // namespace

PixelRect fillDisc(const Target& target, double x, double y, double radius, std::uint32_t colour)
{
    const Frame f(target);
    if (f.isEmpty() || !allFinite({x, y, radius}))
        return {};
    const double r = std::fabs(radius);
    if (!f.meets(x - r, y - r, x + r, y + r))
        return {};
    Painter paint(target, f, colour);
    const double r2 = r * r;

    // A radius of sqrt(1/2) or more always holds a pixel centre. A smaller
    // disc may hold none; then it covers the pixel(s) nearest its centre.
    if (r < 0.75) {
        const Nearest nx = f.x.nearestAnywhere(x);
        const Nearest ny = f.y.nearestAnywhere(y);
        if (!(nx.distance * nx.distance + ny.distance * ny.distance <= r2)) {
            paint.block(nx, ny);
            return paint.touched();
        }
    }

    // Pixel (i, j) is covered when dx * dx + dy * dy <= r2, dx and dy from its
    // centre to (x, y). Squares ignore the sign, so mirrors agree exactly.
    // The column nearest x meets every row the disc meets inside the clip.
    const Nearest nearestColumn = f.x.nearestInside(x);
    const double dx2Least = nearestColumn.distance * nearestColumn.distance;
    const auto dy2 = [&](int j) {
        const double dy = f.y.centre(j) - y;
        return dy * dy;
    };
    const auto rowMeetsDisc = [&](int j) { return dx2Least + dy2(j) <= r2; };
    const int seedRow = f.y.nearestInside(y).first;
    if (!rowMeetsDisc(seedRow))
        return {};
    const int top = firstTrue(f.y.lo, seedRow, f.y.indexNear(y - r + 0.5, f.y.lo, seedRow), rowMeetsDisc);
    const int bottom =
        lastTrue(seedRow, f.y.hi - 1, f.y.indexNear(y + r - 0.5, seedRow, f.y.hi - 1), rowMeetsDisc);

    // Every row from top to bottom holds the seed column, so a row's covered
    // pixels run from `first` <= seedColumn to `last` >= seedColumn. Each row
    // starts its search at the previous row's edges, which are at most a step
    // or two off for any disc that fits the window; the top row starts from
    // the square root's estimate. Every edge is still decided by the exact
    // per-pixel test.
    const int seedColumn = nearestColumn.first;
    int first;
    int last;
    {
        const double halfWidth = std::sqrt(std::max(0.0, r2 - dy2(top)));
        first = f.x.indexNear(x - halfWidth + 0.5, f.x.lo, seedColumn);
        last = f.x.indexNear(x + halfWidth - 0.5, seedColumn, f.x.hi - 1);
    }
    for (int j = top; j <= bottom; ++j) {
        const double rowDy2 = dy2(j);
        const auto covered = [&](int i) {
            const double dx = f.x.centre(i) - x;
            return dx * dx + rowDy2 <= r2;
        };
        first = firstTrueNear(f.x.lo, seedColumn, first, covered);
        last = lastTrueNear(seedColumn, f.x.hi - 1, last, covered);
        paint.row(first, last, j);
    }
    return paint.touched();
}

PixelRect fillBox(const Target& target, double x1, double y1, double x2, double y2,
                  std::uint32_t colour)
{
    const Frame f(target);
    const std::optional<Corners> box = reachableBox(f, x1, y1, x2, y2);
    if (!box)
        return {};
    const Run columns = f.x.centresWithin(box->left, box->right);
    const Run rows = f.y.centresWithin(box->top, box->bottom);
    Painter paint(target, f, colour);
    paint.block(columns.first, columns.last, rows.first, rows.last);
    return paint.touched();
}

PixelRect drawSegment(const Target& target, double x1, double y1, double x2, double y2,
                      std::uint32_t colour)
{
    const Frame f(target);
    if (!reachableBox(f, x1, y1, x2, y2))
        return {};
    Painter paint(target, f, colour);
    const bool alongX = std::fabs(x2 - x1) >= std::fabs(y2 - y1);
    const bool coversAny =
        alongX ? traceSegment(f.x, f.y, x1, y1, x2, y2,
                              [&](int i, const Nearest& rows) { paint.block(i, i, rows.first, rows.last); })
               : traceSegment(f.y, f.x, y1, x1, y2, x2,
                              [&](int j, const Nearest& cols) { paint.block(cols.first, cols.last, j, j); });
    if (!coversAny)
        paint.block(f.x.nearestAnywhere((x1 + x2) / 2), f.y.nearestAnywhere((y1 + y2) / 2));
    return paint.touched();
}

} // namespace raster
