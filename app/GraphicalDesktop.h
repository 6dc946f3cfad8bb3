#pragma once

// The program is nothing without a window: started where there is no
// graphical desktop, it says so in one line and ends with status 1, rather
// than letting Qt abort and suggest a reinstall.

// The exit status when no window can be opened.
inline constexpr int NoDesktopStatus = 1;

// Whether the environment names a window system: an X display (DISPLAY), a
// Wayland display (WAYLAND_DISPLAY, WAYLAND_SOCKET) or a Qt platform chosen
// outright (QT_QPA_PLATFORM, e.g. offscreen for tests).
bool desktopNamed();

// Prints the line that says a graphical desktop is needed.
void reportNoDesktop();

// Qt paints only on screens of 15 bits per pixel or more: on an 8-bit
// (PseudoColor) X screen its windows stay empty and some widgets crash.
// Whether the screen the windows open on is deep enough, read from what Qt
// learnt of it while connecting, so it costs nothing at start-up. Needs the
// application object.
bool screenCanPaint();

// Prints the line that says the screen has too few colours.
void reportScreenCannotPaint();

// Around building the application object: Qt's messages are held back
// meanwhile, and if the window system cannot be reached (a DISPLAY with no
// server behind it, no Wayland compositor), the program prints one line with
// Qt's reason and ends with NoDesktopStatus instead of aborting. Once the
// object stands, passOnStartMessages hands the held messages on.
void holdStartMessages();
void passOnStartMessages();
