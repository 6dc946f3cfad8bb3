#include "app/GraphicalDesktop.h"

#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

// A message and where it came from; file, function and category point at
// string literals and static logging categories, so they outlive the call.
struct HeldMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

// The fewest bits per pixel that Qt's raster painting writes (RGB555).
constexpr int LeastPaintableDepth = 15;

QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> held;

void holdOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        held.append({type, context.file, context.line, context.function, context.category, text});
        return;
    }
    // The first thing Qt said is why (e.g. "could not connect to display :7");
    // the rest is about plugins and reinstalling, which would mislead here.
    const QString reason = held.isEmpty() ? text : held.constFirst().text;
    std::fprintf(stderr, "mofupare: cannot open a window on the graphical desktop: %s\n", qUtf8Printable(reason));
    std::fflush(stderr);
    std::_Exit(NoDesktopStatus);
}

} // namespace

bool desktopNamed()
{
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"})
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    return false;
}

void reportNoDesktop()
{
    std::fputs("mofupare: needs a graphical desktop (X11 or Wayland), but neither DISPLAY nor WAYLAND_DISPLAY is set\n",
               stderr);
}

bool screenCanPaint()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return !screen || screen->depth() >= LeastPaintableDepth;
}

void reportScreenCannotPaint()
{
    std::fprintf(stderr,
                 "mofupare: cannot paint on this screen: it has %d bits per pixel, and Qt needs %d or more\n",
                 QGuiApplication::primaryScreen()->depth(), LeastPaintableDepth);
}

void holdStartMessages()
{
    previousHandler = qInstallMessageHandler(holdOrFail);
}

void passOnStartMessages()
{
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& m : std::as_const(held))
        qt_message_output(m.type, QMessageLogContext(m.file, m.line, m.function, m.category), m.text);
    held.clear();
}
