// Which X11 windows the presenter takes on, decided from what the real
// server says in its connection setup: the image byte order, the depth-24
// pixmap format's bits per pixel and the window visual's class and masks.
// Each row changes one of those values in this client's copy of the setup,
// as a server of another kind would have sent it, and asks
// X11Presenter::create about a real window on the real server. Only a
// server that reads 0xRRGGBB pixels in 32-bit words of this machine's byte
// order may be handed the picture's pixels as they are; every other one is
// left to Qt's painting (create answers null).

#include "services/x11/X11Presenter.h"

#include <QtTest>

#include <xcb/xcb.h>

#include <bit>
#include <cstdlib>
#include <functional>

namespace {

constexpr std::uint8_t MachineImageOrder =
    std::endian::native == std::endian::little ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;
constexpr std::uint8_t OtherImageOrder =
    MachineImageOrder == XCB_IMAGE_ORDER_LSB_FIRST ? XCB_IMAGE_ORDER_MSB_FIRST : XCB_IMAGE_ORDER_LSB_FIRST;

// The parts of the setup a row may change, found once per connection.
struct SetupParts {
    xcb_setup_t* setup = nullptr;
    xcb_format_t* depth24Format = nullptr;
    xcb_visualtype_t* rootVisual = nullptr;
    xcb_screen_t* screen = nullptr;
};

SetupParts partsOf(xcb_connection_t* c)
{
    SetupParts parts;
    // xcb keeps the setup the server sent in memory of its own, which no
    // request reads again: a test may stand in for another server there.
    parts.setup = const_cast<xcb_setup_t*>(xcb_get_setup(c));
    for (auto f = xcb_setup_pixmap_formats_iterator(parts.setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24)
            parts.depth24Format = f.data;
    parts.screen = xcb_setup_roots_iterator(parts.setup).data;
    for (auto d = xcb_screen_allowed_depths_iterator(parts.screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == parts.screen->root_visual)
                parts.rootVisual = v.data;
    return parts;
}

using Change = std::function<void(SetupParts&)>;

} // namespace

Q_DECLARE_METATYPE(Change)

class TestX11VisualChoice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        QVERIFY2(connection_ && !xcb_connection_has_error(connection_), "no X server to connect to ($DISPLAY)");
        const SetupParts parts = partsOf(connection_);
        QVERIFY(parts.screen);
        // The rows below change one value of a server that passes, so the
        // server under test must be one: the test command's Xvfb is.
        if (parts.screen->root_depth != 24 || !parts.rootVisual || !parts.depth24Format)
            QSKIP("the X server's root window is not of depth 24");
        if (parts.setup->image_byte_order != MachineImageOrder || parts.depth24Format->bits_per_pixel != 32
            || parts.rootVisual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || parts.rootVisual->red_mask != 0xff0000
            || parts.rootVisual->green_mask != 0xff00 || parts.rootVisual->blue_mask != 0xff)
            QSKIP("the X server's root visual is not 0xRRGGBB TrueColor in 32-bit words of this machine's order");
    }

    void cleanupTestCase()
    {
        if (connection_)
            xcb_disconnect(connection_);
    }

    void presenterOnlyWhereThePixelsShowAsHeld_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("taken");

        QTest::newRow("TrueColor 0xRRGGBB, 32 bits, this machine's order") << Change([](SetupParts&) {}) << true;
        QTest::newRow("image byte order of the other kind of machine")
            << Change([](SetupParts& p) { p.setup->image_byte_order = OtherImageOrder; }) << false;
        QTest::newRow("depth 24 packed in 24 bits per pixel")
            << Change([](SetupParts& p) { p.depth24Format->bits_per_pixel = 24; }) << false;
        QTest::newRow("BGR masks") << Change([](SetupParts& p) {
            p.rootVisual->red_mask = 0xff;
            p.rootVisual->blue_mask = 0xff0000;
        }) << false;
        QTest::newRow("green in the top byte") << Change([](SetupParts& p) {
            p.rootVisual->red_mask = 0xff00;
            p.rootVisual->green_mask = 0xff0000;
        }) << false;
        QTest::newRow("DirectColor with the right masks")
            << Change([](SetupParts& p) { p.rootVisual->_class = XCB_VISUAL_CLASS_DIRECT_COLOR; }) << false;
        QTest::newRow("PseudoColor")
            << Change([](SetupParts& p) { p.rootVisual->_class = XCB_VISUAL_CLASS_PSEUDO_COLOR; }) << false;
    }
    void presenterOnlyWhereThePixelsShowAsHeld()
    {
        QFETCH(Change, change);
        QFETCH(bool, taken);

        SetupParts parts = partsOf(connection_);
        const xcb_setup_t setupBefore = *parts.setup;
        const xcb_format_t formatBefore = *parts.depth24Format;
        const xcb_visualtype_t visualBefore = *parts.rootVisual;
        change(parts);

        const std::uint32_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, parts.screen->root, 0, 0, 64, 48, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, parts.screen->root_visual, 0, nullptr);
        const bool made = X11Presenter::create(connection_, window) != nullptr;
        xcb_destroy_window(connection_, window);
        xcb_flush(connection_);

        *parts.setup = setupBefore;
        *parts.depth24Format = formatBefore;
        *parts.rootVisual = visualBefore;
        QVERIFY(!xcb_connection_has_error(connection_));
        QCOMPARE(made, taken);
    }

private:
    xcb_connection_t* connection_ = nullptr;
};

QTEST_APPLESS_MAIN(TestX11VisualChoice)
#include "tst_x11visualchoice.moc"
