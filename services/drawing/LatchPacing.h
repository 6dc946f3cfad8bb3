#pragma once

#include "services/drawing/FramePacing.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <limits>

// Frames for a compositor that reports when each one reached the screen
// (why and when it is used: FramePacing.h).
//
// The compositor shows one picture per refresh, taken at its own moment
// before the refresh (its deadline, the "latch"). From its reports this
// learns the refreshes (the last one shown and the interval) and how long
// before a refresh the latch lies (the lead), and asks for one frame per
// refresh, just before the latch:
//
// - the first frame after a rest is shown at once, and the timing is not
//   trusted again until the compositor has reported a frame shown since: a
//   compositor that went idle starts its refreshes afresh;
// - later shapes wait for the latch of the refresh they can still reach,
//   less a margin for the program's own wake-up and commit;
// - a shape that comes after that refresh's frame went out, but before its
//   latch, is shown at once: waiting would cost it a refresh;
// - a frame the compositor showed a refresh later than the lead promised
//   says the latch is earlier: the lead grows to what that frame proves,
//   plus a margin. A frame shown in its refresh proves the latch is no
//   earlier than its commit, and the lead shrinks to what that proves.
//
// Plain C++ on nanoseconds of the steady clock (CLOCK_MONOTONIC, the clock
// of Wayland's presentation reports), read by the caller.
class LatchPacing final : public FramePacing {
public:
    // The program's wake-up and commit take less than this before a latch.
    static constexpr std::int64_t MarginNs = 250'000;
    // What a missed latch adds to the lead it proves.
    static constexpr std::int64_t MissGuardNs = 250'000;

    // A frame went to the compositor at committedNs and was on the screen
    // at shownNs; refreshNs is the compositor's refresh interval as it
    // reports it (0 when it does not know).
    void presented(std::int64_t committedNs, std::int64_t shownNs, std::int64_t refreshNs)
    {
        // The refresh the lead promised it, on the refreshes known so far.
        const bool hadRefreshes = refreshNs_ > 0 && seenShown_;
        const std::int64_t promised = hadRefreshes ? nextReachable(committedNs) : 0;
        learnRefresh(shownNs, refreshNs);
        if (refreshNs_ <= 0)
            return;
        const std::int64_t late = shownNs - promised;
        if (hadRefreshes && late > refreshNs_ / 2 && late < refreshNs_ + refreshNs_ / 2)
            // Shown a refresh after the promised one: that latch was before
            // the commit.
            lead_ = std::max(lead_, promised - committedNs + MissGuardNs);
        else
            // Shown: its latch was no earlier than the commit.
            lead_ = std::min(lead_, shownNs - committedNs);
        lead_ = std::clamp<std::int64_t>(lead_, 0, refreshNs_ - MarginNs);
        lastShownNs_ = shownNs;
        if (committedNs >= restEndedNs_)
            trusted_ = true;
    }

    // Whether the refreshes and the latch are known: reported, and for a
    // frame committed since the last rest.
    bool knowsTheLatch() const { return trusted_ && refreshNs_ > 0; }

    void setFrame(std::int64_t) override {}

    std::int64_t waitAtSleep(std::int64_t nowNs, std::int64_t) const override
    {
        if (!knowsTheLatch())
            return 0;
        const std::int64_t refresh = nextReachable(nowNs);
        // A rest: the refresh before this one had no frame of ours, so the
        // compositor may be idle and show a frame as soon as it comes.
        if (refresh > lastTarget_ + refreshNs_ + refreshNs_ / 2)
            return 0;
        if (refresh > lastTarget_)
            return std::max<std::int64_t>(0, refresh - lead_ - MarginNs - nowNs);
        // That refresh has its frame; a shape still in time for it goes now.
        return 0;
    }
    std::int64_t waitAtTimer(std::int64_t nowNs) const override { return waitAtSleep(nowNs, nowNs); }

    // A frame was committed at nowNs, whichever pacing chose the moment.
    void shown(std::int64_t nowNs) override
    {
        if (refreshNs_ <= 0)
            return;
        const std::int64_t refresh = nextReachable(nowNs);
        if (refresh > lastTarget_ + refreshNs_ + refreshNs_ / 2) {
            // After a rest the compositor's refreshes start afresh.
            trusted_ = false;
            restEndedNs_ = nowNs;
        }
        lastTarget_ = refresh;
    }

    // For tests and the log: the learned interval and lead.
    std::int64_t refreshNs() const { return refreshNs_; }
    std::int64_t leadNs() const { return lead_; }

private:
    // The first refresh (on the grid of the last one shown) whose latch is
    // after nowNs.
    std::int64_t nextReachable(std::int64_t nowNs) const
    {
        const std::int64_t since = nowNs + lead_ - lastShownNs_;
        const std::int64_t whole = since >= 0 ? since / refreshNs_ : -((refreshNs_ - 1 - since) / refreshNs_);
        return lastShownNs_ + (whole + 1) * refreshNs_;
    }

    // The interval: the reported one until reports a refresh or a few
    // apart say otherwise (a compositor's refresh may differ from its
    // output's mode), then a running mean of what they say.
    void learnRefresh(std::int64_t shownNs, std::int64_t reportedNs)
    {
        if (refreshNs_ <= 0 && reportedNs > 0) {
            refreshNs_ = reportedNs;
            lead_ = reportedNs / 2;
        }
        const bool first = !seenShown_;
        seenShown_ = true;
        if (refreshNs_ <= 0 || first || shownNs <= lastShownNs_)
            return;
        // Only reports a whole number of refreshes apart, within a quarter
        // of one: a compositor that went idle starts its refreshes anew.
        const std::int64_t apart = shownNs - lastShownNs_;
        const std::int64_t refreshes = (apart + refreshNs_ / 2) / refreshNs_;
        if (refreshes >= 1 && refreshes <= 4 && std::abs(apart - refreshes * refreshNs_) < refreshNs_ / 4)
            refreshNs_ += (apart / refreshes - refreshNs_) / 8;
    }

    std::int64_t refreshNs_ = 0;
    std::int64_t lead_ = 0;
    std::int64_t lastShownNs_ = 0;  // the last refresh a frame was reported shown at
    // The refresh the last commit was to reach (long ago: none yet).
    std::int64_t lastTarget_ = std::numeric_limits<std::int64_t>::min() / 4;
    std::int64_t restEndedNs_ = 0;  // the first commit after the last rest
    bool trusted_ = false;
    bool seenShown_ = false;
};
