#pragma once

#include "stroke/StampContext.h"

// The main window's pointer handlers. Positions are twips in the client
// area; the buttons and modifier keys make no difference, so they are not
// passed. Positions outside the client area (a drag held past its edge) are
// stamped like any other.

// Any button down: a stroke starts and the pen stamps once.
void Form_MouseDown(StampContext& ctx, float x, float y);
// Every reported motion during a stroke stamps again; nothing joins stamps.
void Form_MouseMove(StampContext& ctx, float x, float y);
// Any button up ends the stroke; nothing is drawn.
void Form_MouseUp(StampContext& ctx);
