#pragma once

#include "services/drawing/DrawingSurface.h"
#include "state/Module1.h"
#include "state/RandomSource.h"

// Everything a stamp may touch: the shared state, the picture and the dice.
struct StampContext {
    Module1& state;
    DrawingSurface& surface;
    RandomSource& random;
};
