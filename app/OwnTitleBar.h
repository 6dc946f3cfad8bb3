#pragma once

class QWidget;

// Where the compositor asks the client to draw the window's frame (GNOME's
// mutter), Qt 6.4 draws the same title bar for every window: minimise,
// maximise and close buttons whatever the window asked for. A window with
// a title bar of its own draws only what it asked for.

// Whether Qt draws the frames of its windows itself, told by a window
// that is already shown: only a frame drawn by Qt on Wayland has margins
// Qt knows of (a compositor's own frame has none that a client learns).
bool qtDrawsFrames(const QWidget& shownWindow);

// Gives a fixed-size top-level window, not yet shown, a title bar of its
// own: its icon, its title and a close button, nothing else; a press on
// the bar moves the window. Qt then draws no frame for it. The window
// grows by the bar and a border; its contents keep their size and move
// inside by the same amount.
void giveOwnTitleBar(QWidget& window);
