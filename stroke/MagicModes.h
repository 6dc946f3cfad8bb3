#pragma once

#include "services/drawing/DrawingSurface.h"

#include <span>

struct Point {
    float x;
    float y;
};

// What a magic copy does along one axis of the surface.
enum class AxisMove {
    keep,    // the pointer's own coordinate
    mirror,  // mirrored about the middle: H/2 + (H/2 - y), never H - y, so
             // both halves are computed alike
    shift,   // moved on by half the size: H/2 + y
};

// A magic copy of the pointer position: each axis moved as given, reading
// the surface's size only for an axis that moves (width before height), in
// double precision, and handed back in single precision.
template <AxisMove X, AxisMove Y>
Point magicCopy(const DrawingSurface& surface, float x, float y)
{
    const auto along = [](AxisMove move, float v, auto size) {
        if (move == AxisMove::keep)
            return v;
        const double half = static_cast<double>(size()) / 2;
        const double moved = move == AxisMove::mirror ? half + (half - static_cast<double>(v))
                                                      : half + static_cast<double>(v);
        return static_cast<float>(moved);
    };
    // Braced initialisers run in order: the width is read first.
    return {along(X, x, [&] { return surface.ScaleWidth(); }), along(Y, y, [&] { return surface.ScaleHeight(); })};
}

using Transform = Point (*)(const DrawingSurface&, float x, float y);

// The six copies the magic modes make.
inline constexpr Transform mirrory = magicCopy<AxisMove::keep, AxisMove::mirror>;
inline constexpr Transform mirrorx = magicCopy<AxisMove::mirror, AxisMove::keep>;
inline constexpr Transform mirrorxy = magicCopy<AxisMove::mirror, AxisMove::mirror>;
inline constexpr Transform shifty = magicCopy<AxisMove::keep, AxisMove::shift>;
inline constexpr Transform shiftx = magicCopy<AxisMove::shift, AxisMove::keep>;
inline constexpr Transform shiftxy = magicCopy<AxisMove::shift, AxisMove::shift>;

// The copies a magic mode asks for, in drawing order. Modes outside 1..6,
// 0 included, ask for none.
std::span<const Transform> magiccopies(int magicmode);
