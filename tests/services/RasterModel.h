#pragma once

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

// The coverage rule by brute force in exact integer arithmetic, for buffer
// coordinates on a grid of 1/8 pixel. It shares no code and no method with
// the rasteriser (no searches, no floating point), so the two agreeing on
// many random shapes checks the rasteriser's span searches and its edges.
namespace model {

using Pixels = std::set<std::pair<int, int>>; // (column, row)

constexpr long long Grid = 8; // grid units per pixel

inline long long floorDiv(long long a, long long b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Pixel i's centre in grid units.
inline long long centre(long long i)
{
    return Grid * i + Grid / 2;
}

// The indices whose centres lie nearest num / den grid units (den > 0),
// all of them when they tie.
inline std::vector<int> nearest(long long num, long long den)
{
    const long long k = floorDiv(num, den * Grid);
    long long best = -1;
    std::vector<int> out;
    for (long long i = k - 1; i <= k + 1; ++i) {
        const long long d = std::llabs(centre(i) * den - num);
        if (best < 0 || d < best) {
            best = d;
            out = {int(i)};
        } else if (d == best) {
            out.push_back(int(i));
        }
    }
    return out;
}

inline Pixels block(const std::vector<int>& columns, const std::vector<int>& rows)
{
    Pixels out;
    for (int i : columns)
        for (int j : rows)
            out.insert({i, j});
    return out;
}

// Centre (cx, cy) and radius r in grid units.
inline Pixels disc(long long cx, long long cy, long long r)
{
    Pixels out;
    for (long long j = floorDiv(cy - r, Grid) - 1; j <= floorDiv(cy + r, Grid) + 1; ++j)
        for (long long i = floorDiv(cx - r, Grid) - 1; i <= floorDiv(cx + r, Grid) + 1; ++i) {
            const long long dx = centre(i) - cx;
            const long long dy = centre(j) - cy;
            if (dx * dx + dy * dy <= r * r)
                out.insert({int(i), int(j)});
        }
    return out.empty() ? block(nearest(cx, 1), nearest(cy, 1)) : out;
}

inline Pixels box(long long x1, long long y1, long long x2, long long y2)
{
    Pixels out;
    for (long long j = floorDiv(std::min(y1, y2), Grid) - 1; j <= floorDiv(std::max(y1, y2), Grid) + 1; ++j)
        for (long long i = floorDiv(std::min(x1, x2), Grid) - 1; i <= floorDiv(std::max(x1, x2), Grid) + 1; ++i)
            if (centre(i) >= std::min(x1, x2) && centre(i) <= std::max(x1, x2)
                && centre(j) >= std::min(y1, y2) && centre(j) <= std::max(y1, y2))
                out.insert({int(i), int(j)});
    return out;
}

// Along the a axis: for every a-centre between the ends, the b-indices
// nearest the segment; plot(a index, b index).
template <class Plot>
bool traceAlong(long long a1, long long b1, long long a2, long long b2, Plot plot)
{
    bool any = false;
    const long long from = std::min(a1, a2);
    const long long to = std::max(a1, a2);
    for (long long i = floorDiv(from, Grid) - 1; i <= floorDiv(to, Grid) + 1; ++i) {
        const long long c = centre(i);
        if (c < from || c > to)
            continue;
        // b at c is num / den exactly.
        long long den = a2 - a1;
        long long num = den == 0 ? b1 : b1 * den + (c - a1) * (b2 - b1);
        if (den == 0)
            den = 1;
        if (den < 0) {
            den = -den;
            num = -num;
        }
        for (int j : nearest(num, den))
            plot(int(i), j);
        any = true;
    }
    return any;
}

inline Pixels segment(long long x1, long long y1, long long x2, long long y2)
{
    Pixels out;
    const bool alongX = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    const bool any = alongX
        ? traceAlong(x1, y1, x2, y2, [&](int i, int j) { out.insert({i, j}); })
        : traceAlong(y1, x1, y2, x2, [&](int j, int i) { out.insert({i, j}); });
    return any ? out : block(nearest(x1 + x2, 2), nearest(y1 + y2, 2));
}

} // namespace model
