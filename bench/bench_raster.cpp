// What one stamp costs the rasteriser: it must not grow with the image (a
// huge window), and it should beat QPainter's aliased ellipse, the obvious
// alternative, on the same image.

#include "services/drawing/Raster.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <vector>

namespace {

constexpr double TwipsPerPixel = 15; // 96 DPI
constexpr std::uint32_t Red = 0xfffa0000;

// The pens' stamp sizes, in device pixels at 96 DPI.
constexpr double BiggestDiscRadius = 200 / TwipsPerPixel; // "デカデカ"
constexpr double SquareHalfSide = 100 / TwipsPerPixel;
constexpr double StarDiagonalHalf = 50 / TwipsPerPixel;

struct Canvas {
    QImage image;
    raster::Target target;

    Canvas(int width, int height) : image(width, height, QImage::Format_RGB32)
    {
        image.fill(Qt::black);
        target = {reinterpret_cast<std::uint32_t*>(image.bits()), width, height,
                  image.bytesPerLine() / 4, {0, 0, width, height}};
    }
};

// Stamp centres spread over the whole image, in the rasteriser's centred
// coordinates, so a big image is touched all over as a drag would.
std::array<std::pair<double, double>, 64> spreadCentres(int width, int height)
{
    std::array<std::pair<double, double>, 64> out;
    for (int n = 0; n < 64; ++n) {
        const double fx = ((n * 37) % 64 + 0.5) / 64;
        const double fy = ((n * 23) % 64 + 0.5) / 64;
        out[n] = {(fx - 0.5) * (width - 40) + 0.3, (fy - 0.5) * (height - 40) + 0.7};
    }
    return out;
}

using Stamp = std::function<raster::PixelRect(const raster::Target&, double x, double y)>;

void stampCost(benchmark::State& state, const Stamp& stamp)
{
    Canvas canvas(int(state.range(0)), int(state.range(1)));
    const auto centres = spreadCentres(canvas.image.width(), canvas.image.height());
    std::size_t n = 0;
    for (auto _ : state) {
        const auto& [x, y] = centres[n++ % centres.size()];
        benchmark::DoNotOptimize(stamp(canvas.target, x, y));
    }
}

void BM_DiscStamp(benchmark::State& state)
{
    stampCost(state, [](const raster::Target& t, double x, double y) {
        return raster::fillDisc(t, x, y, BiggestDiscRadius, Red);
    });
}

void BM_BoxStamp(benchmark::State& state)
{
    stampCost(state, [](const raster::Target& t, double x, double y) {
        return raster::fillBox(t, x - SquareHalfSide, y - SquareHalfSide, x + SquareHalfSide, y + SquareHalfSide, Red);
    });
}

void BM_SegmentStamp(benchmark::State& state)
{
    stampCost(state, [](const raster::Target& t, double x, double y) {
        return raster::drawSegment(t, x - StarDiagonalHalf, y - StarDiagonalHalf, x + StarDiagonalHalf,
                                   y + StarDiagonalHalf, Red);
    });
}

// The start window and an 8K screen filled by one window.
void imageSizes(benchmark::internal::Benchmark* b)
{
    b->Args({452, 266})->Args({7680, 4320});
}

BENCHMARK(BM_DiscStamp)->Apply(imageSizes);
BENCHMARK(BM_BoxStamp)->Apply(imageSizes);
BENCHMARK(BM_SegmentStamp)->Apply(imageSizes);

// Span disc against QPainter's aliased ellipse of the same radius, on the
// start-size image; the argument is the radius in twips.
void BM_SpanDisc(benchmark::State& state)
{
    Canvas canvas(452, 266);
    const double radius = state.range(0) / TwipsPerPixel;
    const auto centres = spreadCentres(452, 266);
    std::size_t n = 0;
    for (auto _ : state) {
        const auto& [x, y] = centres[n++ % centres.size()];
        benchmark::DoNotOptimize(raster::fillDisc(canvas.target, x, y, radius, Red));
    }
}

void BM_QPainterDisc(benchmark::State& state)
{
    Canvas canvas(452, 266);
    const double radius = state.range(0) / TwipsPerPixel;
    const auto centres = spreadCentres(452, 266);
    QPainter painter(&canvas.image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(Red));
    std::size_t n = 0;
    for (auto _ : state) {
        const auto& [x, y] = centres[n++ % centres.size()];
        painter.drawEllipse(QPointF(x + 226, y + 133), radius, radius);
    }
    benchmark::ClobberMemory();
}

// The four round pens' radii; 200 is also the largest bubble.
void discRadii(benchmark::internal::Benchmark* b)
{
    for (int twips : {10, 50, 100, 200})
        b->Arg(twips);
}

// The floor any disc rasteriser stands on: the same disc's spans, worked
// out beforehand, only filled.
void BM_PrecomputedSpans(benchmark::State& state)
{
    Canvas canvas(452, 266);
    const double radius = state.range(0) / TwipsPerPixel;
    const auto centres = spreadCentres(452, 266);
    struct Span {
        int row, first, count;
    };
    std::vector<std::vector<Span>> spans;
    for (const auto& [x, y] : centres) {
        Canvas scratch(452, 266);
        raster::fillDisc(scratch.target, x, y, radius, Red);
        std::vector<Span>& rows = spans.emplace_back();
        for (int j = 0; j < 266; ++j) {
            const QRgb* line = reinterpret_cast<const QRgb*>(scratch.image.constScanLine(j));
            int first = -1, last = -1;
            for (int i = 0; i < 452; ++i)
                if (line[i] == Red) {
                    first = first < 0 ? i : first;
                    last = i;
                }
            if (first >= 0)
                rows.push_back({j, first, last - first + 1});
        }
    }
    std::size_t n = 0;
    for (auto _ : state) {
        for (const Span& s : spans[n++ % spans.size()])
            std::fill_n(canvas.target.pixels + s.row * canvas.target.stride + s.first, s.count, Red);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_SpanDisc)->Apply(discRadii);
BENCHMARK(BM_PrecomputedSpans)->Apply(discRadii);
BENCHMARK(BM_QPainterDisc)->Apply(discRadii);

} // namespace

BENCHMARK_MAIN();
