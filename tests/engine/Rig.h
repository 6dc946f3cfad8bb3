#pragma once

#include "RecordingSurface.h"
#include "ScriptedRandom.h"
#include "TestText.h"
#include "state/Colors.h"
#include "state/Module1.h"
#include "stroke/StampContext.h"

#include <QStringList>

#include <string>
#include <vector>

// The engine wired to a recording surface and a stand-in random source,
// with the thin pen in white as after start-up.
template <class Random>
struct Rig {
    template <class... Args>
    explicit Rig(Args&&... randomArgs) : random(std::forward<Args>(randomArgs)...)
    {
        state.pentype = 1;
        state.redval = state.greenval = state.blueval = kFullLevel;
    }

    Module1 state;
    RecordingSurface surface;
    Random random;
    StampContext ctx{state, surface, random};
};
