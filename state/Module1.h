#pragma once

#include <cstdint>

// The whole drawing state: seven small integers, all 0 until the window loads.
struct Module1 {
    std::int16_t pressed = 0;    // 1 while a stroke is under way
    std::int16_t pentype = 0;    // 1..9, the current pen
    std::int16_t redval = 0;     // colour levels, 0..250
    std::int16_t greenval = 0;
    std::int16_t blueval = 0;
    std::int16_t rainbowon = 0;  // 1: every stamp block draws a new colour
    std::int16_t magicmode = 0;  // 0 none, 1..3 mirror, 4..6 shifted copy
};
