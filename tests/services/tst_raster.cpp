// Which pixels each shape covers, on small pictures drawn by hand, and on
// many random shapes checked against an exact brute-force model.

#include "RasterCanvas.h"
#include "RasterModel.h"

#include <QtTest>

#include <random>

namespace {

// Buffer coordinates in, so the rows below read like the pictures.
raster::PixelRect disc(RasterCanvas& c, double x, double y, double r)
{
    // Returns the rectangle fillDisc reports as touched; the slots require it to equal the
    // canvas's own bounds of inked pixels, so it must cover exactly what was inked.
    return raster::fillDisc(c.target(), c.u(x), c.v(y), r, RasterCanvas::Ink);
}
raster::PixelRect box(RasterCanvas& c, double x1, double y1, double x2, double y2)
{
    return raster::fillBox(c.target(), c.u(x1), c.v(y1), c.u(x2), c.v(y2), RasterCanvas::Ink);
}
raster::PixelRect segment(RasterCanvas& c, double x1, double y1, double x2, double y2)
{
    return raster::drawSegment(c.target(), c.u(x1), c.v(y1), c.u(x2), c.v(y2), RasterCanvas::Ink);
}

// Scans every buffer pixel, not just the clip, so the set also holds any ink that spilled past the
// clip; comparing it with a clipped model set catches such spills.
model::Pixels inkedPixels(const RasterCanvas& c)
{
    model::Pixels out;
    for (int j = 0; j < c.height; ++j)
        for (int i = 0; i < c.width; ++i)
            if (c.inked(i, j))
                out.insert({i, j});
    return out;
}

// Half-open test: a pixel stays when left <= i < right and top <= j < bottom.
model::Pixels insideClip(const model::Pixels& pixels, const raster::PixelRect& clip)
{
    model::Pixels out;
    for (const auto& [i, j] : pixels)
        if (i >= clip.left && i < clip.right && j >= clip.top && j < clip.bottom)
            out.insert({i, j});
    return out;
}

// Lists the pixels in the set's own order as "(i,j)" separated by spaces; used only in failure
// messages.
QString describe(const model::Pixels& pixels)
{
    QStringList out;
    for (const auto& [i, j] : pixels)
        out << QStringLiteral("(%1,%2)").arg(i).arg(j);
    return out.join(' ');
}

} // namespace

// Each slot draws on fresh canvases, so no ink carries over from one row or iteration to the next;
// a failure message names the call that broke.
class TestRaster : public QObject {
    Q_OBJECT

private slots:
    void discCoversCentresWithinItsRadius_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QString>("expected");

        // Pixel centres sit at k + 0.5. Centred on pixel (3,3), the centre of (3,1) is exactly 2
        // away and is inked, while (2,1) is sqrt(5) away and is not.
        QTest::newRow("radius 2 on a centre, centres on the edge included")
            << 7 << 7 << 3.5 << 3.5 << 2.0
            << rows({".......", "...#...", "..###..", ".#####.", "..###..", "...#...", "......."});
        // From the corner (3,3), centres lie 0.5 or 1.5 away on each axis: (1.5, 0.5) gives about
        // 1.58 < 1.6 and is inked, while (1.5, 1.5) gives about 2.12 and is not.
        QTest::newRow("radius 1.6 on a pixel corner")
            << 6 << 6 << 3.0 << 3.0 << 1.6
            << rows({"......", "..##..", ".####.", ".####.", "..##..", "......"});
        QTest::newRow("radius 1 on a centre is a plus")
            << 5 << 5 << 2.5 << 2.5 << 1.0 << rows({".....", "..#..", ".###.", "..#..", "....."});
        QTest::newRow("radius 0 on a centre: that pixel")
            << 5 << 5 << 2.5 << 2.5 << 0.0 << rows({".....", ".....", "..#..", ".....", "....."});
        QTest::newRow("radius 0 on a corner: the four around it")
            << 5 << 5 << 2.0 << 2.0 << 0.0 << rows({".....", ".##..", ".##..", ".....", "....."});
        // The nearest centres are about 0.71 away, beyond the radius, so the disc falls back to
        // the nearest pixels, and all four tie.
        QTest::newRow("radius 0.5 on a corner reaches no centre: the four nearest")
            << 5 << 5 << 2.0 << 2.0 << 0.5 << rows({".....", ".##..", ".##..", ".....", "....."});
        // The centre lies on a vertical pixel edge in row 2, so columns 1 and 2 tie at 0.5 away.
        QTest::newRow("sub-pixel on a vertical edge: the two beside it")
            << 5 << 5 << 2.0 << 2.5 << 0.2 << rows({".....", ".....", ".##..", ".....", "....."});
        // The nearest centre to (2.2, 1.7) is (2.5, 1.5), so pixel (2, 1).
        QTest::newRow("sub-pixel off centre: the one nearest")
            << 5 << 5 << 2.2 << 1.7 << 0.3 << rows({".....", "..#..", ".....", ".....", "....."});
        QTest::newRow("negative radius counts as its size")
            << 5 << 5 << 2.5 << 2.5 << -1.0 << rows({".....", "..#..", ".###.", "..#..", "....."});
        QTest::newRow("partly outside: clipped, not shifted")
            << 4 << 4 << 0.5 << 0.5 << 1.0 << rows({"##..", "#...", "....", "...."});
        // The nearest pixel is column -1, outside the buffer; it is dropped rather than moved to
        // column 0.
        QTest::newRow("tiny, nearest pixel just outside: nothing")
            << 4 << 4 << -0.1 << 1.5 << 0.2 << rows({"....", "....", "....", "...."});
    }
    // Also compares the returned rectangle when nothing was inked, so an empty result must match
    // the bounds of an empty canvas.
    void discCoversCentresWithinItsRadius()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, radius);
        QFETCH(QString, expected);

        RasterCanvas canvas(width, height);
        const raster::PixelRect touched = disc(canvas, x, y, radius);
        QCOMPARE(canvas.picture(), expected);
        QCOMPARE(touched, canvas.inkedBounds());
    }

    void boxCoversCentresInside_data()
    {
        QTest::addColumn<double>("x1");
        QTest::addColumn<double>("y1");
        QTest::addColumn<double>("x2");
        QTest::addColumn<double>("y2");
        QTest::addColumn<QString>("expected");

        // The box covers x centres 1.5, 2.5 and 3.5 (columns 1 to 3) and y centres 1.5 and 2.5
        // (rows 1 and 2); the canvas is 6 by 5.
        QTest::newRow("corners on centres, edges included")
            << 1.5 << 1.5 << 3.5 << 2.5 << rows({"......", ".###..", ".###..", "......", "......"});
        // No centre of the form k + 0.5 lies in 1.6..2.4 on either axis.
        QTest::newRow("between centres: nothing")
            << 1.6 << 1.6 << 2.4 << 2.4 << rows({"......", "......", "......", "......", "......"});
        QTest::newRow("zero width on a centre line")
            << 2.5 << 0.7 << 2.5 << 3.2 << rows({"......", "..#...", "..#...", "......", "......"});
        QTest::newRow("beyond two edges: clipped")
            << 3.2 << -9.0 << 60.0 << 1.5 << rows({"...###", "...###", "......", "......", "......"});
    }
    void boxCoversCentresInside()
    {
        QFETCH(double, x1);
        QFETCH(double, y1);
        QFETCH(double, x2);
        QFETCH(double, y2);
        QFETCH(QString, expected);

        // Any pair of opposite corners, in any order, is the same box.
        const double corners[][4] = {{x1, y1, x2, y2}, {x2, y2, x1, y1}, {x1, y2, x2, y1}, {x2, y1, x1, y2}};
        // Each corner order gets a new canvas, so ink from an earlier order cannot hide a missing
        // pixel.
        for (const auto& c : corners) {
            RasterCanvas canvas(6, 5);
            const raster::PixelRect touched = box(canvas, c[0], c[1], c[2], c[3]);
            QCOMPARE(canvas.picture(), expected);
            QCOMPARE(touched, canvas.inkedBounds());
        }
    }

    void segmentCoversNearestPixelPerCentreLine_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("x1");
        QTest::addColumn<double>("y1");
        QTest::addColumn<double>("x2");
        QTest::addColumn<double>("y2");
        QTest::addColumn<QString>("expected");

        QTest::newRow("horizontal, ends on centres included")
            << 6 << 3 << 1.5 << 1.5 << 4.5 << 1.5 << rows({"......", ".####.", "......"});
        // Only the centres 2.5 and 3.5 lie between 1.6 and 4.4, so columns 2 and 3.
        QTest::newRow("horizontal, ends short of centres")
            << 6 << 3 << 1.6 << 1.5 << 4.4 << 1.5 << rows({"......", "..##..", "......"});
        QTest::newRow("vertical")
            << 3 << 5 << 1.5 << 0.5 << 1.5 << 3.5 << rows({".#.", ".#.", ".#.", ".#.", "..."});
        // The slope is 0.5, so at the column centres 0.5 to 4.5 the line is at y = 1, 1.5, 2, 2.5,
        // 3. Whole values lie on row borders and ink both rows, giving columns 0, 2 and 4 two
        // pixels each.
        QTest::newRow("shallow down-right, ties take both rows")
            << 5 << 4 << 0.5 << 1.0 << 4.5 << 3.0 << rows({"#....", "###..", "..###", "....#"});
        QTest::newRow("shallow up-right, ties take both rows")
            << 5 << 4 << 0.5 << 3.0 << 4.5 << 1.0 << rows({"....#", "..###", "###..", "#...."});
        QTest::newRow("steep down-right, ties take both columns")
            << 4 << 5 << 1.0 << 0.5 << 2.0 << 4.5 << rows({"##..", ".#..", ".#..", ".#..", ".##."});
        QTest::newRow("steep down-left, ties take both columns")
            << 4 << 5 << 2.0 << 0.5 << 1.0 << 4.5 << rows({".##.", ".#..", ".#..", ".#..", "##.."});
        // Counted along x, three columns; counted along y it would be four.
        QTest::newRow("exact diagonal runs along x")
            << 5 << 5 << 0.7 << 0.5 << 3.7 << 3.5 << rows({".....", ".#...", "..#..", "...#.", "....."});
        QTest::newRow("a point on a centre: that pixel")
            << 5 << 4 << 2.5 << 1.5 << 2.5 << 1.5 << rows({".....", "..#..", ".....", "....."});
        // No column or row centre lies within the segment's extent, so the midpoint (1.9, 1.6)
        // picks the nearest centre, (1.5, 1.5): pixel (1, 1).
        QTest::newRow("too short for a centre line: the pixel nearest the midpoint")
            << 5 << 4 << 1.6 << 1.5 << 2.2 << 1.7 << rows({".....", ".#...", ".....", "....."});
        QTest::newRow("too short, midpoint on a corner: the four around it")
            << 5 << 4 << 1.75 << 1.75 << 2.25 << 2.25 << rows({".....", ".##..", ".##..", "....."});
        // The line passes centres from -3.5 to 1.5, but only columns 0 and 1 are inside the
        // buffer.
        QTest::newRow("entering from outside: clipped")
            << 4 << 3 << -3.5 << 1.5 << 1.5 << 1.5 << rows({"....", "##..", "...."});
    }
    void segmentCoversNearestPixelPerCentreLine()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, x1);
        QFETCH(double, y1);
        QFETCH(double, x2);
        QFETCH(double, y2);
        QFETCH(QString, expected);

        RasterCanvas forward(width, height);
        const raster::PixelRect touched = segment(forward, x1, y1, x2, y2);
        QCOMPARE(forward.picture(), expected);
        QCOMPARE(touched, forward.inkedBounds());

        // The reversed segment must ink the same pixels; only the forward call's rectangle is
        // checked.
        RasterCanvas backward(width, height);
        segment(backward, x2, y2, x1, y1);
        QCOMPARE(backward.picture(), expected);
    }

    // Random shapes on a 1/8-pixel grid, where both the rasteriser's doubles
    // and the model's integers are exact, in a clip smaller than the buffer.
    // Segments get a run of a power of two, so their slope is exact too.
    void matchesTheExactModel_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("reach"); // largest disc radius, pixels
        QTest::newRow("discs") << "disc" << 5;
        // Near the top and bottom of a big disc the edge moves many pixels
        // from one row to the next, further than a row's search walks.
        QTest::newRow("big discs, edges far apart on adjacent rows") << "disc" << 60;
        // With reach 0, shapes start at most 3 pixels past the buffer's left and top edges.
        QTest::newRow("boxes") << "box" << 0;
        QTest::newRow("segments") << "segment" << 0;
    }
    void matchesTheExactModel()
    {
        QFETCH(QString, shape);
        QFETCH(int, reach);
        // The clip lies inside the 23 by 17 buffer, leaving pixels outside it on which
        // guardsIntact is checked.
        const raster::PixelRect clip{2, 3, 20, 15};
        // A fixed seed makes every run draw the same shapes, so a failure can be repeated.
        std::mt19937 random(20240611);
        // A uniform coordinate in grid units between lo and hi pixels, both ends included.
        const auto grid = [&](int lo, int hi) {
            return std::uniform_int_distribution<long long>(lo * model::Grid, hi * model::Grid)(random);
        };
        const auto coin = [&] { return std::uniform_int_distribution<int>(0, 1)(random) == 1; };

        int inked = 0;
        for (int n = 0; n < 3000; ++n) {
            RasterCanvas canvas(23, 17, clip);
            const auto px = [](long long g) { return double(g) / model::Grid; };
            // Starts fall up to 3 + reach pixels past the buffer on every side, so shapes land
            // partly or wholly outside the clip.
            long long a = grid(-3 - reach, 26 + reach);
            long long b = grid(-3 - reach, 20 + reach);
            model::Pixels expected;
            raster::PixelRect touched;
            QString call;
            if (shape == "disc") {
                const long long r = grid(0, reach);
                expected = model::disc(a, b, r);
                touched = disc(canvas, px(a), px(b), px(r));
                call = QStringLiteral("disc %1 %2 r%3").arg(px(a)).arg(px(b)).arg(px(r));
            } else if (shape == "box") {
                // The opposite corner lies up to 6 pixels away on each axis with either sign, so
                // corner order varies.
                const long long c = a + grid(-6, 6);
                const long long d = b + grid(-6, 6);
                expected = model::box(a, b, c, d);
                touched = box(canvas, px(a), px(b), px(c), px(d));
                call = QStringLiteral("box %1 %2 %3 %4").arg(px(a)).arg(px(b)).arg(px(c)).arg(px(d));
            } else {
                // Run is plus or minus 2^k grid units for k in 0..7, and |rise| <= |run|, so the
                // slope lies in [-1, 1] and is exact; for example, run -8 with rise 3 gives
                // -0.375.
                const long long run = (1LL << std::uniform_int_distribution<int>(0, 7)(random)) * (coin() ? 1 : -1);
                const long long rise = std::uniform_int_distribution<long long>(-std::llabs(run), std::llabs(run))(random);
                long long c = a + run;
                long long d = b + rise;
                // After the swap, |dy| >= |dx|, which exercises the steep branch.
                if (coin()) { // steep: swap the roles of the axes
                    c = a + rise;
                    d = b + run;
                }
                expected = model::segment(a, b, c, d);
                touched = segment(canvas, px(a), px(b), px(c), px(d));
                call = QStringLiteral("segment %1 %2 %3 %4").arg(px(a)).arg(px(b)).arg(px(c)).arg(px(d));
            }
            const model::Pixels actual = inkedPixels(canvas);
            // The model ignores the clip, so it is clipped here before comparing.
            expected = insideClip(expected, clip);
            QVERIFY2(actual == expected, qPrintable(call + "\n  got      " + describe(actual)
                                                     + "\n  expected " + describe(expected)));
            // Checked after the pixel comparison, so a write outside the clip is reported even
            // when the pixels inside it match.
            QVERIFY2(canvas.guardsIntact(), qPrintable(call));
            QVERIFY2(touched == canvas.inkedBounds(), qPrintable(call));
            inked += int(actual.size());
        }
        QVERIFY(inked > 3000); // the shapes mostly landed inside the clip
    }

    // A client area larger than the picture kept for it: the clip reaches
    // past the buffer. Shapes land exactly where they land in a buffer that
    // holds the whole clip, and only the part inside the smaller buffer is
    // painted; the rectangle returned is that part's.
    void clipBeyondTheBufferPaintsTheSamePixelsInside()
    {
        // The clip fits in the 44 by 33 canvas but reaches past the 23 by 17 one.
        const raster::PixelRect clip{2, 3, 41, 30};
        std::mt19937 random(20261213);
        // Real-valued positions, not a grid: both canvases run the same arithmetic, so exactness
        // is not needed for them to agree.
        const auto at = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
        int inked = 0;
        for (int n = 0; n < 2000; ++n) {
            RasterCanvas whole(44, 33, clip);
            RasterCanvas kept(23, 17, clip);
            const double x = at(-25, 25), y = at(-18, 18), r = at(0, 9);
            const double x2 = x + at(-12, 12), y2 = y + at(-12, 12);
            const QString call = QStringLiteral("shape %1 at %2 %3 r%4 to %5 %6").arg(n % 3).arg(x).arg(y).arg(r).arg(x2).arg(y2);
            raster::PixelRect touched;
            // The kept canvas is drawn second, so touched ends up holding its rectangle, the one
            // checked below.
            for (RasterCanvas* c : {&whole, &kept}) {
                if (n % 3 == 0)
                    touched = raster::fillDisc(c->target(), x, y, r, RasterCanvas::Ink);
                else if (n % 3 == 1)
                    touched = raster::fillBox(c->target(), x, y, x2, y2, RasterCanvas::Ink);
                else
                    touched = raster::drawSegment(c->target(), x, y, x2, y2, RasterCanvas::Ink);
            }
            // Only pixels inside the smaller buffer are compared; the larger canvas's pixels
            // beyond it are not checked.
            for (int j = 0; j < kept.height; ++j)
                for (int i = 0; i < kept.width; ++i)
                    QVERIFY2(kept.inked(i, j) == whole.inked(i, j), qPrintable(call));
            QVERIFY2(kept.guardsIntact(), qPrintable(call));
            QVERIFY2(touched == kept.inkedBounds(), qPrintable(call));
            // Counts ink across all iterations for the check that most shapes reached the smaller
            // buffer.
            inked += kept.inkCount();
        }
        QVERIFY(inked > 2000);
    }
};

// Runs the slots without a Qt application object; these tests only draw into buffers.
QTEST_APPLESS_MAIN(TestRaster)
#include "tst_raster.moc"
