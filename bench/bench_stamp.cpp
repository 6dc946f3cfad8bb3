// The worst stamp event: the bubble pen with both mirrors on draws twenty
// discs of up to 200 twips per pointer event. What that event costs through
// the stroke engine and the real SurfaceWidget (repaint excluded), through
// the engine and the bare rasteriser, and what a hand-written span fill of
// the very same discs into a plain buffer costs. The ratios of the first two
// to the third say how much the program adds to the unavoidable work.
//
// All three see the same discs: the engine draws from a cycled list of
// random numbers, one event's sixty after another, and the hand fill gets
// the discs the engine drew from that list, recorded once beforehand.
//
// Names read by the benchmark tools: BM_WorstStamp_Widget,
// BM_WorstStamp_Raster, BM_WorstStamp_HandFill (the start window, 452 x 266
// at 96 DPI). The same at a 4K window: the *At4K_* names.

#include "services/SurfaceWidget.h"
#include "services/drawing/Picture.h"
#include "state/Module1.h"
#include "state/RandomSource.h"
#include "stroke/PointerInput.h"
#include "stroke/StampContext.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr double TwipsPerPixel = 15; // 96 DPI, as the offscreen platform reports
constexpr int EventsPerCycle = 256;
constexpr int NumbersPerEvent = 60; // 5 blocks x 4 bubbles x (x offset, y offset, radius)
constexpr std::int16_t BubblePen = 9;
constexpr std::int16_t BothMirrors = 3;
constexpr std::uint32_t White = 0xfffafafa;

struct WindowSize {
    int width;
    int height;
};
constexpr WindowSize StartWindow{452, 266};
constexpr WindowSize Window4K{3840, 2160};

// The program's own random sequence, cut to whole events and replayed in a
// loop, so event n of every cycle draws the same discs.
class CycledRandom final : public RandomSource {
public:
    CycledRandom()
    {
        FixedStartRandom source;
        values_.resize(std::size_t(EventsPerCycle) * NumbersPerEvent);
        for (float& v : values_)
            v = source.next();
    }
    float next() override
    {
        const float v = values_[next_];
        next_ = next_ + 1 == values_.size() ? 0 : next_ + 1;
        return v;
    }

private:
    std::vector<float> values_;
    std::size_t next_ = 0;
};

// A drag as a hand makes it: 3 pixels further at each event, to and fro
// along rows 30 pixels apart that run over the window's upper left part, on
// pixel centres as the surface reports them, in twips. Its mirror copies
// land in the other three quarters.
std::vector<std::pair<float, float>> pointerPath(WindowSize size)
{
    constexpr int Step = 3;
    constexpr int RowGap = 30;
    const int reach = size.width / 2 - 20;
    std::vector<std::pair<float, float>> out;
    for (int n = 0; n < EventsPerCycle; ++n) {
        const int travelled = 20 + n * Step;
        const int row = travelled / reach;
        const int along = travelled % reach;
        const int px = row % 2 == 0 ? 20 + along : 20 + reach - along;
        const int py = 20 + (row * RowGap) % (size.height / 2 - 20);
        out.emplace_back(float((px + 0.5) * TwipsPerPixel), float((py + 0.5) * TwipsPerPixel));
    }
    return out;
}

// The engine's state during a drag with the bubble pen and both mirrors.
Module1 draggingBubbles()
{
    Module1 state;
    state.pressed = 1;
    state.pentype = BubblePen;
    state.redval = state.greenval = state.blueval = 250;
    state.magicmode = BothMirrors;
    return state;
}

// The kept picture behind the DrawingSurface interface with nothing else:
// the twip frame of a fixed window, no Qt.
class BareRasterSurface final : public DrawingSurface {
public:
    explicit BareRasterSurface(WindowSize size)
    {
        picture_.setBound(Picture::boundFor({size.width, size.height}));
        picture_.setClient({float(size.width * TwipsPerPixel), float(size.height * TwipsPerPixel), TwipsPerPixel},
                           {size.width, size.height});
        picture_.setFill(0xfafafa);
    }
    void Circle(float x, float y, float radius, Color) override { benchmark::DoNotOptimize(picture_.disc(x, y, radius)); }
    void Line(float, float, float, float, Color) override {}
    void LineBox(float, float, float, float, Color) override {}
    void FillColor(Color c) override { picture_.setFill(c); }
    float ScaleWidth() const override { return picture_.frame().width; }
    float ScaleHeight() const override { return picture_.frame().height; }

private:
    Picture picture_;
};

// A disc in buffer pixels: pixel i's centre is at i + 0.5.
struct Disc {
    double x;
    double y;
    double radius;
};

// Keeps the discs the engine draws, in buffer pixels.
class DiscRecorder final : public DrawingSurface {
public:
    explicit DiscRecorder(WindowSize size)
        : width_(float(size.width * TwipsPerPixel)), height_(float(size.height * TwipsPerPixel))
    {
    }
    std::vector<Disc> discs;
    void Circle(float x, float y, float radius, Color) override
    {
        discs.push_back({x / TwipsPerPixel, y / TwipsPerPixel, radius / TwipsPerPixel});
    }
    void Line(float, float, float, float, Color) override {}
    void LineBox(float, float, float, float, Color) override {}
    void FillColor(Color) override {}
    float ScaleWidth() const override { return width_; }
    float ScaleHeight() const override { return height_; }

private:
    float width_;
    float height_;
};

// Time per event with the clock read around the event alone, so the work
// done between events (a repaint) stays out of the figure.
template <class Event, class Between>
void timeEvents(benchmark::State& state, Event event, Between between)
{
    int n = 0;
    for (auto _ : state) {
        between();
        const auto start = std::chrono::steady_clock::now();
        event(n);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        n = n + 1 == EventsPerCycle ? 0 : n + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void engineThroughWidget(benchmark::State& state, WindowSize size)
{
    SurfaceWidget widget;
    widget.resize(size.width, size.height);
    widget.show();
    QCoreApplication::processEvents();
    if (widget.twipsPerPixel() != TwipsPerPixel || widget.devicePixelRatio() != 1) {
        state.SkipWithError("needs 96 DPI and a device pixel ratio of 1");
        return;
    }
    Module1 module = draggingBubbles();
    CycledRandom random;
    StampContext ctx{module, widget, random};
    widget.FillColor(0xfafafa);
    const auto path = pointerPath(size);
    timeEvents(
        state, [&](int n) { Form_MouseMove(ctx, path[n].first, path[n].second); },
        [] { QCoreApplication::processEvents(); });
}

void engineThroughRaster(benchmark::State& state, WindowSize size)
{
    BareRasterSurface surface(size);
    Module1 module = draggingBubbles();
    CycledRandom random;
    StampContext ctx{module, surface, random};
    const auto path = pointerPath(size);
    timeEvents(
        state, [&](int n) { Form_MouseMove(ctx, path[n].first, path[n].second); }, [] {});
}

// The same discs, filled span by span with a square root per row and no
// further care: the cost any rasteriser of these discs stands on.
void handFill(benchmark::State& state, WindowSize size)
{
    DiscRecorder recorder(size);
    {
        Module1 module = draggingBubbles();
        CycledRandom random;
        StampContext ctx{module, recorder, random};
        for (const auto& [x, y] : pointerPath(size))
            Form_MouseMove(ctx, x, y);
    }
    const std::size_t perEvent = recorder.discs.size() / EventsPerCycle;
    std::vector<std::uint32_t> pixels(std::size_t(size.width) * size.height, 0xff000000);
    const auto fill = [&](const Disc& d) {
        const int top = std::max(0, int(std::ceil(d.y - d.radius - 0.5)));
        const int bottom = std::min(size.height - 1, int(std::floor(d.y + d.radius - 0.5)));
        for (int j = top; j <= bottom; ++j) {
            const double dy = j + 0.5 - d.y;
            const double half = std::sqrt(d.radius * d.radius - dy * dy);
            const int first = std::max(0, int(std::ceil(d.x - half - 0.5)));
            const int last = std::min(size.width - 1, int(std::floor(d.x + half - 0.5)));
            if (first <= last)
                std::fill_n(pixels.data() + std::size_t(j) * size.width + first, last - first + 1, White);
        }
    };
    timeEvents(
        state,
        [&](int n) {
            for (std::size_t k = 0; k < perEvent; ++k)
                fill(recorder.discs[n * perEvent + k]);
            benchmark::ClobberMemory();
        },
        [] {});
}

void registerAt(const char* suffix, WindowSize size)
{
    const std::string s = suffix;
    benchmark::RegisterBenchmark(("BM_WorstStamp" + s + "_Widget").c_str(), engineThroughWidget, size)->UseManualTime();
    benchmark::RegisterBenchmark(("BM_WorstStamp" + s + "_Raster").c_str(), engineThroughRaster, size)->UseManualTime();
    benchmark::RegisterBenchmark(("BM_WorstStamp" + s + "_HandFill").c_str(), handFill, size)->UseManualTime();
}

} // namespace

int main(int argc, char** argv)
{
    // No display is needed: the widget is shown on Qt's offscreen platform
    // unless the caller picked one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    registerAt("", StartWindow);
    registerAt("At4K", Window4K);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
