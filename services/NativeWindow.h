#pragma once

class QColor;
class QWidget;

// What the program asks of the window system beyond Qt's own calls, said
// without naming one: each does what its window system needs and nothing
// elsewhere. Today only X11 needs them (x11/X11Edges.h, x11/X11WindowName.h
// tell why); a new platform that needs one adds its call in NativeWindow.cpp.
namespace nativewindow {

// Makes a native child window cover every device pixel its logical
// rectangle touches, at a fractional scale. Call it after every resize and
// move, and when it is shown.
void coverTouchedPixels(QWidget& nativeChild);

// The colour the window system shows where no child of a top-level window
// lies. Call it before the window is first shown.
void setUncoveredColour(QWidget& topLevel, const QColor& colour);

// Keeps the top-level window's title readable to the window manager
// whatever the locale. Call it once, before the window is shown.
void keepWindowNameReadable(QWidget& topLevel);

} // namespace nativewindow
