// Whether the X11 presenter sees a compositor: one owns the selection
// _NET_WM_CM_S<screen> of the window's screen. This test takes that
// selection itself, as a compositor starting would, and lets it go again,
// and the presenter's answer must follow: known at once when it is made,
// then asked again without waiting while frames go out.

#include "services/x11/X11Presenter.h"

#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace {

struct Connection {
    xcb_connection_t* c = nullptr;
    int screenNumber = 0;
    xcb_screen_t* screen = nullptr;

    Connection()
    {
        c = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(c))
            return;
        auto s = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int n = 0; n < screenNumber; ++n)
            xcb_screen_next(&s);
        screen = s.data;
    }
    ~Connection() { xcb_disconnect(c); }

    std::uint32_t window()
    {
        const std::uint32_t id = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, id, screen->root, 0, 0, 64, 64, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_flush(c);
        return id;
    }

    xcb_atom_t atom(const std::string& name)
    {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.c_str()), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    }

    // Waits until the server has handled every request sent so far.
    void sync() { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

    std::uint32_t owner(xcb_atom_t selection)
    {
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
        const std::uint32_t owner = reply ? reply->owner : XCB_NONE;
        std::free(reply);
        return owner;
    }
};

} // namespace

class TestX11Compositor : public QObject {
    Q_OBJECT

private slots:
    void followsTheCompositorsSelection()
    {
        Connection program;  // the presenter's connection
        Connection compositor;
        QVERIFY2(program.screen && compositor.screen, "no X server");
        const xcb_atom_t selection = compositor.atom("_NET_WM_CM_S" + std::to_string(compositor.screenNumber));
        if (compositor.owner(selection) != XCB_NONE)
            QSKIP("a compositor already runs on this X server");

        const auto before = X11Presenter::create(program.c, program.window());
        QVERIFY(before);
        QCOMPARE(before->timing(), Presenter::Timing::Untold);
        // Its question of this moment is answered before the selection is
        // taken: the next answer must come from a question asked later.
        program.sync();

        const std::uint32_t owner = compositor.window();
        xcb_set_selection_owner(compositor.c, owner, selection, XCB_CURRENT_TIME);
        xcb_flush(compositor.c);
        QCOMPARE(compositor.owner(selection), owner);
        const auto after = X11Presenter::create(program.c, program.window());
        QVERIFY(after);
        QCOMPARE(after->timing(), Presenter::Timing::XCompositor);
        program.sync();
        // The presenter made before hears of it within a second or two.
        QTRY_COMPARE_WITH_TIMEOUT(before->timing(), Presenter::Timing::XCompositor, 5000);

        xcb_set_selection_owner(compositor.c, XCB_NONE, selection, XCB_CURRENT_TIME);
        xcb_flush(compositor.c);
        QCOMPARE(compositor.owner(selection), std::uint32_t(XCB_NONE));
        QTRY_COMPARE_WITH_TIMEOUT(after->timing(), Presenter::Timing::Untold, 5000);
    }
};

QTEST_GUILESS_MAIN(TestX11Compositor)
#include "tst_x11compositor.moc"
