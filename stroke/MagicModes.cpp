#include "stroke/MagicModes.h"

#include <array>

namespace {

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

std::span<const Transform> magiccopies(int magicmode)
{
    // Modes such as -1 or 7 get an empty span here instead of indexing past the table.
    if (magicmode < 0 || magicmode >= static_cast<int>(kModes.size()))
        return {};
    return kModes[static_cast<std::size_t>(magicmode)];
}
