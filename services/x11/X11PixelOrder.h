#pragma once

#include <array>
#include <bit>
#include <cstdint>

// Whether an X server can take the image's 32-bit pixels as they lie in
// memory. A PutImage carries the pixels' bytes as they are; the server reads
// each 32-bit pixel in its own image byte order, whatever the client's. A
// pixel 0xffRRGGBB (QImage::Format_RGB32) held by a big-endian machine is
// the bytes ff RR GG BB, which a least-significant-byte-first server reads
// as 0xBBGGRRff: black comes out blue. Plain C++, and both byte orders are
// inputs, so either machine can check both cases.
namespace x11pixels {

enum class ByteOrder { LsbFirst, MsbFirst };

inline constexpr ByteOrder MachineOrder =
    std::endian::native == std::endian::little ? ByteOrder::LsbFirst : ByteOrder::MsbFirst;

// The four bytes of `pixel` in the memory of a machine of order `machine`.
constexpr std::array<std::uint8_t, 4> inMemory(std::uint32_t pixel, ByteOrder machine)
{
    const std::array<std::uint8_t, 4> lsbFirst{std::uint8_t(pixel), std::uint8_t(pixel >> 8),
                                               std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 24)};
    if (machine == ByteOrder::LsbFirst)
        return lsbFirst;
    return {lsbFirst[3], lsbFirst[2], lsbFirst[1], lsbFirst[0]};
}

// The 0xRRGGBB colour a server of order `server` shows for those bytes in a
// 24-bit TrueColor visual of 32 bits per pixel (the top byte is padding).
constexpr std::uint32_t shownColour(const std::array<std::uint8_t, 4>& bytes, ByteOrder server)
{
    const std::uint32_t read = server == ByteOrder::LsbFirst
        ? std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
            | std::uint32_t(bytes[3]) << 24
        : std::uint32_t(bytes[3]) | std::uint32_t(bytes[2]) << 8 | std::uint32_t(bytes[1]) << 16
            | std::uint32_t(bytes[0]) << 24;
    return read & 0xffffff;
}

// Whether the presenter may copy the image's pixels to the server as they
// are. Where it may not, the surface is left to Qt's painting, which
// converts them.
constexpr bool takesImagePixels(ByteOrder machine, ByteOrder server)
{
    return server == machine;
}

} // namespace x11pixels
