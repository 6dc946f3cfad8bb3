#pragma once

#include <cstdint>

// The budget of frames the surface may show itself (why: FramePacing.h):
// FramesPerWindow frames per display frame, as a bucket of that many frames
// that refills by one every third of a display frame, so after a rest up to
// three are shown at once and later ones wait for a refill.
//
// Plain C++ on nanoseconds the caller reads from its own clock.
class PresentBudget {
public:
    static constexpr int FramesPerWindow = 3;
    // One display frame until told: 60 Hz.
    static constexpr std::int64_t DefaultWindowNs = 16'666'667;

    explicit PresentBudget(std::int64_t windowNs = DefaultWindowNs) { setWindow(windowNs); }

    void setWindow(std::int64_t windowNs) { refillNs_ = windowNs / FramesPerWindow; }

    // A frame was shown at nowNs.
    void spend(std::int64_t nowNs)
    {
        // The bucket is full again at emptyAt_ + FramesPerWindow refills;
        // a frame shown takes one refill's worth.
        if (!started_ || nowNs > emptyAt_) {
            started_ = true;
            emptyAt_ = nowNs;
        }
        emptyAt_ += refillNs_;
    }

    // Nanoseconds from nowNs until a frame may be shown again; 0 if now.
    std::int64_t waitFrom(std::int64_t nowNs) const
    {
        if (!started_)
            return 0;
        const std::int64_t next = emptyAt_ - (FramesPerWindow - 1) * refillNs_;
        return next > nowNs ? next - nowNs : 0;
    }

private:
    std::int64_t refillNs_ = 0;
    std::int64_t emptyAt_ = 0;  // when the frames shown so far are all refilled
    bool started_ = false;
};
