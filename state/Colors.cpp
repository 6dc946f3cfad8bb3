/*
 * Packs the drawing state's three levels into one colour and keeps the surface's fill colour in
 * step: setcolorlevels stores the levels, then pushes their colour, and rerollcolor feeds it three
 * random levels.
 */
#include "state/Colors.h"

#include <cmath>

Color currentcolor(const Module1& state)
{
    const auto level = [](std::int16_t v) { return static_cast<Color>(static_cast<std::uint8_t>(v)); };
    // Red is the low byte and blue the third, so red 250, green 0, blue 10 packs to 0x0A00FA.
    return level(state.redval) | level(state.greenval) << 8 | level(state.blueval) << 16;
}

std::int16_t levelFromRandom(float r)
{
    // std::nearbyint rounds in the default mode: to nearest, ties to even.
    return static_cast<std::int16_t>(std::nearbyint(static_cast<double>(kFullLevel) * static_cast<double>(r)));
}

void setcolorlevels(Module1& state, DrawingSurface& surface, ColorLevels levels)
{
    state.redval = levels.red;
    state.greenval = levels.green;
    state.blueval = levels.blue;
    surface.FillColor(currentcolor(state));
}

void rerollcolor(Module1& state, DrawingSurface& surface, RandomSource& random)
{
    if (state.rainbowon != 1)
        return;
    const float red = random.next();
    const float green = random.next();
    const float blue = random.next();
    setcolorlevels(state, surface, {levelFromRandom(red), levelFromRandom(green), levelFromRandom(blue)});
}
