#pragma once

#include "stroke/StampContext.h"

#include <cstdint>

// One stamp of the current pen at the pointer; pens outside 1..9 draw nothing.
void penstamp(StampContext& ctx, float x, float y);

// The stamp operations. Each runs its stamp blocks: re-roll the rainbow,
// draw the primary shape around the pointer, then one copy per transform of
// the magic mode, each around the transformed pointer position.
void discstamp(StampContext& ctx, float x, float y, float radius);
void squarestamp(StampContext& ctx, float x, float y);
void starstamp(StampContext& ctx, float x, float y);
void spraystamp(StampContext& ctx, float x, float y);
void zigzagstamp(StampContext& ctx, float x, float y);
void bubblestamp(StampContext& ctx, float x, float y);
