// The X11 presenter copies the image's pixels to the server byte for byte,
// so it may do so only where the server reads them as the image means them:
// the decision it makes from the server's setup values and this machine's
// byte order. Both byte orders are inputs here, so every machine checks
// every pairing, the big-endian machine beside a little-endian server
// included.

#include "services/x11/X11PixelOrder.h"

#include <QtTest>

#include <cstring>

Q_DECLARE_METATYPE(xcb_image_order_t)

namespace {

constexpr xcb_image_order_t Lsb = XCB_IMAGE_ORDER_LSB_FIRST;
constexpr xcb_image_order_t Msb = XCB_IMAGE_ORDER_MSB_FIRST;

// A visual's class, as the protocol numbers them.
constexpr int TrueColor = 4;
constexpr int DirectColor = 5;
constexpr int PseudoColor = 3;

struct Masks {
    std::uint32_t red, green, blue;
};
constexpr Masks Rgb{0xff0000, 0x00ff00, 0x0000ff};
constexpr Masks Bgr{0x0000ff, 0x00ff00, 0xff0000};
constexpr Masks Rgb565{0xf800, 0x07e0, 0x001f};

} // namespace

Q_DECLARE_METATYPE(Masks)

class TestX11ByteOrder : public QObject {
    Q_OBJECT

private slots:
    void presenterTakesThePixelsOnlyWhereTheServerReadsThemRight_data()
    {
        QTest::addColumn<xcb_image_order_t>("machine");
        QTest::addColumn<xcb_image_order_t>("server");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("bitsPerPixel");
        QTest::addColumn<int>("visualClass");
        QTest::addColumn<Masks>("masks");
        QTest::addColumn<bool>("takes");

        // The four pairings of byte orders, each with 32 and 24 bits per
        // pixel and with RGB and BGR masks.
        QTest::newRow("little-endian, LSB-first, 32 bpp, RGB") << Lsb << Lsb << 24 << 32 << TrueColor << Rgb << true;
        QTest::newRow("little-endian, LSB-first, 32 bpp, BGR") << Lsb << Lsb << 24 << 32 << TrueColor << Bgr << false;
        QTest::newRow("little-endian, LSB-first, 24 bpp, RGB") << Lsb << Lsb << 24 << 24 << TrueColor << Rgb << false;
        QTest::newRow("little-endian, LSB-first, 24 bpp, BGR") << Lsb << Lsb << 24 << 24 << TrueColor << Bgr << false;
        QTest::newRow("little-endian, MSB-first, 32 bpp, RGB") << Lsb << Msb << 24 << 32 << TrueColor << Rgb << false;
        QTest::newRow("little-endian, MSB-first, 32 bpp, BGR") << Lsb << Msb << 24 << 32 << TrueColor << Bgr << false;
        QTest::newRow("little-endian, MSB-first, 24 bpp, RGB") << Lsb << Msb << 24 << 24 << TrueColor << Rgb << false;
        QTest::newRow("little-endian, MSB-first, 24 bpp, BGR") << Lsb << Msb << 24 << 24 << TrueColor << Bgr << false;
        QTest::newRow("big-endian, MSB-first, 32 bpp, RGB") << Msb << Msb << 24 << 32 << TrueColor << Rgb << true;
        QTest::newRow("big-endian, MSB-first, 32 bpp, BGR") << Msb << Msb << 24 << 32 << TrueColor << Bgr << false;
        QTest::newRow("big-endian, MSB-first, 24 bpp, RGB") << Msb << Msb << 24 << 24 << TrueColor << Rgb << false;
        QTest::newRow("big-endian, MSB-first, 24 bpp, BGR") << Msb << Msb << 24 << 24 << TrueColor << Bgr << false;
        // The s390x case: black came out blue.
        QTest::newRow("big-endian, LSB-first, 32 bpp, RGB") << Msb << Lsb << 24 << 32 << TrueColor << Rgb << false;
        QTest::newRow("big-endian, LSB-first, 32 bpp, BGR") << Msb << Lsb << 24 << 32 << TrueColor << Bgr << false;
        QTest::newRow("big-endian, LSB-first, 24 bpp, RGB") << Msb << Lsb << 24 << 24 << TrueColor << Rgb << false;
        QTest::newRow("big-endian, LSB-first, 24 bpp, BGR") << Msb << Lsb << 24 << 24 << TrueColor << Bgr << false;

        // The window and its visual.
        QTest::newRow("a 16-bit window") << Lsb << Lsb << 16 << 32 << TrueColor << Rgb565 << false;
        QTest::newRow("a 32-bit window (alpha)") << Lsb << Lsb << 32 << 32 << TrueColor << Rgb << false;
        QTest::newRow("DirectColor, RGB masks") << Lsb << Lsb << 24 << 32 << DirectColor << Rgb << false;
        QTest::newRow("PseudoColor") << Lsb << Lsb << 24 << 32 << PseudoColor << Masks{0, 0, 0} << false;
        QTest::newRow("no depth-24 pixmap format") << Lsb << Lsb << 24 << 0 << TrueColor << Rgb << false;
    }
    void presenterTakesThePixelsOnlyWhereTheServerReadsThemRight()
    {
        QFETCH(xcb_image_order_t, machine);
        QFETCH(xcb_image_order_t, server);
        QFETCH(int, depth);
        QFETCH(int, bitsPerPixel);
        QFETCH(int, visualClass);
        QFETCH(Masks, masks);
        QFETCH(bool, takes);

        const x11pixels::ServerPixels setup{server,
                                            std::uint8_t(depth),
                                            std::uint8_t(bitsPerPixel),
                                            std::uint8_t(visualClass),
                                            masks.red,
                                            masks.green,
                                            masks.blue};
        QCOMPARE(x11pixels::takesRgb32(setup, machine), takes);
    }

    // The protocol's numbers for what the rows above name.
    void rowsUseTheProtocolsNumbers()
    {
        QCOMPARE(int(XCB_IMAGE_ORDER_LSB_FIRST), 0);
        QCOMPARE(int(XCB_IMAGE_ORDER_MSB_FIRST), 1);
        QCOMPARE(int(XCB_VISUAL_CLASS_TRUE_COLOR), TrueColor);
        QCOMPARE(int(XCB_VISUAL_CLASS_DIRECT_COLOR), DirectColor);
        QCOMPARE(int(XCB_VISUAL_CLASS_PSEUDO_COLOR), PseudoColor);
    }

    // This machine's own order is the one the presenter is asked about.
    void machineOrderIsThisMachines()
    {
        const std::uint32_t probe = 0x01020304;
        std::uint8_t first = 0;
        std::memcpy(&first, &probe, 1);
        QCOMPARE(x11pixels::MachineOrder, first == 0x04 ? Lsb : Msb);
    }
};

QTEST_APPLESS_MAIN(TestX11ByteOrder)
#include "tst_x11byteorder.moc"
