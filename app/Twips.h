#pragma once

#include <QRect>
#include <QtGlobal>

// Twips to logical pixels. The scale is the drawing surface's twipsPerPixel
// (1440 / logical DPI), so the About box is laid out by the same rule as
// the picture.
inline int twipsToPixels(double twips, double twipsPerPixel)
{
    return qRound(twips / twipsPerPixel);
}

inline QRect twipsRect(double left, double top, double width, double height, double twipsPerPixel)
{
    return {twipsToPixels(left, twipsPerPixel), twipsToPixels(top, twipsPerPixel),
            twipsToPixels(width, twipsPerPixel), twipsToPixels(height, twipsPerPixel)};
}
