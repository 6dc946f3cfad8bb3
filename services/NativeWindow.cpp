/*
 * Forwards each nativewindow call to its X11 implementation, passing the widget by pointer.
 */
#include "services/NativeWindow.h"
#include "services/x11/X11Edges.h"
#include "services/x11/X11WindowName.h"

namespace nativewindow {

void coverTouchedPixels(QWidget& nativeChild)
{
    x11edges::coverTouchedPixels(&nativeChild);
}

void setUncoveredColour(QWidget& topLevel, const QColor& colour)
{
    x11edges::setUncoveredColour(&topLevel, colour);
}

// The leading :: calls the global function of that name, not this one.
void keepWindowNameReadable(QWidget& topLevel)
{
    ::keepWindowNameReadable(topLevel);
}

} // namespace nativewindow
