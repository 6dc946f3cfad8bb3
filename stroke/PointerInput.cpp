/*
 * Press sets the shared pressed flag and stamps; motion stamps only while it is 1; release clears
 * it.
 */
#include "stroke/PointerInput.h"

#include "stroke/Pens.h"

void Form_MouseDown(StampContext& ctx, float x, float y)
{
    // Set before the stamp, so a stroke counts as started even while its first stamp is drawn.
    ctx.state.pressed = 1;
    penstamp(ctx, x, y);
}

void Form_MouseMove(StampContext& ctx, float x, float y)
{
    if (ctx.state.pressed == 1)
        penstamp(ctx, x, y);
}

void Form_MouseUp(StampContext& ctx)
{
    ctx.state.pressed = 0;
}
