#pragma once

#include "services/drawing/Raster.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <vector>

// A pixel buffer for rasteriser tests. Everything outside the clip
// rectangle, and the padding at the end of each row, holds a guard value, so
// a write outside the clip or a wrong stride shows up as a changed guard.
struct RasterCanvas {
    static constexpr std::uint32_t Clear = 0xff000000;
    static constexpr std::uint32_t Guard = 0xdeadbeef;
    static constexpr std::uint32_t Ink = 0xfffa0000;
    static constexpr int Padding = 3;

    int width;
    int height;
    raster::PixelRect clip;
    std::vector<std::uint32_t> pixels;

    RasterCanvas(int w, int h) : RasterCanvas(w, h, {0, 0, w, h}) {}
    RasterCanvas(int w, int h, raster::PixelRect clipRect)
        : width(w), height(h), clip(clipRect), pixels(std::size_t(stride()) * h, Guard)
    {
        for (int j = clip.top; j < std::min(clip.bottom, height); ++j)
            for (int i = clip.left; i < std::min(clip.right, width); ++i)
                pixels[j * stride() + i] = Clear;
    }

    int stride() const { return width + Padding; }
    raster::Target target() { return {pixels.data(), width, height, stride(), clip}; }

    // Buffer positions (pixel i spans [i, i + 1)) in the rasteriser's
    // coordinates, which are measured from the clip's centre.
    double u(double bufferX) const { return bufferX - (clip.left + clip.right) / 2.0; }
    double v(double bufferY) const { return bufferY - (clip.top + clip.bottom) / 2.0; }

    std::uint32_t at(int i, int j) const { return pixels[j * stride() + i]; }
    bool inked(int i, int j) const { return at(i, j) == Ink; }

    // One word per row: '#' ink, '.' clear, 'g' guard, '?' anything else.
    QString picture() const
    {
        QString out;
        for (int j = 0; j < height; ++j) {
            if (j)
                out += ' ';
            for (int i = 0; i < width; ++i)
                out += symbol(at(i, j));
        }
        return out;
    }

    // True when nothing but clip pixels changed, and only to ink.
    bool guardsIntact() const
    {
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < stride(); ++i) {
                const bool inside = i >= clip.left && i < std::min(clip.right, width) && j >= clip.top && j < clip.bottom;
                const std::uint32_t p = pixels[j * stride() + i];
                if (inside ? (p != Clear && p != Ink) : p != Guard)
                    return false;
            }
        return true;
    }

    // The smallest rectangle holding every inked pixel.
    raster::PixelRect inkedBounds() const
    {
        raster::PixelRect r;
        bool any = false;
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                if (inked(i, j)) {
                    r = any ? raster::PixelRect{std::min(r.left, i), std::min(r.top, j),
                                                std::max(r.right, i + 1), std::max(r.bottom, j + 1)}
                            : raster::PixelRect{i, j, i + 1, j + 1};
                    any = true;
                }
        return r;
    }

    int inkCount() const
    {
        int n = 0;
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                n += inked(i, j);
        return n;
    }

private:
    static QChar symbol(std::uint32_t p)
    {
        switch (p) {
        case Ink: return '#';
        case Clear: return '.';
        case Guard: return 'g';
        default: return '?';
        }
    }
};

// Rows of a small picture written one string per row, joined as picture().
inline QString rows(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines)
        out << QString::fromLatin1(l);
    return out.join(' ');
}
