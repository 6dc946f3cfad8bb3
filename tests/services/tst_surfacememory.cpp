// The picture the surface keeps is bounded: a window made huge, wide and
// then tall, keeps no more than the bound, and an image that cannot be had
// never costs the drawing already made.

#include "SurfaceFixture.h"

namespace {

std::uint64_t bytesOf(QSize size)
{
    return std::uint64_t(size.width()) * std::uint64_t(size.height()) * sizeof(QRgb);
}

QSize sizeOf(Picture::Size size)
{
    return QSize(size.width, size.height);
}

// Pixels of `colour` inside a rectangle of the picture.
PixelSet pixelsIn(const QImage& picture, const QRect& area, QRgb colour)
{
    PixelSet out;
    for (const auto& [i, j] : pixelsOf(picture.copy(area), colour))
        out.insert({i + area.x(), j + area.y()});
    return out;
}

} // namespace

class TestSurfaceMemory : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    // The bound the ctest definition expects on its X server
    // (MOFU_EXPECTED_BOUND, WIDTHxHEIGHT): 4096 x 4096, the ceiling, on the
    // test command's 1024 x 768 screen; 5000 x 4096 on a 5000 x 800 one,
    // whose width passes the ceiling.
    void boundCoversTheDesktopAndTheCeiling()
    {
        const QStringList expected = qEnvironmentVariable("MOFU_EXPECTED_BOUND").split(u'x');
        if (expected.size() != 2)
            QSKIP("MOFU_EXPECTED_BOUND names no bound (the ctest definitions set it)");
        SurfaceWidget widget;
        QCOMPARE(sizeOf(widget.keptPicture().bound()), QSize(expected[0].toInt(), expected[1].toInt()));
    }

    // Wide first, then tall: a grow-only image that followed each side on
    // its own would end up bound.width() + 3000 pixels square. The widget is
    // never shown, so no window system buffer of that size is made.
    void growingWideThenTallStaysWithinTheBound()
    {
        SurfaceWidget widget;
        widget.resize(200, 100);
        // 1440 twips an inch over 96 dots an inch, the X servers' logical DPI.
        constexpr double tpp = 15;
        QCOMPARE(widget.twipsPerPixel(), tpp);
        const auto twips = [](int pixel) { return float((pixel + 0.5) * tpp); };
        widget.FillColor(Red);
        widget.Circle(twips(40), twips(30), 150, Red);
        widget.FillColor(Green);
        widget.LineBox(twips(150), twips(60), twips(190), twips(90), Green);
        const QImage before = widget.picture();
        QVERIFY(pixelsOf(before, ShownRed).size() > 50);

        const QSize bound = sizeOf(widget.keptPicture().bound());
        const QSize beyond = bound + QSize(3000, 3000);
        widget.resize(beyond.width(), 100);
        widget.Circle(twips(bound.width() - 20), twips(50), 100, Green); // inside the bound
        QCOMPARE(widget.keptPicture().bytes(), bytesOf(QSize(bound.width(), 100)));

        widget.resize(beyond);
        widget.Circle(twips(bound.width() - 20), twips(bound.height() - 20), 100, Green);
        widget.Circle(twips(bound.width() + 500), twips(bound.height() + 500), 100, Green); // past it
        QCOMPARE(widget.keptPicture().bytes(), bytesOf(bound));
        QCOMPARE(widget.ScaleWidth(), float(beyond.width() * tpp)); // the client size is the window's

        widget.resize(200, 100);
        QCOMPARE(widget.picture(), before);
    }

    // The image for a larger window is refused: the old one stays, drawing
    // goes on inside it, the rest of the client area shows black, and the
    // next resize that gets its memory keeps everything drawn so far.
    void refusedImageKeepsTheDrawing()
    {
        ShownSurface s(QSize(100, 80));
        bool refuse = true;
        s.widget.keptPicture().mayAllocate = [&refuse](std::uint64_t) { return !refuse; };
        s.widget.FillColor(Red);
        s.widget.Circle(s.centreOf(30), s.centreOf(20), 150, Red);
        const PixelSet first = pixelsOf(s.widget.picture(), ShownRed);
        QVERIFY(!first.empty());

        s.widget.resize(160, 120);
        QTRY_COMPARE(s.widget.size(), QSize(160, 120));
        QCOMPARE(s.widget.keptPicture().bytes(), bytesOf(QSize(100, 80) * s.widget.devicePixelRatio()));
        s.widget.FillColor(Green);
        s.widget.Circle(s.centreOf(70), s.centreOf(60), 100, Green); // inside the old image
        s.widget.Circle(s.centreOf(130), s.centreOf(100), 100, Green); // outside it: not kept
        const QImage picture = s.widget.picture();
        QCOMPARE(picture.size(), QSize(160, 120));
        QCOMPARE(pixelsOf(picture, ShownRed), first);
        const QRect kept(0, 0, 100, 80);
        QVERIFY(!pixelsIn(picture, kept, ShownGreen).empty());
        QCOMPARE(pixelsOf(picture, ShownGreen), pixelsIn(picture, kept, ShownGreen));
        QTRY_COMPARE(s.onScreen(), picture); // black past the kept image

        refuse = false;
        s.widget.resize(170, 130);
        QTRY_COMPARE(s.widget.size(), QSize(170, 130));
        QCOMPARE(s.widget.keptPicture().bytes(), bytesOf(QSize(170, 130)));
        const QImage grown = s.widget.picture();
        QCOMPARE(grown.copy(0, 0, 160, 120), picture);
        QTRY_COMPARE(s.onScreen(), grown);
    }
};

QTEST_MAIN(TestSurfaceMemory)
#include "tst_surfacememory.moc"
