#pragma once

#include <QImage>

// Every picture of the program icon, for the desktop (hicolor PNGs) and for
// the program's own windows alike. Each is made from hand-drawn pixel art
// (icons/mofupare-16.xpm, -24.xpm, -32.xpm) by whole-pixel scaling only:
// every pixel of the art becomes factor x factor pixels of one colour, then
// `crop` pixels are cut from each edge (the art's transparent margin; the
// four corners of what is left are then made clear). No
// pixel is ever blended, so the pictures stay crisp and keep the art's own
// colours.
struct IconPicture {
    int size;     // pixels, width and height
    int artSize;  // which hand-drawn art: 16, 24 or 32
    int factor;
    int crop;
};

// One row per installed size. 22 is the 24 art without its margin; 48 is
// the 24 art doubled, as 32 cannot be scaled to 48 by whole pixels.
inline constexpr IconPicture kIconPictures[] = {
    {16, 16, 1, 0}, {22, 24, 1, 1}, {24, 24, 1, 0},  {32, 32, 1, 0},
    {48, 24, 2, 0}, {64, 32, 2, 0}, {128, 32, 4, 0}, {256, 32, 8, 0},
};

constexpr bool picturesAddUp()
{
    int previous = 0;
    for (const IconPicture& p : kIconPictures) {
        if (p.size != p.artSize * p.factor - 2 * p.crop || p.size <= previous)
            return false;
        previous = p.size;
    }
    return true;
}
static_assert(picturesAddUp(), "each size is its art times the factor less the crop, in ascending order");

// The hand-drawn art of that size (16, 24 or 32), ARGB32; null otherwise.
QImage iconArt(int artSize);

QImage iconPicture(const IconPicture& picture);

// The crispest picture no larger than `pixels` square: a row of the table,
// or the 32 x 32 art scaled by a larger whole factor when that fits better.
// Null when even 16 does not fit.
QImage crispIconPicture(int pixels);
