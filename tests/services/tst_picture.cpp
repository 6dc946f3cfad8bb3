// The picture the surface keeps, without a window: it grows to cover the
// client area within its bound and never shrinks, and a size whose byte
// count does not fit in 32 bits is worked out whole, never wrapped, on any
// machine.

#include "services/drawing/Picture.h"

#include <QtTest>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr double TwipsPerPixel = 15;
constexpr Color Red = 0x0000fa;
constexpr std::uint32_t HeldRed = 0xfffa0000;

TwipFrame frameOf(int width, int height)
{
    return {float(width * TwipsPerPixel), float(height * TwipsPerPixel), TwipsPerPixel};
}

void setClient(Picture& picture, int width, int height)
{
    picture.setClient(frameOf(width, height), {width, height});
}

// Twips of the centre of pixel p.
float centreOf(int p)
{
    return float((p + 0.5) * TwipsPerPixel);
}

std::uint32_t at(const Picture& picture, int column, int row)
{
    return picture.pixels()[std::size_t(row) * std::size_t(picture.width()) + std::size_t(column)];
}

} // namespace

class TestPicture : public QObject {
    Q_OBJECT

private slots:
    void boundIsTheDesktopOrTheCeiling_data()
    {
        QTest::addColumn<int>("desktopWidth");
        QTest::addColumn<int>("desktopHeight");
        QTest::addColumn<int>("boundWidth");
        QTest::addColumn<int>("boundHeight");
        QTest::newRow("no desktop known") << 0 << 0 << 4096 << 4096;
        QTest::newRow("a small desktop") << 1920 << 1080 << 4096 << 4096;
        QTest::newRow("three 4K screens side by side") << 11520 << 2160 << 11520 << 4096;
    }
    void boundIsTheDesktopOrTheCeiling()
    {
        QFETCH(int, desktopWidth);
        QFETCH(int, desktopHeight);
        QFETCH(int, boundWidth);
        QFETCH(int, boundHeight);
        QCOMPARE(Picture::boundFor({desktopWidth, desktopHeight}), (Picture::Size{boundWidth, boundHeight}));
    }

    // A shrink keeps what it hides; growing again shows it where it was,
    // area never covered is black, and the clip follows the client area.
    void growsOnlyAndKeepsItsPixels()
    {
        Picture picture;
        picture.setBound({64, 64});
        setClient(picture, 20, 10);
        picture.setFill(Red);
        QCOMPARE(picture.box(centreOf(15), centreOf(5), centreOf(17), centreOf(7)),
                 (raster::PixelRect{15, 5, 18, 8}));

        setClient(picture, 8, 30);
        QCOMPARE(picture.width(), 20);
        QCOMPARE(picture.height(), 30);
        QVERIFY(picture.disc(centreOf(15), centreOf(5), 100).isEmpty());  // outside the client area

        setClient(picture, 30, 30);
        QCOMPARE(picture.width(), 30);
        QCOMPARE(picture.bytes(), std::uint64_t(30 * 30 * 4));
        for (int row = 0; row < 30; ++row)
            for (int column = 0; column < 30; ++column) {
                const bool drawn = column >= 15 && column < 18 && row >= 5 && row < 8;
                QCOMPARE(at(picture, column, row), drawn ? HeldRed : Picture::Black);
            }
    }

    // The client area past the bound: only the part inside it is kept, and
    // shapes are still placed about the whole client area's centre.
    void keepsNoMoreThanTheBound()
    {
        Picture picture;
        picture.setBound({16, 12});
        setClient(picture, 40, 30);
        QCOMPARE(picture.width(), 16);
        QCOMPARE(picture.height(), 12);
        picture.setFill(Red);
        QCOMPARE(picture.box(centreOf(14), centreOf(10), centreOf(20), centreOf(20)),
                 (raster::PixelRect{14, 10, 16, 12}));
        QVERIFY(picture.disc(centreOf(30), centreOf(20), 45).isEmpty());
    }

    // Byte counts past 32 bits: the picture asks for exactly the bytes the
    // size needs, worked out in 64 bits, or (where the address space cannot
    // hold them, as on a 32-bit machine) asks nothing; refused either way,
    // it keeps what it held and goes on drawing inside it.
    void hugeSizesAreCountedWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<std::uint64_t>("bytes");
        QTest::newRow("the ceiling, 4096 a side: 64 MiB") << 4096 << 4096 << std::uint64_t(64) * 1024 * 1024;
        QTest::newRow("65536 x 16385: just past 2^32 bytes")
            << 65536 << 16385 << std::uint64_t(4'295'229'440);
        QTest::newRow("46341 a side: more pixels than an int holds")
            << 46341 << 46341 << std::uint64_t(8'589'953'124);
    }
    void hugeSizesAreCountedWhole()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(std::uint64_t, bytes);

        Picture picture;
        picture.setBound({width, height});
        setClient(picture, 40, 30);
        picture.setFill(Red);
        picture.disc(centreOf(10), centreOf(10), 30);
        std::vector<std::uint64_t> asked;
        picture.mayAllocate = [&asked](std::uint64_t b) {
            asked.push_back(b);
            return false;
        };

        setClient(picture, width, height);
        const bool addressable = bytes <= std::uint64_t(std::numeric_limits<std::ptrdiff_t>::max())
            && bytes <= std::uint64_t(std::numeric_limits<std::size_t>::max());
        QCOMPARE(asked, addressable ? std::vector<std::uint64_t>{bytes} : std::vector<std::uint64_t>{});
        QCOMPARE(picture.width(), 40);
        QCOMPARE(picture.height(), 30);
        QCOMPARE(at(picture, 10, 10), HeldRed);
        // Drawing goes on inside the old pixels, placed in the huge client area.
        QCOMPARE(picture.box(centreOf(30), centreOf(20), centreOf(31), centreOf(21)),
                 (raster::PixelRect{30, 20, 32, 22}));
        QVERIFY(picture.disc(centreOf(width - 5), centreOf(height - 5), 45).isEmpty());
    }

    // Colours as the pens pass them (red lowest) as Qt's RGB32 holds them.
    void coloursAreHeldAsRgb32()
    {
        QCOMPARE(Picture::pixelOf(0x00327d10), std::uint32_t(0xff107d32));
        QCOMPARE(Picture::pixelOf(0), Picture::Black);
    }
};

QTEST_APPLESS_MAIN(TestPicture)
#include "tst_picture.moc"
