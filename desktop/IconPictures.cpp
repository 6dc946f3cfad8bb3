#include "desktop/IconPictures.h"

#include "desktop/icons/mofupare-16.xpm"
#include "desktop/icons/mofupare-24.xpm"
#include "desktop/icons/mofupare-32.xpm"

#include <utility>

namespace {

// Whole-pixel scaling: each source pixel becomes factor x factor copies.
// QImage::scaled would do the same with Qt::FastTransformation, but this
// states the rule instead of relying on a sampling detail.
QImage scaledByWholePixels(const QImage& art, int factor, int crop)
{
    const int size = art.width() * factor - 2 * crop;
    QImage out(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* source = reinterpret_cast<const QRgb*>(art.constScanLine((y + crop) / factor));
        for (int x = 0; x < size; ++x)
            line[x] = source[(x + crop) / factor];
    }
    return out;
}

} // namespace

QImage iconArt(int artSize)
{
    const char* const* xpm = artSize == 16 ? mofupare_16_xpm
                           : artSize == 24 ? mofupare_24_xpm
                           : artSize == 32 ? mofupare_32_xpm
                                           : nullptr;
    return xpm ? QImage(xpm).convertToFormat(QImage::Format_ARGB32) : QImage();
}

QImage iconPicture(const IconPicture& picture)
{
    QImage out = scaledByWholePixels(iconArt(picture.artSize), picture.factor, picture.crop);
    // Cut out of its margin, the art keeps clear corners, as the 16 x 16
    // art does: no size shows a square on a coloured panel.
    if (picture.crop > 0) {
        const int last = out.width() - 1;
        for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
            out.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    return out;
}

QImage crispIconPicture(int pixels)
{
    const IconPicture* best = nullptr;
    for (const IconPicture& p : kIconPictures)
        if (p.size <= pixels)
            best = &p;
    const int factor = pixels / 32;
    if (factor >= 1 && (!best || 32 * factor > best->size))
        return scaledByWholePixels(iconArt(32), factor, 0);
    return best ? iconPicture(*best) : QImage();
}
