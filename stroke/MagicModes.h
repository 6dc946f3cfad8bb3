#pragma once

#include "services/drawing/DrawingSurface.h"

#include <span>

struct Point {
    float x;
    float y;
};

// Where a magic copy goes: each maps the pointer position, reading the
// surface's size only as its formula needs, in double precision, and hands
// the result back in single precision. The mirrors use the form
// H/2 + (H/2 - y), never H - y, so both halves are computed alike.
Point mirrory(const DrawingSurface& surface, float x, float y);
Point mirrorx(const DrawingSurface& surface, float x, float y);
Point mirrorxy(const DrawingSurface& surface, float x, float y);
Point shifty(const DrawingSurface& surface, float x, float y);
Point shiftx(const DrawingSurface& surface, float x, float y);
Point shiftxy(const DrawingSurface& surface, float x, float y);

using Transform = Point (*)(const DrawingSurface&, float x, float y);

// The copies a magic mode asks for, in drawing order. Modes outside 1..6,
// 0 included, ask for none.
std::span<const Transform> magiccopies(int magicmode);
