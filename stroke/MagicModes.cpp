#include "stroke/MagicModes.h"

#include <array>

namespace {

double half(float size)
{
    return static_cast<double>(size) / 2;
}

float mirrored(float v, double half)
{
    return static_cast<float>(half + (half - static_cast<double>(v)));
}

float shifted(float v, double half)
{
    return static_cast<float>(half + static_cast<double>(v));
}

constexpr Transform kMirrorUpDown[] = {mirrory};
constexpr Transform kMirrorLeftRight[] = {mirrorx};
constexpr Transform kMirrorBoth[] = {mirrory, mirrorx, mirrorxy};
constexpr Transform kShiftDown[] = {shifty};
constexpr Transform kShiftRight[] = {shiftx};
constexpr Transform kShiftBoth[] = {shiftxy, shifty, shiftx};

// Indexed by magicmode; the diagonal copy comes last when mirroring and
// first when shifting.
constexpr std::array<std::span<const Transform>, 7> kModes = {{
    {},
    kMirrorUpDown,
    kMirrorLeftRight,
    kMirrorBoth,
    kShiftDown,
    kShiftRight,
    kShiftBoth,
}};

} // namespace

Point mirrory(const DrawingSurface& surface, float x, float y)
{
    return {x, mirrored(y, half(surface.ScaleHeight()))};
}

Point mirrorx(const DrawingSurface& surface, float x, float y)
{
    return {mirrored(x, half(surface.ScaleWidth())), y};
}

Point mirrorxy(const DrawingSurface& surface, float x, float y)
{
    const double halfWidth = half(surface.ScaleWidth());
    const double halfHeight = half(surface.ScaleHeight());
    return {mirrored(x, halfWidth), mirrored(y, halfHeight)};
}

Point shifty(const DrawingSurface& surface, float x, float y)
{
    return {x, shifted(y, half(surface.ScaleHeight()))};
}

Point shiftx(const DrawingSurface& surface, float x, float y)
{
    return {shifted(x, half(surface.ScaleWidth())), y};
}

Point shiftxy(const DrawingSurface& surface, float x, float y)
{
    const double halfWidth = half(surface.ScaleWidth());
    const double halfHeight = half(surface.ScaleHeight());
    return {shifted(x, halfWidth), shifted(y, halfHeight)};
}

std::span<const Transform> magiccopies(int magicmode)
{
    if (magicmode < 0 || magicmode >= static_cast<int>(kModes.size()))
        return {};
    return kModes[static_cast<std::size_t>(magicmode)];
}
