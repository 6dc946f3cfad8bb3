#pragma once

#include <cstdint>

// A colour as the drawing code passes it: red in bits 0-7, green in 8-15,
// blue in 16-23, bits 24-31 zero. A full level is 250.
using Color = std::uint32_t;

// What the pens may do to the picture. Coordinates and radii are twips
// (1/1440 inch) from the top-left corner of the client area, y downward.
//
// Which pixels a shape covers (the Qt surface follows this exactly, so a
// mirrored call covers the mirrored pixels):
//  - A pixel is the unit square [i, i+1) x [j, j+1) of device pixels; a twip
//    position maps to the point it names, so a pointer reported on pixel p
//    stands for the centre of p.
//  - A shape covers the pixels whose centres it contains, edges included.
//  - Line: one pixel wide. Along its longer axis (x when the two are equal)
//    it covers, for every column (row) of pixel centres between its end
//    points, both ends included, the pixel of that column (row) whose centre
//    lies nearest the point where the segment crosses it, and both pixels
//    where two tie. The result does not depend on which end comes first.
//  - A Circle or Line that would cover no pixel covers the pixel or pixels
//    whose centres lie nearest its centre (for a Line, its midpoint), all of
//    them when they tie, so a very small shape never vanishes. A box between
//    pixel centres covers nothing.
//  - Ties are decided in double precision with coordinates measured from
//    the client area's centre, so mirror images tie alike.
//  - Everything is clipped to the current client area; a call with a
//    non-finite coordinate or radius draws nothing.
//  - The picture kept is bounded: on each side at most the larger of the
//    virtual desktop in device pixels and Picture::CeilingPerSide (Picture.h).
//    Past that bound a window larger still shows black and keeps nothing;
//    inside it every rule above holds unchanged, positions and mirrors
//    still measured from the whole client area.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // A solid disc of the given radius around (x, y), painted in FillColor;
    // `color` is its outline colour, which callers keep equal to FillColor.
    virtual void Circle(float x, float y, float radius, Color color) = 0;

    // A segment from (x1, y1) to (x2, y2) in `color`.
    virtual void Line(float x1, float y1, float x2, float y2, Color color) = 0;

    // A solid rectangle with opposite corners (x1, y1) and (x2, y2), painted
    // in FillColor, as `Line` with the box option: `color` is its outline.
    virtual void LineBox(float x1, float y1, float x2, float y2, Color color) = 0;

    // The fill of every later Circle and LineBox.
    virtual void FillColor(Color color) = 0;

    // The client area's current size in twips, read at the moment of drawing.
    virtual float ScaleWidth() const = 0;
    virtual float ScaleHeight() const = 0;
};
