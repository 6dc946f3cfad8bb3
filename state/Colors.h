#pragma once

#include "services/drawing/DrawingSurface.h"
#include "state/Module1.h"
#include "state/RandomSource.h"

#include <cstdint>

inline constexpr std::int16_t kFullLevel = 250;

struct ColorLevels {
    std::int16_t red;
    std::int16_t green;
    std::int16_t blue;
};

// The colour of the three levels, worked out afresh at each use.
Color currentcolor(const Module1& state);

// 250 * r in double precision, rounded to nearest with halves to even.
std::int16_t levelFromRandom(float r);

// Writes the three levels, then makes FillColor follow them.
void setcolorlevels(Module1& state, DrawingSurface& surface, ColorLevels levels);

// With the rainbow on, draws red, green and blue (in that order) and sets
// FillColor; otherwise does nothing and draws nothing.
void rerollcolor(Module1& state, DrawingSurface& surface, RandomSource& random);
