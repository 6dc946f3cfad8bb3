// Mirror copies must be pixel-exact mirror images. Shapes are given in twips
// as the pens give them, mirrored about the client area's centre lines the
// way the magic modes do it, mapped through TwipFrame like the surface does,
// and the pixels compared with the mirrored pixels of the original.

#include "MagicMirror.h"
#include "RasterCanvas.h"
#include "services/drawing/TwipFrame.h"

#include <QtTest>

#include <functional>
#include <random>

namespace {

struct Shape {
    enum Kind { Disc, Box, Segment } kind;
    float x1, y1, x2, y2; // a disc uses (x1, y1) and radius x2
};

// Whether `m` is the exact mirror image of `v`: the rounding to single can
// break it for positions far from the centre, and then there is nothing the
// surface could do.
bool exactMirror(float size, float v, float m)
{
    return double(m) == double(size) - double(v);
}

// A pen's shape around a centre, the offsets worked out as the pens do.
using Pen = std::function<std::vector<Shape>(float cx, float cy, std::mt19937& random)>;

float offset(float centre, double by)
{
    return float(double(centre) + by);
}

std::vector<std::pair<const char*, Pen>> pens()
{
    std::vector<std::pair<const char*, Pen>> out;
    for (float r : {0.f, 3.f, 10.f, 50.f, 100.f, 200.f})
        out.push_back({"disc", [r](float cx, float cy, std::mt19937&) {
                           return std::vector<Shape>{{Shape::Disc, cx, cy, r, 0}};
                       }});
    out.push_back({"bubble", [](float cx, float cy, std::mt19937& random) {
                       const float r = std::uniform_real_distribution<float>(0, 1)(random);
                       return std::vector<Shape>{{Shape::Disc, cx, cy, float(200.0 * r), 0}};
                   }});
    out.push_back({"square", [](float cx, float cy, std::mt19937&) {
                       return std::vector<Shape>{
                           {Shape::Box, offset(cx, -100), offset(cy, -100), offset(cx, 100), offset(cy, 100)}};
                   }});
    out.push_back({"star", [](float cx, float cy, std::mt19937&) {
                       return std::vector<Shape>{
                           {Shape::Segment, offset(cx, -80), cy, offset(cx, 80), cy},
                           {Shape::Segment, cx, offset(cy, -80), cx, offset(cy, 80)},
                           {Shape::Segment, offset(cx, -50), offset(cy, -50), offset(cx, 50), offset(cy, 50)},
                           {Shape::Segment, offset(cx, 50), offset(cy, -50), offset(cx, -50), offset(cy, 50)}};
                   }});
    return out;
}

void draw(RasterCanvas& canvas, const TwipFrame& f, const Shape& s)
{
    switch (s.kind) {
    case Shape::Disc:
        raster::fillDisc(canvas.target(), f.x(s.x1), f.y(s.y1), f.length(s.x2), RasterCanvas::Ink);
        break;
    case Shape::Box:
        raster::fillBox(canvas.target(), f.x(s.x1), f.y(s.y1), f.x(s.x2), f.y(s.y2), RasterCanvas::Ink);
        break;
    case Shape::Segment:
        raster::drawSegment(canvas.target(), f.x(s.x1), f.y(s.y1), f.x(s.x2), f.y(s.y2), RasterCanvas::Ink);
        break;
    }
}

// Whether `copies` are exactly the mirror images of `shapes`, coordinate by
// coordinate, in any order and with segment ends either way round. The pens'
// single-precision offsets can break it far from the centre at a scale that
// is not a whole number; then there is nothing the surface could do.
bool exactMirrorImages(const std::vector<Shape>& shapes, const std::vector<Shape>& copies, float W, float H,
                       bool acrossX, bool acrossY)
{
    const auto mx = [&](float v) { return acrossX ? double(W) - v : double(v); };
    const auto my = [&](float v) { return acrossY ? double(H) - v : double(v); };
    const auto same = [](const Shape& c, Shape::Kind kind, double x1, double y1, double x2, double y2) {
        if (c.kind != kind)
            return false;
        if (kind == Shape::Disc)
            return c.x1 == x1 && c.y1 == y1 && c.x2 == x2;
        const bool asGiven = c.x1 == x1 && c.y1 == y1 && c.x2 == x2 && c.y2 == y2;
        const bool swapped = c.x1 == x2 && c.y1 == y2 && c.x2 == x1 && c.y2 == y1;
        const bool otherCorners = kind == Shape::Box && c.x1 == x2 && c.y1 == y1 && c.x2 == x1 && c.y2 == y2;
        const bool otherCorners2 = kind == Shape::Box && c.x1 == x1 && c.y1 == y2 && c.x2 == x2 && c.y2 == y1;
        return asGiven || swapped || otherCorners || otherCorners2;
    };
    for (const Shape& s : shapes) {
        const bool found = std::any_of(copies.begin(), copies.end(), [&](const Shape& c) {
            return s.kind == Shape::Disc ? same(c, s.kind, mx(s.x1), my(s.y1), s.x2, 0)
                                         : same(c, s.kind, mx(s.x1), my(s.y1), mx(s.x2), my(s.y2));
        });
        if (!found)
            return false;
    }
    return true;
}

// The first clip pixel where `copy` is not `original` mirrored, as text.
QString mirrorMismatch(const RasterCanvas& original, const RasterCanvas& copy, bool acrossX, bool acrossY)
{
    const raster::PixelRect& c = original.clip;
    for (int j = c.top; j < c.bottom; ++j)
        for (int i = c.left; i < c.right; ++i) {
            const int mi = acrossX ? c.left + c.right - 1 - i : i;
            const int mj = acrossY ? c.top + c.bottom - 1 - j : j;
            if (original.inked(i, j) != copy.inked(mi, mj))
                return QStringLiteral("pixel (%1,%2) vs mirrored (%3,%4)\n%5\n%6")
                    .arg(i).arg(j).arg(mi).arg(mj).arg(original.picture(), copy.picture());
        }
    return {};
}

} // namespace

class TestRasterMirror : public QObject {
    Q_OBJECT

private slots:
    void mirrorCopiesCoverMirroredPixels_data()
    {
        QTest::addColumn<int>("widthPx");
        QTest::addColumn<int>("heightPx");
        QTest::addColumn<double>("twipsPerDevicePixel");
        QTest::addColumn<int>("extraBufferColumns"); // the image outgrows a shrunk window
        QTest::addColumn<int>("positionsPerPen");

        QTest::newRow("odd width, odd height, 96 dpi") << 37 << 23 << 15.0 << 0 << 150;
        QTest::newRow("even width, even height, 96 dpi") << 38 << 24 << 15.0 << 0 << 150;
        QTest::newRow("odd width, even height, 96 dpi") << 41 << 30 << 15.0 << 0 << 150;
        QTest::newRow("even width, odd height, 96 dpi") << 40 << 29 << 15.0 << 0 << 150;
        QTest::newRow("start size at 96 dpi") << 452 << 266 << 15.0 << 0 << 25;
        QTest::newRow("double device pixels") << 74 << 46 << 7.5 << 0 << 150;
        QTest::newRow("120 dpi, odd") << 45 << 27 << 12.0 << 0 << 150;
        QTest::newRow("110 dpi: twips per pixel not a whole number") << 43 << 26 << 1440.0 / 110 << 0 << 150;
        QTest::newRow("window smaller than the image") << 33 << 21 << 15.0 << 9 << 150;
    }
    void mirrorCopiesCoverMirroredPixels()
    {
        QFETCH(int, widthPx);
        QFETCH(int, heightPx);
        QFETCH(double, twipsPerDevicePixel);
        QFETCH(int, extraBufferColumns);
        QFETCH(int, positionsPerPen);

        const raster::PixelRect clip{0, 0, widthPx, heightPx};
        const auto canvas = [&] { return RasterCanvas(widthPx + extraBufferColumns, heightPx + 2, clip); };
        const TwipFrame frame{float(widthPx * twipsPerDevicePixel), float(heightPx * twipsPerDevicePixel),
                              twipsPerDevicePixel};
        const float W = frame.width;
        const float H = frame.height;

        std::mt19937 random(7);
        const auto position = [&](float size) {
            // Pointer positions (pixel centres), pixel corners, where ties
            // are common, and anywhere on a 1/64 twip grid, reaching a
            // little past the edges.
            const int pixel = std::uniform_int_distribution<int>(-20, int(size / twipsPerDevicePixel) + 20)(random);
            switch (std::uniform_int_distribution<int>(0, 2)(random)) {
            case 0: return float((pixel + 0.5) * twipsPerDevicePixel);
            case 1: return float(pixel * twipsPerDevicePixel);
            default: return float(std::uniform_int_distribution<int>(-300 * 64, int(size + 300) * 64)(random)) / 64;
            }
        };

        int compared = 0;
        int inked = 0;
        for (const auto& named : pens()) {
            // Plain names, not a structured binding: the lambda below
            // captures `pen`, which C++20 compilers before clang 16 refuse
            // for a binding.
            const char* const name = named.first;
            const Pen& pen = named.second;
            for (int n = 0; n < positionsPerPen; ++n) {
                const float x = position(W);
                const float y = position(H);
                const float mx = mirroredTwips(W, x);
                const float my = mirroredTwips(H, y);
                // Random parts are drawn once and shared, so the copies are true
                // mirror images of the shape, not fresh draws.
                const auto shapeSeed = random();
                const auto stamp = [&](float cx, float cy) {
                    std::mt19937 shapeRandom(shapeSeed);
                    return pen(cx, cy, shapeRandom);
                };
                const std::vector<Shape> shapes = stamp(x, y);
                const std::vector<Shape> xCopy = stamp(mx, y), yCopy = stamp(x, my), bothCopy = stamp(mx, my);
                if (!exactMirrorImages(shapes, xCopy, W, H, true, false)
                    || !exactMirrorImages(shapes, yCopy, W, H, false, true)
                    || !exactMirrorImages(shapes, bothCopy, W, H, true, true))
                    continue;
                RasterCanvas original = canvas(), acrossX = canvas(), acrossY = canvas(), acrossBoth = canvas();
                for (const Shape& s : shapes)
                    draw(original, frame, s);
                for (const Shape& s : xCopy)
                    draw(acrossX, frame, s);
                for (const Shape& s : yCopy)
                    draw(acrossY, frame, s);
                for (const Shape& s : bothCopy)
                    draw(acrossBoth, frame, s);

                const QString where = QStringLiteral("%1 at (%2, %3): ").arg(name).arg(x).arg(y);
                const QString x1 = mirrorMismatch(original, acrossX, true, false);
                QVERIFY2(x1.isEmpty(), qPrintable(where + "across x: " + x1));
                const QString y1 = mirrorMismatch(original, acrossY, false, true);
                QVERIFY2(y1.isEmpty(), qPrintable(where + "across y: " + y1));
                const QString xy = mirrorMismatch(original, acrossBoth, true, true);
                QVERIFY2(xy.isEmpty(), qPrintable(where + "through the centre: " + xy));
                QVERIFY(original.guardsIntact() && acrossX.guardsIntact());
                ++compared;
                inked += original.inkCount();
            }
        }
        // Far from the centre, at a scale that is not a whole number, the
        // pens' single-precision mirror is often inexact; most must remain.
        const int tried = int(pens().size()) * positionsPerPen;
        QVERIFY2(compared * 2 > tried, qPrintable(QStringLiteral("%1 of %2").arg(compared).arg(tried)));
        QVERIFY(inked > compared); // most shapes showed something to compare
    }

    // A segment that is not symmetric, mirrored end by end, with its ends in
    // either order: the zigzag's segments and any line in general.
    void mirroredSegmentsCoverMirroredPixels_data()
    {
        QTest::addColumn<int>("widthPx");
        QTest::addColumn<int>("heightPx");
        QTest::newRow("odd size") << 37 << 23;
        QTest::newRow("even size") << 38 << 24;
    }
    void mirroredSegmentsCoverMirroredPixels()
    {
        QFETCH(int, widthPx);
        QFETCH(int, heightPx);
        const raster::PixelRect clip{0, 0, widthPx, heightPx};
        const TwipFrame frame{float(widthPx * 15), float(heightPx * 15), 15};
        std::mt19937 random(11);
        const auto twips = [&](float size) {
            return float(std::uniform_int_distribution<int>(-100 * 64, int(size + 100) * 64)(random)) / 64;
        };
        int inked = 0;
        for (int n = 0; n < 4000; ++n) {
            const float x1 = twips(frame.width), y1 = twips(frame.height);
            // Short ones too, to reach the "nearest the midpoint" rule.
            const float reach = n % 2 ? 200 : 12;
            const float x2 = x1 + std::uniform_real_distribution<float>(-reach, reach)(random);
            const float y2 = y1 + std::uniform_real_distribution<float>(-reach, reach)(random);
            const bool swapEnds = n % 3 == 0;
            RasterCanvas original(widthPx, heightPx, clip), acrossX(widthPx, heightPx, clip),
                acrossY(widthPx, heightPx, clip);
            draw(original, frame, {Shape::Segment, x1, y1, x2, y2});
            const float a[] = {mirroredTwips(frame.width, x1), mirroredTwips(frame.width, x2)};
            const float b[] = {mirroredTwips(frame.height, y1), mirroredTwips(frame.height, y2)};
            if (!exactMirror(frame.width, x1, a[0]) || !exactMirror(frame.width, x2, a[1])
                || !exactMirror(frame.height, y1, b[0]) || !exactMirror(frame.height, y2, b[1]))
                continue;
            draw(acrossX, frame, swapEnds ? Shape{Shape::Segment, a[1], y2, a[0], y1} : Shape{Shape::Segment, a[0], y1, a[1], y2});
            draw(acrossY, frame, swapEnds ? Shape{Shape::Segment, x2, b[1], x1, b[0]} : Shape{Shape::Segment, x1, b[0], x2, b[1]});
            const QString where = QStringLiteral("(%1,%2)-(%3,%4): ").arg(x1).arg(y1).arg(x2).arg(y2);
            const QString mx = mirrorMismatch(original, acrossX, true, false);
            QVERIFY2(mx.isEmpty(), qPrintable(where + mx));
            const QString my = mirrorMismatch(original, acrossY, false, true);
            QVERIFY2(my.isEmpty(), qPrintable(where + my));
            inked += original.inkCount();
        }
        QVERIFY(inked > 4000);
    }
};

QTEST_APPLESS_MAIN(TestRasterMirror)
#include "tst_rastermirror.moc"
