#include "accessibility/AccessibleRoles.h"
#include "app/CaptionFont.h"
#include "app/Form1.h"
#include "app/GraphicalDesktop.h"
#include "services/NativeWindow.h"

#include <QApplication>

int main(int, char* argv[])
{
    if (!desktopNamed()) {
        reportNoDesktop();
        return NoDesktopStatus;
    }
    // The program takes no arguments: Qt is handed the program name only.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    // Before the application object, which may already be asked for them.
    installAccessibleRoles();
    holdStartMessages();
    QApplication app(qtArgc, qtArgv);
    if (!screenCanPaint()) {
        // One line, as when there is no desktop: no window opens, and what
        // Qt said while connecting stays held back.
        reportScreenCannotPaint();
        return NoDesktopStatus;
    }
    passOnStartMessages();
    // The desktop entry's name is the Wayland app id; the application name
    // is the class of WM_CLASS on X11 (read when the first window is made).
    QGuiApplication::setDesktopFileName(QStringLiteral(MOFUPARE_APP_ID));
    QCoreApplication::setApplicationName(QStringLiteral(MOFUPARE_APP_ID));
    // Every motion report must stamp. Set after the application exists:
    // the X11 platform turns compression back on while it starts.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    installCaptionFont();

    Form1 window;
    nativewindow::keepWindowNameReadable(window);
    window.show();
    return QApplication::exec();
}
