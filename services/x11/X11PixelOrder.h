#pragma once

#include <xcb/xcb.h>

#include <bit>
#include <cstdint>

// Whether an X server can take a QImage::Format_RGB32 image's pixels as they
// lie in memory. A PutImage carries the pixels' bytes as they are; the
// server reads each pixel in its own image byte order, whatever the
// client's. A pixel 0xffRRGGBB held by a big-endian machine is the bytes
// ff RR GG BB, which a least-significant-byte-first server reads as
// 0xBBGGRRff: black comes out blue. Plain values in, so every machine can
// check the decision for every server and for either byte order.
namespace x11pixels {

// This machine's byte order, in the words the X protocol uses for a
// server's image byte order.
inline constexpr xcb_image_order_t MachineOrder =
    std::endian::native == std::endian::little ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;

// What the server's connection setup and the window's visual say about a
// pixel, as the server sent them.
struct ServerPixels {
    xcb_image_order_t imageByteOrder;
    std::uint8_t windowDepth;
    // Bits per pixel of the server's depth-24 pixmap format; 0 when it
    // lists none.
    std::uint8_t depth24BitsPerPixel;
    std::uint8_t visualClass;  // an xcb_visual_class_t
    std::uint32_t redMask, greenMask, blueMask;
};

// Why the presenter may not copy the image's pixels to the server as they
// are, or null when it may: it may for 24-bit TrueColor, 0xRRGGBB in 32-bit
// pixels of the machine's byte order. Where it may not, the surface is left
// to Qt's painting, which converts them.
constexpr const char* whyNotRgb32(const ServerPixels& server, xcb_image_order_t machine)
{
    if (server.windowDepth != 24)
        return "the window's depth is not 24 bits";
    if (server.imageByteOrder != machine)
        return "the server's image byte order is not this machine's";
    if (server.depth24BitsPerPixel != 32)
        return "the server keeps 24-bit pixels in other than 32 bits";
    if (server.visualClass != XCB_VISUAL_CLASS_TRUE_COLOR || server.redMask != 0xff0000
        || server.greenMask != 0x00ff00 || server.blueMask != 0x0000ff)
        return "the window's visual is not TrueColor 0xRRGGBB";
    return nullptr;
}

constexpr bool takesRgb32(const ServerPixels& server, xcb_image_order_t machine)
{
    return whyNotRgb32(server, machine) == nullptr;
}

} // namespace x11pixels
