// Fuzzes the stroke engine and the rasteriser together: the input is decoded
// into presses, moves and releases at any single-precision position, menu
// choices and resizes, fed to the real pointer handlers and pens, which
// paint into the program's own kept picture through a BufferSurface. After every event
// each drawing call is checked against the rules in PictureChecks.h, and the
// whole picture after every event or, on a large buffer, every eighth.

#include "BufferSurface.h"
#include "ByteReader.h"
#include "PictureChecks.h"
#include "RunStats.h"

#include "state/Colors.h"
#include "state/Module1.h"
#include "state/RandomSource.h"
#include "stroke/PointerInput.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

// Twips per device pixel: 96, 192 and 120 dpi, 110 dpi (not a whole number),
// and two fine scales at which every pen offset lies on the model's grid.
constexpr double kScales[] = {15, 7.5, 12, 1440.0 / 110, 2, 1.25};

// The most pixels a side the picture keeps. The Qt surface's bound is far
// larger (Picture::boundFor); the rules past it are the same at any size,
// and a small one keeps the fuzzer quick.
constexpr int kPictureBound = 512;

// The client area may be resized from nothing up to twice the bound a side;
// the buffer grows with it, up to the bound, and keeps what it held.
constexpr int kLargestSide = 2 * kPictureBound;

constexpr int kStartWidthPx = 452; // 6780 x 3990 twips at 96 dpi
constexpr int kStartHeightPx = 266;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kSpecialPositions[] = {
    std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(), kInf, -kInf,
    1e30f, -1e30f, std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
    std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
    std::numeric_limits<float>::min(), 0.0f, -0.0f, 16777217.0f, -16777217.0f, 1e7f, -1e7f,
};

// Random sources: the program's own, one that always says one half (every
// random shape is then centred, so mirror copies are mirror images) and one
// that cycles through the extremes of [0, 1).
class HalfRandom final : public RandomSource {
public:
    float next() override { return 0.5f; }
};

class ExtremeRandom final : public RandomSource {
public:
    float next() override
    {
        static constexpr float values[] = {0.0f, 0x1.fffffep-1f, 0.5f, 0x1p-24f};
        return values[next_++ % std::size(values)];
    }

private:
    unsigned next_ = 0;
};

std::unique_ptr<RandomSource> randomSource(ByteReader& in)
{
    switch (in.pick(3)) {
    case 0: return std::make_unique<FixedStartRandom>();
    case 1: return std::make_unique<HalfRandom>();
    default: return std::make_unique<ExtremeRandom>();
    }
}

// A position in twips: any float, a pixel centre as the window reports it,
// a point on the 1/8-pixel grid, or one of the special values.
float position(ByteReader& in, double scale)
{
    switch (in.pick(4)) {
    case 0: return in.anyFloat();
    case 1: return float((std::int16_t(in.u16()) + 0.5) * scale);
    case 2: return float(std::int16_t(in.u16()) / 8.0 * scale);
    default: return kSpecialPositions[in.pick(std::size(kSpecialPositions))];
    }
}

// What a menu choice writes: a colour (any levels, the six of the menu
// among them), the rainbow, a pen or a magic mode.
void choose(ByteReader& in, StampContext& ctx)
{
    switch (in.pick(4)) {
    case 0: {
        const auto level = [&] { return std::int16_t(in.byte() % (kFullLevel + 1)); };
        const std::int16_t red = level(), green = level(), blue = level();
        setcolorlevels(ctx.state, ctx.surface, {red, green, blue});
        ctx.state.rainbowon = 0;
        break;
    }
    case 1: ctx.state.rainbowon = 1; break;
    case 2: ctx.state.pentype = std::int16_t(1 + in.pick(9)); break;
    default: ctx.state.magicmode = std::int16_t(1 + in.pick(6)); break;
    }
}

void resize(ByteReader& in, BufferSurface& surface)
{
    const int width = in.u16() % (kLargestSide + 1);
    const int height = in.u16() % (kLargestSide + 1);
    surface.resize(width, height, kScales[in.pick(std::size(kScales))]);
}

constexpr int kMaxEvents = 400;

// Up to this many buffer pixels the whole picture is compared after every
// event; above, after every eighth event and at the end.
constexpr int kCheckEveryEventUpTo = 160 * 1000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ByteReader in(data, size);
    const std::unique_ptr<RandomSource> random = randomSource(in);
    BufferSurface surface(kPictureBound);
    surface.resize(kStartWidthPx, kStartHeightPx, kScales[in.pick(std::size(kScales))]);
    Module1 state;
    StampContext ctx{state, surface, *random};
    // As the window loads: white, the thinnest pen.
    setcolorlevels(state, surface, {kFullLevel, kFullLevel, kFullLevel});
    state.pentype = 1;

    RunStats& stats = RunStats::instance();
    checks::Shadow shadow;
    shadow.expectOnlyReportedChanged(surface, {});
    std::vector<raster::PixelRect> reported; // since the last full check
    for (int n = 0; n < kMaxEvents && !in.empty(); ++n) {
        const std::uint8_t op = in.byte();
        const bool againstModel = op & 0x80; // the fuzzer chooses which events meet the model
        const double scale = surface.frame().twipsPerDevicePixel;
        switch ((op & 0x7f) % 7) {
        case 0: {
            const float x = position(in, scale);
            const float y = position(in, scale);
            Form_MouseDown(ctx, x, y);
            break;
        }
        case 1:
        case 2: {
            const float x = position(in, scale);
            const float y = position(in, scale);
            Form_MouseMove(ctx, x, y);
            break;
        }
        case 3: Form_MouseUp(ctx); break;
        case 4: choose(in, ctx); break;
        case 5: resize(in, surface); break;
        default: break; // the wait between two events: nothing may change
        }
        const std::vector<BufferSurface::Call> calls = surface.takeCalls();
        for (const BufferSurface::Call& call : calls)
            reported.push_back(call.reported);
        if (surface.bufferWidth() * surface.bufferHeight() <= kCheckEveryEventUpTo || n % 8 == 7) {
            shadow.expectOnlyReportedChanged(surface, reported);
            reported.clear();
        }
        for (const BufferSurface::Call& call : calls) {
            checks::coveredInsideTightReport(call, surface);
            if (againstModel)
                stats.modelChecks += checks::matchesModel(call, surface);
        }
        stats.mirrorPairs += checks::mirrorPairsExact(calls, surface);
        stats.calls += calls.size();
        ++stats.events;
    }
    shadow.expectOnlyReportedChanged(surface, reported);
    return 0;
}
