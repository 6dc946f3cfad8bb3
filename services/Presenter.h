#pragma once

#include <QImage>
#include <QRect>

#include <vector>

class LatchPacing;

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

    // What the way to the screen tells of when frames reach it, which picks
    // their pacing (FramePacing.h).
    enum class Timing {
        Untold,        // nothing: no compositor, or one that reports nothing
        XCompositor,   // an X11 compositor gathers the frames into its pictures
        Reported,      // the compositor reports when each frame was shown
    };
    virtual Timing timing() const { return Timing::Untold; }

    // Hands the compositor's reports that came since the last call to the
    // pacing that learns from them; asked before each decision.
    virtual void reportShownFrames(LatchPacing&) {}
};
