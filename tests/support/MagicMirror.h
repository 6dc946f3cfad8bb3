#pragma once

// A pointer position mirrored about the client area's centre line as the
// magic modes hand it to the surface: size / 2 + (size / 2 - v), in double
// from single, handed back in single. The raster and surface tests feed
// the surface such positions and check that the pixels come out mirrored.
inline float mirroredTwips(float size, float v)
{
    return float(double(size) / 2 + (double(size) / 2 - double(v)));
}
