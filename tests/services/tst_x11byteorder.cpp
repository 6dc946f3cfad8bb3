// The X11 presenter copies the image's pixels to the server byte for byte,
// so it may do so only where the server reads them as the machine holds
// them. Both byte orders are inputs here, so every machine checks all four
// pairings, the big-endian machine beside a little-endian server included.

#include "services/x11/X11PixelOrder.h"

#include <QtTest>

using x11pixels::ByteOrder;

Q_DECLARE_METATYPE(ByteOrder)

namespace {

// Colours as the image holds them (0xffRRGGBB) and as a person should see
// them: the program's black, white, red and blue.
constexpr std::uint32_t Held[] = {0xff000000, 0xfffafafa, 0xfffa0000, 0xff0000fa};

} // namespace

class TestX11ByteOrder : public QObject {
    Q_OBJECT

private slots:
    // What a server shows of pixels copied as they lie in memory: right
    // where the orders agree; where they differ, the colours a big-endian
    // machine showed on a little-endian X server.
    void copiedPixelsAsTheServerReadsThem_data()
    {
        QTest::addColumn<ByteOrder>("machine");
        QTest::addColumn<ByteOrder>("server");
        QTest::addColumn<std::uint32_t>("held");
        QTest::addColumn<std::uint32_t>("shown");

        const auto Lsb = ByteOrder::LsbFirst;
        const auto Msb = ByteOrder::MsbFirst;
        QTest::newRow("little-endian machine, LSB-first server, red") << Lsb << Lsb << 0xfffa0000u << 0xfa0000u;
        QTest::newRow("big-endian machine, MSB-first server, red") << Msb << Msb << 0xfffa0000u << 0xfa0000u;
        QTest::newRow("big-endian on LSB-first: black shows blue") << Msb << Lsb << 0xff000000u << 0x0000ffu;
        QTest::newRow("big-endian on LSB-first: white shows bluish") << Msb << Lsb << 0xfffafafau << 0xfafaffu;
        QTest::newRow("big-endian on LSB-first: red shows cyan") << Msb << Lsb << 0xfffa0000u << 0x00faffu;
        QTest::newRow("big-endian on LSB-first: blue shows blue 255") << Msb << Lsb << 0xff0000fau << 0x0000ffu;
        QTest::newRow("little-endian on MSB-first: red shows swapped") << Lsb << Msb << 0xfffa0000u << 0x00faffu;
    }
    void copiedPixelsAsTheServerReadsThem()
    {
        QFETCH(ByteOrder, machine);
        QFETCH(ByteOrder, server);
        QFETCH(std::uint32_t, held);
        QFETCH(std::uint32_t, shown);
        QCOMPARE(x11pixels::shownColour(x11pixels::inMemory(held, machine), server), shown);
    }

    // The presenter takes the pixels exactly where every colour shows as
    // held; everywhere else Qt paints.
    void presenterTakesPixelsOnlyWhereTheyShowRight_data()
    {
        QTest::addColumn<ByteOrder>("machine");
        QTest::addColumn<ByteOrder>("server");
        QTest::addColumn<bool>("takes");

        const auto Lsb = ByteOrder::LsbFirst;
        const auto Msb = ByteOrder::MsbFirst;
        QTest::newRow("little-endian machine, LSB-first server") << Lsb << Lsb << true;
        QTest::newRow("little-endian machine, MSB-first server") << Lsb << Msb << false;
        QTest::newRow("big-endian machine, LSB-first server") << Msb << Lsb << false;
        QTest::newRow("big-endian machine, MSB-first server") << Msb << Msb << true;
    }
    void presenterTakesPixelsOnlyWhereTheyShowRight()
    {
        QFETCH(ByteOrder, machine);
        QFETCH(ByteOrder, server);
        QFETCH(bool, takes);

        QCOMPARE(x11pixels::takesImagePixels(machine, server), takes);
        if (!takes)
            return;
        for (const std::uint32_t held : Held)
            QCOMPARE(x11pixels::shownColour(x11pixels::inMemory(held, machine), server), held & 0xffffff);
    }

    // This machine's own order is the one the presenter is asked about.
    void machineOrderIsThisMachines()
    {
        const std::uint32_t probe = 0x01020304;
        std::uint8_t first = 0;
        std::memcpy(&first, &probe, 1);
        QCOMPARE(x11pixels::MachineOrder, first == 0x04 ? ByteOrder::LsbFirst : ByteOrder::MsbFirst);
    }
};

QTEST_APPLESS_MAIN(TestX11ByteOrder)
#include "tst_x11byteorder.moc"
