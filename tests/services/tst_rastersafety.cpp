// A drag held far outside the window, and its mirror copies, hand the
// surface huge, infinite or NaN positions. Nothing may be written outside the
// clip rectangle, nothing non-finite may draw, and huge finite shapes that
// cross the clip still draw exactly their part of it.

#include "RasterCanvas.h"

#include <QtTest>

#include <limits>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double FloatMax = std::numeric_limits<float>::max();

// An 8 x 6 buffer whose clip leaves a guard ring one pixel wide. In the
// rasteriser's centred coordinates the clip's column centres are -2.5 .. 2.5
// and its row centres -1.5 .. 1.5.
RasterCanvas ringedCanvas()
{
    return RasterCanvas(8, 6, {1, 1, 7, 5});
}

// '.' is a clip pixel left as it was and '#' an inked one; the guard ring stays 'g' in every
// expected picture, so any write outside the clip shows up as a changed character.
const QString Untouched = rows({"gggggggg", "g......g", "g......g", "g......g", "g......g", "gggggggg"});
const QString AllOfTheClip = rows({"gggggggg", "g######g", "g######g", "g######g", "g######g", "gggggggg"});

} // namespace

class TestRasterSafety : public QObject {
    Q_OBJECT

private slots:
    // Per shape, a and b are a disc's centre with radius c, a box's first corner, or a segment's
    // first end; c and d are the other box corner or segment end.
    void extremeInput_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("d"); // unused by a disc: (a, b) radius c
        QTest::addColumn<QString>("expected");

        QTest::newRow("disc, NaN x") << "disc" << NaN << 0.0 << 2.0 << 0.0 << Untouched;
        QTest::newRow("disc, NaN y") << "disc" << 0.0 << NaN << 2.0 << 0.0 << Untouched;
        QTest::newRow("disc, NaN radius") << "disc" << 0.0 << 0.0 << NaN << 0.0 << Untouched;
        QTest::newRow("disc, infinite x") << "disc" << Inf << 0.0 << 2.0 << 0.0 << Untouched;
        QTest::newRow("disc, minus infinite y") << "disc" << 0.0 << -Inf << 2.0 << 0.0 << Untouched;
        QTest::newRow("disc, infinite radius") << "disc" << 0.0 << 0.0 << Inf << 0.0 << Untouched;
        QTest::newRow("disc, far away") << "disc" << 1e30 << -1e30 << 3.0 << 0.0 << Untouched;
        // The disc's nearest edge is at x = 1e30 - 9e29 = 1e29, still far right of the clip, so a
        // large radius alone must not draw.
        QTest::newRow("disc, far away with a huge radius short of the clip")
            << "disc" << 1e30 << 0.0 << 9e29 << 0.0 << Untouched;
        QTest::newRow("disc, largest float") << "disc" << FloatMax << FloatMax << 1.0 << 0.0 << Untouched;
        // The clip's corner is at (-3, -2); a disc reaching only to (-3.1, -2.1) lies wholly
        // outside it.
        QTest::newRow("disc, tiny just outside a corner") << "disc" << -3.2 << -2.2 << 0.1 << 0.0 << Untouched;
        // The nearest pixel centre, (-2.5, -1.5), is about 0.71 from the centre, well beyond the
        // 0.1 radius, yet a tiny disc touching the clip still inks that one pixel.
        QTest::newRow("disc, tiny on the clip's corner: the one nearest pixel inside")
            << "disc" << -3.0 << -2.0 << 0.1 << 0.0
            << rows({"gggggggg", "g#.....g", "g......g", "g......g", "g......g", "gggggggg"});
        QTest::newRow("disc, huge radius over everything") << "disc" << 0.0 << 0.0 << 1e30 << 0.0 << AllOfTheClip;
        // The right edge is at -1e7 - 1 + 1e7 = -1, so column centres -2.5 and -1.5 are inside and
        // -0.5 is not; at row offsets up to 1.8 the curve pulls the edge in by only about 1.6e-7.
        QTest::newRow("disc, huge one whose edge crosses the clip")
            << "disc" << -1e7 - 1.0 << 0.3 << 1e7 << 0.0
            << rows({"gggggggg", "g##....g", "g##....g", "g##....g", "g##....g", "gggggggg"});

        QTest::newRow("box, NaN corner") << "box" << NaN << -1.0 << 1.0 << 1.0 << Untouched;
        QTest::newRow("box, infinite corners") << "box" << -Inf << -Inf << Inf << Inf << Untouched;
        QTest::newRow("box, far away") << "box" << 1e30 << 1e30 << 2e30 << 2e30 << Untouched;
        QTest::newRow("box, largest floats around the clip")
            << "box" << -FloatMax << -FloatMax << FloatMax << FloatMax << AllOfTheClip;

        QTest::newRow("segment, NaN end") << "segment" << 0.0 << 0.0 << NaN << 1.0 << Untouched;
        QTest::newRow("segment, infinite end") << "segment" << 0.0 << 0.0 << Inf << 0.0 << Untouched;
        QTest::newRow("segment, far away") << "segment" << 1e30 << 1e30 << 2e30 << 1e30 << Untouched;
        // Row centres stop at -1.5 and the clip's top edge is at -2, so y = -3 misses it.
        QTest::newRow("segment, far ends, passing above the clip")
            << "segment" << -1e30 << -3.0 << 1e30 << -3.0 << Untouched;
        // y = 0.3 is nearest the row centre 0.5, the clip's third row.
        QTest::newRow("segment, far ends, across the clip")
            << "segment" << -1e30 << 0.3 << 1e30 << 0.3
            << rows({"gggggggg", "g......g", "g......g", "g######g", "g......g", "gggggggg"});
        QTest::newRow("segment, far ends, down the clip")
            << "segment" << 0.3 << -1e30 << 0.3 << 1e30
            << rows({"gggggggg", "g...#..g", "g...#..g", "g...#..g", "g...#..g", "gggggggg"});
        QTest::newRow("segment, far ends, diagonal through the clip")
            << "segment" << -1e30 << -1e30 << 1e30 << 1e30
            << rows({"gggggggg", "g.#....g", "g..#...g", "g...#..g", "g....#.g", "gggggggg"});
        // Ends given in the opposite order and at float's limits must ink the same pixels as the y
        // = x diagonal above.
        QTest::newRow("segment, largest floats, diagonal through the clip")
            << "segment" << FloatMax << FloatMax << -FloatMax << -FloatMax
            << rows({"gggggggg", "g.#....g", "g..#...g", "g...#..g", "g....#.g", "gggggggg"});
    }
    void extremeInput()
    {
        QFETCH(QString, shape);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, c);
        QFETCH(double, d);
        QFETCH(QString, expected);

        RasterCanvas canvas = ringedCanvas();
        // Any shape name other than "disc" or "box" draws a segment.
        const raster::PixelRect touched = shape == "disc" ? raster::fillDisc(canvas.target(), a, b, c, RasterCanvas::Ink)
            : shape == "box" ? raster::fillBox(canvas.target(), a, b, c, d, RasterCanvas::Ink)
                             : raster::drawSegment(canvas.target(), a, b, c, d, RasterCanvas::Ink);
        QCOMPARE(canvas.picture(), expected);
        QVERIFY(canvas.guardsIntact());
        // The returned rectangle must equal the bounds of the inked pixels, so it can be no wider
        // than what was drawn.
        QCOMPARE(touched, canvas.inkedBounds());
    }

    void emptyClipDrawsNothing()
    {
        // Left and right are both 2, a clip with no width.
        RasterCanvas canvas(4, 4, {2, 2, 2, 4});
        // Shapes that cover the whole buffer still report an empty rectangle when the clip is
        // empty.
        QVERIFY(raster::fillDisc(canvas.target(), 0, 0, 10, RasterCanvas::Ink).isEmpty());
        QVERIFY(raster::fillBox(canvas.target(), -5, -5, 5, 5, RasterCanvas::Ink).isEmpty());
        QVERIFY(raster::drawSegment(canvas.target(), -5, 0, 5, 0, RasterCanvas::Ink).isEmpty());
        QCOMPARE(canvas.inkCount(), 0);
    }
};

// No application object is made, since the rasteriser needs no widgets or event loop.
QTEST_APPLESS_MAIN(TestRasterSafety)
#include "tst_rastersafety.moc"
