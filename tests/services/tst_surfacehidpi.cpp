// On a screen with two device pixels to the logical pixel the picture is
// kept in device pixels: shapes come out crisp at the screen's resolution,
// not drawn at half size and scaled up, and mirror copies stay exact.

#include "SurfaceFixture.h"

#include <functional>

namespace {

// Aligned 2 x 2 blocks of device pixels that are not one colour: a picture
// drawn at logical resolution and scaled up has none.
int mixedBlocks(const QImage& image)
{
    int n = 0;
    for (int j = 0; j + 1 < image.height(); j += 2)
        for (int i = 0; i + 1 < image.width(); i += 2) {
            const QRgb p = image.pixel(i, j);
            n += image.pixel(i + 1, j) != p || image.pixel(i, j + 1) != p || image.pixel(i + 1, j + 1) != p;
        }
    return n;
}

} // namespace

class TestSurfaceHiDpi : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void pictureIsInDevicePixels()
    {
        ShownSurface s(QSize(61, 40));
        QCOMPARE(s.widget.devicePixelRatio(), 2.0);
        QCOMPARE(s.widget.picture().size(), QSize(122, 80));
        QCOMPARE(s.widget.ScaleWidth(), float(61 * s.tpp())); // twips stay logical
    }

    // A pointer position is the centre of a logical pixel, which is a device
    // pixel corner: the thin pen and the spray's dots fill that logical
    // pixel's four device pixels exactly.
    void tinyDiscsFillOneLogicalPixel_data()
    {
        QTest::addColumn<float>("radius");
        QTest::newRow("spray dot, 3 twips") << 3.f;
        QTest::newRow("thin pen, 10 twips") << 10.f;
    }
    void tinyDiscsFillOneLogicalPixel()
    {
        QFETCH(float, radius);
        ShownSurface s(QSize(40, 30));
        s.widget.FillColor(Red);
        s.widget.Circle(s.centreOf(20), s.centreOf(10), radius, Red);
        QCOMPARE(pixelsOf(s.widget.picture(), ShownRed), (PixelSet{{40, 20}, {41, 20}, {40, 21}, {41, 21}}));
    }

    void discEdgesAreFinerThanALogicalPixel()
    {
        ShownSurface s(QSize(60, 40));
        s.widget.FillColor(Red);
        s.widget.Circle(s.centreOf(30), s.centreOf(20), 100, Red);
        const QImage picture = s.widget.picture();
        QVERIFY(mixedBlocks(picture) > 0);
        QCOMPARE(strayPixels(picture, ShownRed), 0);
        QTRY_COMPARE(s.onScreen(), picture); // shown one to one, not rescaled
    }

    void mirrorCopiesAreMirrorImages()
    {
        ShownSurface s(QSize(51, 31)); // odd logical size, even device size
        s.widget.FillColor(Red);
        const auto mirror = [](float extent, float v) { return float(double(extent) / 2 + (double(extent) / 2 - v)); };
        const float W = s.widget.ScaleWidth(), H = s.widget.ScaleHeight();
        const auto stamp = [&](float x, float y) {
            s.widget.Circle(x, y, 50, Red);
            s.widget.Line(x - 50, y - 50, x + 50, y + 50, Red);
            s.widget.Line(x + 50, y - 50, x - 50, y + 50, Red);
        };
        for (const auto& [x, y] : {std::pair{s.centreOf(9), s.centreOf(7)}, std::pair{s.cornerOf(20), s.centreOf(3)}})
            for (float mx : {x, mirror(W, x)})
                for (float my : {y, mirror(H, y)})
                    stamp(mx, my);
        const QImage picture = s.widget.picture();
        QCOMPARE(picture.mirrored(true, false), picture);
        QCOMPARE(picture.mirrored(false, true), picture);
        QVERIFY(pixelsOf(picture, ShownRed).size() > 100);
    }

    void repaintCoversTheShapeInLogicalPixels()
    {
        ShownSurface s(QSize(100, 80));
        s.widget.FillColor(Red);
        s.widget.Circle(s.centreOf(30), s.centreOf(20), 50, Red);
        QTRY_VERIFY(!s.presented.isEmpty());
        const QRect device = boundsOf(pixelsOf(s.widget.picture(), ShownRed));
        const QRect logical(QPoint(device.left() / 2, device.top() / 2), QPoint(device.right() / 2, device.bottom() / 2));
        QCOMPARE(s.presented.size(), 1);
        QCOMPARE(s.presented.first().boundingRect(), logical.adjusted(-1, -1, 1, 1));
    }
};

int main(int argc, char** argv)
{
    // Before the application exists, so every window gets the ratio.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestSurfaceHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_surfacehidpi.moc"
