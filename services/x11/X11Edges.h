#pragma once

class QColor;
class QWidget;

// At a fractional device pixel ratio (1.75, "175 %") Qt gives a native child
// window its logical size times the ratio rounded to the nearest device
// pixel, while the top-level window around it may be a device pixel larger.
// The last column or row of the client area then belongs to no child and
// shows whatever lay beneath. Both functions do nothing off X11 and for a
// widget that has no X window yet.
namespace x11edges {

// Makes the widget's own X window reach every device pixel its logical
// rectangle touches: the far edges are rounded up, not to the nearest. Qt
// sets the window's size again on every resize, so call it after each.
void coverTouchedPixels(QWidget* nativeChild);

// The colour the X server fills a top-level window with where none of its
// children lies: a sliver the rounding still leaves shows this colour
// instead of what lay beneath. Call it before the window is first shown.
void setUncoveredColour(QWidget* topLevel, const QColor& colour);

} // namespace x11edges
