#pragma once

#include <random>

// The program's one source of random numbers. Tests put a scripted sequence
// in its place.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // The next value, uniform in [0, 1); never 1.
    virtual float next() = 0;
};

// Starts from the same state in every run, so the same events always give
// the same picture.
class FixedStartRandom final : public RandomSource {
public:
    float next() override;

private:
    std::mt19937 engine_;  // default seed: fixed
};
