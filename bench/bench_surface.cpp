// One stamp of the thick pen on the real SurfaceWidget (not shown, so the
// repaint is left out): its cost must not depend on how far away the stamp
// lands, nor on how big the window is.

#include "services/SurfaceWidget.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

constexpr float ThickPenRadius = 100;     // "ふとい", twips
constexpr Color White = 0x00fafafa;
constexpr float TwipsPerPixel = 15;       // 96 DPI, the offscreen platform's

// Centres spread over the whole window, in twips, so every part of a big
// image is touched as a long drag would.
std::array<std::pair<float, float>, 64> spreadCentres(int width, int height)
{
    std::array<std::pair<float, float>, 64> out;
    for (int n = 0; n < 64; ++n) {
        const float fx = ((n * 37) % 64 + 0.5f) / 64;
        const float fy = ((n * 23) % 64 + 0.5f) / 64;
        out[n] = {fx * width * TwipsPerPixel, fy * height * TwipsPerPixel};
    }
    return out;
}

void stampOnWidget(benchmark::State& state, int width, int height, float offset)
{
    SurfaceWidget surface;
    surface.resize(width, height);
    surface.FillColor(White);
    const auto centres = spreadCentres(width, height);
    std::size_t n = 0;
    for (auto _ : state) {
        const auto& [x, y] = centres[n++ % centres.size()];
        surface.Circle(x + offset, y + offset, ThickPenRadius, White);
    }
    benchmark::ClobberMemory();
}

void registerAll()
{
    // Far positions: a drag that runs far off the window, or a mirror copy
    // of one, must cost no more than a stamp inside it.
    const std::pair<const char*, float> distances[] = {
        {"near", 0.0f}, {"1e6", 1e6f}, {"1e30", 1e30f}, {"-1e30", -1e30f}};
    for (const auto& [name, offset] : distances)
        benchmark::RegisterBenchmark((std::string("BM_WidgetDiscAt/") + name).c_str(),
                                     [offset = offset](benchmark::State& s) { stampOnWidget(s, 800, 600, offset); });

    // The start window against a 4K one.
    const std::pair<int, int> sizes[] = {{452, 266}, {800, 600}, {3840, 2160}};
    for (const auto& [w, h] : sizes)
        benchmark::RegisterBenchmark(("BM_WidgetDiscIn/" + std::to_string(w) + "x" + std::to_string(h)).c_str(),
                                     [w = w, h = h](benchmark::State& s) { stampOnWidget(s, w, h, 0); });
}

} // namespace

int main(int argc, char* argv[])
{
    // No window is shown, so no display is needed.
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
