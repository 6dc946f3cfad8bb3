#pragma once

// Turns the client area's twips into the rasteriser's coordinates: device
// pixels measured from the client area's centre.
//
// The centre is W/2 and H/2 of the very ScaleWidth/ScaleHeight floats the
// pens read, halved exactly. A mirror copy at W - x then lands at the exact
// negative of x's position, because x - W/2 and (W - x) - W/2 are exact
// negatives before rounding and IEEE round-to-nearest is sign-symmetric, and
// so is the division by the scale.
struct TwipFrame {
    float width = 0;  // ScaleWidth, twips
    float height = 0; // ScaleHeight, twips
    double twipsPerDevicePixel = 15;

    double x(float twipsX) const { return (double(twipsX) - double(width) / 2) / twipsPerDevicePixel; }
    double y(float twipsY) const { return (double(twipsY) - double(height) / 2) / twipsPerDevicePixel; }
    double length(float twips) const { return double(twips) / twipsPerDevicePixel; }
};
