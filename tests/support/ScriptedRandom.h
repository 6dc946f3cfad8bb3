#pragma once

#include "state/RandomSource.h"

#include <stdexcept>
#include <string>
#include <vector>

// Replays the given values in order and throws (failing the test) when asked
// for one more than it was given.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<float> values) : values_(std::move(values)) {}

    float next() override
    {
        if (taken_ >= values_.size())
            throw std::logic_error("random source asked for value " + std::to_string(taken_ + 1) + " of "
                                   + std::to_string(values_.size()) + " scripted");
        return values_[taken_++];
    }
    std::size_t taken() const { return taken_; }
    std::size_t left() const { return values_.size() - taken_; }

private:
    std::vector<float> values_;
    std::size_t taken_ = 0;
};

// Returns the same value forever and counts how often it was asked.
class ConstantRandom final : public RandomSource {
public:
    explicit ConstantRandom(float value) : value_(value) {}
    float next() override { ++taken_; return value_; }
    std::size_t taken() const { return taken_; }

private:
    float value_;
    std::size_t taken_ = 0;
};
