#pragma once

// The pens as the design states them, written out once for every test that
// needs them: the pentype each menu item sets, and how many stamp blocks
// one pointer event runs (each block re-rolls the rainbow colour once).
struct PenFacts {
    int pentype;
    const char* name;
    int blocks;
};

inline constexpr PenFacts kPenFacts[] = {
    {1, "thin disc", 1}, {2, "normal disc", 1}, {3, "big disc", 1}, {4, "huge disc", 1}, {5, "square", 1},
    {6, "star", 1},      {7, "spray", 8},       {8, "zigzag", 2},   {9, "bubbles", 5},
};

// Stamp blocks per pointer event of pen `pentype`; 0 for no pen.
constexpr int stampBlocks(int pentype)
{
    for (const PenFacts& pen : kPenFacts)
        if (pen.pentype == pentype)
            return pen.blocks;
    return 0;
}
