#include "state/RandomSource.h"

float FixedStartRandom::next()
{
    // 24 random bits over 2^24: every value is an exact float below 1.
    // (std::generate_canonical<float> may round up to 1.0.)
    const auto bits = static_cast<std::uint32_t>(engine_() >> 8);
    return static_cast<float>(bits) * 0x1p-24f;
}
