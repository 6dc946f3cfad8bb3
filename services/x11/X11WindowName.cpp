#include "services/x11/X11WindowName.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <xcb/xcb.h>

#include <langinfo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool localeIsUtf8()
{
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

xcb_atom_t utf8StringAtom(xcb_connection_t* c)
{
    static const char name[] = "UTF8_STRING";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The X connection when the windows are on X11. (Other platforms may offer
// the X11 interface too: offscreen does, with no connection.)
xcb_connection_t* x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

void writeWindowName(const QWidget& topLevel)
{
    xcb_connection_t* c = x11Connection();
    if (!c || !topLevel.testAttribute(Qt::WA_WState_Created))
        return;
    static const xcb_atom_t utf8String = utf8StringAtom(c);
    if (utf8String == XCB_ATOM_NONE)
        return;
    const QByteArray title = topLevel.windowTitle().toUtf8();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(topLevel.winId()), XCB_ATOM_WM_NAME,
                        utf8String, 8, static_cast<std::uint32_t>(title.size()), title.constData());
    xcb_flush(c);
}

// Qt writes WM_NAME when it makes the native window, when the title
// changes and again while it shows the window, after the show event: the
// write for that one waits until showing is done.
class WindowNameWriter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::WinIdChange:
        case QEvent::WindowTitleChange:
            writeWindowName(*static_cast<QWidget*>(watched));
            break;
        case QEvent::Show:
            // The window may be gone by the time the loop turns.
            QMetaObject::invokeMethod(
                this,
                [topLevel = QPointer<QWidget>(static_cast<QWidget*>(watched))] {
                    if (topLevel)
                        writeWindowName(*topLevel);
                },
                Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void keepWindowNameReadable(QWidget& topLevel)
{
    if (localeIsUtf8() || !x11Connection())
        return;
    topLevel.installEventFilter(new WindowNameWriter(&topLevel));
    writeWindowName(topLevel);  // the window may exist already
}
