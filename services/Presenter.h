#pragma once

#include <QImage>
#include <QRect>

#include <vector>

// A way of the surface's frames to the screen that is not Qt's painting:
// the X11 and Wayland presenters. PresenterChoice picks one, or none.
class Presenter {
public:
    virtual ~Presenter() = default;

    // Copies each rectangle (device pixels) of the image to the screen; what
    // lies beyond the image shows black. False when nothing could be shown
    // now: the same rectangles, or more, are offered again a little later.
    virtual bool put(const QImage& image, const std::vector<QRect>& rects) = 0;

    // True when it paints the surface's window in Qt's place, so that Qt's
    // exposures are its to repaint; false when its frames lie over Qt's
    // painting, which stays beneath for the moments it does not cover.
    virtual bool replacesQtPainting() const = 0;
};
