/*
 * Finds the screen whose root holds the window, interns _NET_WM_CM_S<screen> and asks once,
 * waiting, whether the selection has an owner. Later, runs() keeps that answer fresh without
 * blocking: it sends one GetSelectionOwner at most every AskEveryNs and reads the reply on a later
 * call.
 */
#include "services/x11/X11Compositor.h"
#include "services/x11/X11Reply.h"

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using x11reply::Owned;

// The number of the screen whose root the window lies on.
int screenOf(xcb_connection_t* c, std::uint32_t window)
{
    const Owned<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry)
        return -1;
    // Screens count by their place in the setup's root list, as the selection name does: a window
    // under the second root gives 1, so "_NET_WM_CM_S1".
    int n = 0;
    for (auto s = xcb_setup_roots_iterator(xcb_get_setup(c)); s.rem; xcb_screen_next(&s), ++n)
        if (s.data->root == geometry->root)
            return n;
    return -1;
}

} // namespace

X11Compositor::X11Compositor(xcb_connection_t* c, std::uint32_t window)
    : connection_(c)
{
    const int screen = screenOf(c, window);
    if (screen < 0)
        return;
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    const Owned<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.c_str()), nullptr));
    if (!atom)
        return;
    selection_ = atom->atom;
    const Owned<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr));
    runs_ = owner && owner->owner != XCB_NONE;
}

bool X11Compositor::runs(std::int64_t nowNs)
{
    // With no atom (screen or intern failed), the answer stays false and nothing is asked.
    if (!selection_)
        return false;
    if (pending_) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(connection_, pending_, &reply, &error)) {
            // On an error reply is null, so runs_ keeps its last answer.
            if (reply)
                runs_ = static_cast<xcb_get_selection_owner_reply_t*>(reply)->owner != XCB_NONE;
            std::free(reply);
            std::free(error);
            pending_ = 0;
        }
    } else if (nowNs - askedNs_ >= AskEveryNs) {
        askedNs_ = nowNs;
        pending_ = xcb_get_selection_owner(connection_, selection_).sequence;
        xcb_flush(connection_);
    }
    return runs_;
}
