#include "stroke/Pens.h"

#include "state/Colors.h"
#include "stroke/MagicModes.h"

#include <array>

namespace {

// Coordinates are worked out in double and handed to the surface in single.
float single(double v)
{
    return static_cast<float>(v);
}

// A random offset along one axis: -100 + 200 r twips, in [-100, 100).
double scatter(float r)
{
    return -100.0 + 200.0 * static_cast<double>(r);
}

// Draws `shape` around the pointer, then once around each magic copy of the
// pointer position. The shape is handed a function that yields its centre;
// a transform reads the surface's size each time it is asked, so a shape
// made of several calls (the star) asks once per call.
template <class Shape>
void withcopies(StampContext& ctx, float x, float y, Shape&& shape)
{
    shape([x, y] { return Point{x, y}; });
    for (const Transform copy : magiccopies(ctx.state.magicmode))
        shape([&ctx, copy, x, y] { return copy(ctx.surface, x, y); });
}

// One stamp block: a fresh rainbow colour first, so the primary shape and
// all its copies share it.
template <class Shape>
void stampblock(StampContext& ctx, float x, float y, Shape&& shape)
{
    rerollcolor(ctx.state, ctx.surface, ctx.random);
    withcopies(ctx, x, y, shape);
}

// --- shapes, each drawn around the centre it is given -----------------------

auto disc(StampContext& ctx, float radius)
{
    return [&ctx, radius](auto centre) {
        const Point c = centre();
        ctx.surface.Circle(c.x, c.y, radius, currentcolor(ctx.state));
    };
}

auto square(StampContext& ctx)
{
    return [&ctx](auto centre) {
        const Point c = centre();
        const double cx = c.x;
        const double cy = c.y;
        ctx.surface.LineBox(single(cx - 100), single(cy - 100), single(cx + 100), single(cy + 100),
                            currentcolor(ctx.state));
    };
}

struct Segment {
    double x1, y1, x2, y2;
};

// Horizontal, vertical, then the two diagonals; the diagonal arms are shorter.
constexpr Segment kStarSegments[] = {
    {-80, 0, 80, 0},
    {0, -80, 0, 80},
    {-50, -50, 50, 50},
    {50, -50, -50, 50},
};

auto star(StampContext& ctx)
{
    return [&ctx](auto centre) {
        for (const Segment& s : kStarSegments) {
            const Point c = centre();
            const double cx = c.x;
            const double cy = c.y;
            ctx.surface.Line(single(cx + s.x1), single(cy + s.y1), single(cx + s.x2), single(cy + s.y2),
                             currentcolor(ctx.state));
        }
    };
}

auto spraydot(StampContext& ctx)
{
    return [&ctx](auto centre) {
        const Point c = centre();
        const float dx = ctx.random.next();
        const float dy = ctx.random.next();
        ctx.surface.Circle(single(c.x + scatter(dx)), single(c.y + scatter(dy)), 3, currentcolor(ctx.state));
    };
}

auto bubble(StampContext& ctx)
{
    return [&ctx](auto centre) {
        const Point c = centre();
        const float dx = ctx.random.next();
        const float dy = ctx.random.next();
        const float size = ctx.random.next();
        ctx.surface.Circle(single(c.x + scatter(dx)), single(c.y + scatter(dy)), single(200.0 * size),
                           currentcolor(ctx.state));
    };
}

// A zigzag segment starts at its centre and runs up to 200 twips along each
// axis: right and down (+1) or left and up (-1). Copies are always forward.
auto zigzagsegment(StampContext& ctx, double direction)
{
    return [&ctx, direction](auto centre) {
        const Point c = centre();
        const float a = ctx.random.next();
        const float b = ctx.random.next();
        const double cx = c.x;
        const double cy = c.y;
        ctx.surface.Line(c.x, c.y, single(cx + direction * 200.0 * a), single(cy + direction * 200.0 * b),
                         currentcolor(ctx.state));
    };
}

// --- the pens' stamp blocks ---------------------------------------------------

using StampBlock = void (*)(StampContext& ctx, float x, float y, int block);

struct Pen {
    StampBlock block;
    int blocksPerEvent;
};

void squareblock(StampContext& ctx, float x, float y, int)
{
    stampblock(ctx, x, y, square(ctx));
}

void starblock(StampContext& ctx, float x, float y, int)
{
    stampblock(ctx, x, y, star(ctx));
}

void sprayblock(StampContext& ctx, float x, float y, int)
{
    stampblock(ctx, x, y, spraydot(ctx));
}

void bubbleblock(StampContext& ctx, float x, float y, int)
{
    stampblock(ctx, x, y, bubble(ctx));
}

// The first block throws one segment down and right; the second throws one
// up and left, which has no copies, and another down and right, which has.
void zigzagblock(StampContext& ctx, float x, float y, int block)
{
    rerollcolor(ctx.state, ctx.surface, ctx.random);
    if (block == 1)
        zigzagsegment(ctx, -1)([x, y] { return Point{x, y}; });
    withcopies(ctx, x, y, zigzagsegment(ctx, +1));
}

constexpr Pen kSquare{squareblock, 1};
constexpr Pen kStar{starblock, 1};
constexpr Pen kSpray{sprayblock, 8};
constexpr Pen kZigzag{zigzagblock, 2};
constexpr Pen kBubbles{bubbleblock, 5};

void stamp(const Pen& pen, StampContext& ctx, float x, float y)
{
    for (int block = 0; block < pen.blocksPerEvent; ++block)
        pen.block(ctx, x, y, block);
}

// --- penstamp's table ---------------------------------------------------------

using StampOperation = void (*)(StampContext& ctx, float x, float y);

template <int RadiusTwips>
void roundpen(StampContext& ctx, float x, float y)
{
    discstamp(ctx, x, y, RadiusTwips);
}

// The stamp operation of each pen, indexed by pentype - 1.
constexpr std::array<StampOperation, 9> kPens = {
    roundpen<10>,   // ほそい
    roundpen<50>,   // ふつう
    roundpen<100>,  // ふとい
    roundpen<200>,  // デカデカ
    squarestamp,
    starstamp,
    spraystamp,
    zigzagstamp,
    bubblestamp,
};

} // namespace

void penstamp(StampContext& ctx, float x, float y)
{
    const int pentype = ctx.state.pentype;
    if (pentype < 1 || pentype > static_cast<int>(kPens.size()))
        return;
    kPens[static_cast<std::size_t>(pentype - 1)](ctx, x, y);
}

void discstamp(StampContext& ctx, float x, float y, float radius)
{
    stampblock(ctx, x, y, disc(ctx, radius));
}

void squarestamp(StampContext& ctx, float x, float y)
{
    stamp(kSquare, ctx, x, y);
}

void starstamp(StampContext& ctx, float x, float y)
{
    stamp(kStar, ctx, x, y);
}

void spraystamp(StampContext& ctx, float x, float y)
{
    stamp(kSpray, ctx, x, y);
}

void zigzagstamp(StampContext& ctx, float x, float y)
{
    stamp(kZigzag, ctx, x, y);
}

void bubblestamp(StampContext& ctx, float x, float y)
{
    stamp(kBubbles, ctx, x, y);
}
