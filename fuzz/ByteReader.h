#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Hands out a fuzz input a few bytes at a time. Past the end every read
// gives zeros, so any input, however short, decodes to a whole script.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return used_ >= size_; }

    std::uint8_t byte() { return empty() ? 0 : data_[used_++]; }

    std::uint16_t u16()
    {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | byte() << 8);
    }

    std::uint32_t u32()
    {
        const std::uint32_t low = u16();
        return low | std::uint32_t{u16()} << 16;
    }

    // Any bit pattern: NaNs, infinities and subnormals included.
    float anyFloat()
    {
        const std::uint32_t bits = u32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // An index into a table of `count` entries.
    std::size_t pick(std::size_t count) { return byte() % count; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t used_ = 0;
};
