#pragma once

#include "services/drawing/FramePacing.h"

#include <algorithm>
#include <array>
#include <cstddef>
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
//   less a margin for the program's wake-up and what committing a frame
//   takes (measured);
// - a shape that comes after that refresh's frame went out, but before its
//   latch, is shown at once: waiting would cost it a refresh;
// - the lead is found between what the reports prove. A frame shown a
//   refresh later than the lead promised, or never shown because the
//   refresh it was meant for showed an earlier frame, proves the latch was
//   before its commit: the lead is at least that. A frame shown when
//   promised proves the latch was no earlier than its commit: the lead is
//   at most that. Each refresh's frame goes out by the upper bound, which
//   a frame has been shown by. While the bounds lie apart, the guess is
//   halfway between them: a shape after that frame but before the guessed
//   latch goes at once, and its report halves the gap. A frame that
//   misses later raises both bounds.
//
// Plain C++ on nanoseconds of the steady clock (CLOCK_MONOTONIC, the clock
// of Wayland's presentation reports), read by the caller.
class LatchPacing final : public FramePacing {
public:
    // The program's wake-up and commit take less than this before a latch.
    static constexpr std::int64_t MarginNs = 250'000;
    // Bounds of the lead closer than this are taken as found.
    static constexpr std::int64_t FoundWithinNs = 500'000;

    // A frame went to the compositor at committedNs and was on the screen
    // at shownNs, the compositor's refresh number `refresh` (its counter of
    // shown pictures); refreshNs is the refresh interval as it reports it
    // (0 when it does not know).
    void presented(std::int64_t committedNs, std::int64_t shownNs, std::int64_t refreshNs, std::uint64_t refresh)
    {
        // The refresh the lead promised it, on the refreshes known so far.
        const bool hadRefreshes = refreshNs_ > 0 && seenShown_;
        const std::int64_t promised = hadRefreshes ? nextReachable(committedNs) : 0;
        learnRefresh(shownNs, refreshNs, refresh);
        if (refreshNs_ <= 0)
            return;
        const std::int64_t late = shownNs - promised;
        if (hadRefreshes && late > refreshNs_ / 2 && late < refreshNs_ + refreshNs_ / 2) {
            // Shown a refresh after the promised one: that latch was before
            // the commit.
            atLeast_ = std::max(atLeast_, promised - committedNs);
            atMost_ = std::max(atMost_, atLeast_ + FoundWithinNs / 2);
        } else {
            // Shown: its latch was no earlier than the commit.
            atMost_ = std::min(atMost_, shownNs - committedNs);
            atLeast_ = std::min(atLeast_, atMost_);
        }
        guessLead();
        lastShownNs_ = shownNs;
        lastShownCommitNs_ = committedNs;
        // The last frame's refresh is now known, not guessed.
        if (committedNs >= lastCommitNs_)
            lastTarget_ = shownNs;
        if (committedNs >= restEndedNs_)
            trusted_ = true;
    }

    // The frame committed at committedNs was never shown: a later one took
    // its place. If the refresh it was meant for showed an earlier frame,
    // it came after that refresh's latch.
    void discarded(std::int64_t committedNs)
    {
        if (!seenShown_ || refreshNs_ <= 0 || committedNs <= lastShownCommitNs_)
            return;
        if (nextReachable(committedNs) != lastShownNs_)
            return;
        atLeast_ = std::max(atLeast_, lastShownNs_ - committedNs);
        atMost_ = std::max(atMost_, atLeast_ + FoundWithinNs / 2);
        guessLead();
    }

    // Whether the refreshes and the latch are known: reported, and for a
    // frame committed since the last rest.
    bool knowsTheLatch() const { return trusted_ && refreshNs_ > 0; }

    void setFrame(std::int64_t) override {}

    std::int64_t waitAtSleep(std::int64_t nowNs, std::int64_t) const override
    {
        if (!knowsTheLatch())
            return 0;
        // The refresh a frame begun now reaches, once it is committed.
        const std::int64_t refresh = nextReachable(nowNs + commitNs_);
        // A rest: the refresh before this one had no frame of ours, so the
        // compositor may be idle and show a frame as soon as it comes.
        if (refresh > lastTarget_ + refreshNs_ + refreshNs_ / 2)
            return 0;
        // The refresh's frame goes out by the latch a frame has been shown
        // by; a shape after it that may still be in time (by the lead
        // guessed while the search goes on) goes at once, and its report
        // narrows the search at no cost: without it, it would wait a
        // refresh anyway.
        if (refresh > lastTarget_)
            return std::max<std::int64_t>(0, refresh - safeLead() - MarginNs - commitNs_ - nowNs);
        return 0;
    }
    std::int64_t waitAtTimer(std::int64_t nowNs) const override { return waitAtSleep(nowNs, nowNs); }

    // A frame was committed at nowNs, whichever pacing chose the moment.
    void shown(std::int64_t nowNs) override
    {
        lastCommitNs_ = nowNs;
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

    // A frame took this long to commit (the copy of what changed): frames
    // begin that much earlier.
    void committingTook(std::int64_t ns) { commitNs_ += (ns - commitNs_) / 4; }

    // For tests and the log: the learned interval and lead (the guess).
    std::int64_t refreshNs() const { return refreshNs_; }
    std::int64_t leadNs() const { return lead_; }

private:
    void guessLead()
    {
        lead_ = atMost_ - atLeast_ > FoundWithinNs ? (atLeast_ + atMost_) / 2 : atMost_;
        lead_ = std::clamp<std::int64_t>(lead_, 0, refreshNs_ - MarginNs);
    }

    std::int64_t safeLead() const { return std::clamp<std::int64_t>(atMost_, lead_, refreshNs_ - MarginNs); }

    // The first refresh (on the grid of the last one shown) whose latch is
    // after nowNs.
    std::int64_t nextReachable(std::int64_t nowNs) const
    {
        const std::int64_t since = nowNs + lead_ - lastShownNs_;
        const std::int64_t whole = since >= 0 ? since / refreshNs_ : -((refreshNs_ - 1 - since) / refreshNs_);
        return lastShownNs_ + (whole + 1) * refreshNs_;
    }

    // The interval: the reported one until reports say what it is (a
    // compositor may take its pictures at another pace than its output's
    // mode). Two reports a known number of refreshes apart (by the
    // compositor's count, or one apart where it counts none) give an
    // interval; a rest of the compositor's between two reports makes them
    // further apart than that, so of the last few intervals the second
    // shortest holds.
    void learnRefresh(std::int64_t shownNs, std::int64_t reportedNs, std::uint64_t refresh)
    {
        if (refreshNs_ <= 0 && reportedNs > 0) {
            refreshNs_ = reportedNs;
            atMost_ = reportedNs;
        }
        const bool first = !seenShown_;
        const std::uint64_t previous = lastRefresh_;
        seenShown_ = true;
        lastRefresh_ = refresh;
        if (refreshNs_ <= 0 || first || shownNs <= lastShownNs_)
            return;
        const bool counted = refresh != 0 || previous != 0;
        if (counted && (refresh <= previous || refresh - previous > 8))
            return;
        const std::int64_t interval = (shownNs - lastShownNs_) / std::int64_t(counted ? refresh - previous : 1);
        if (interval < refreshNs_ / 2 || interval > refreshNs_ * 2)
            return;
        intervals_[nextInterval_++ % intervals_.size()] = interval;
        std::array<std::int64_t, 8> sorted = intervals_;
        const std::size_t known = std::min<std::size_t>(nextInterval_, sorted.size());
        std::sort(sorted.begin(), sorted.begin() + std::ptrdiff_t(known));
        refreshNs_ = sorted[known > 1 ? 1 : 0];
    }

    std::int64_t refreshNs_ = 0;
    std::int64_t lead_ = 0;
    std::int64_t atLeast_ = 0;  // what the reports prove of the lead
    std::int64_t atMost_ = 0;
    std::int64_t lastShownNs_ = 0;  // the last refresh a frame was reported shown at
    std::int64_t lastShownCommitNs_ = 0;  // and when that frame was committed
    // The refresh the last commit was to reach (long ago: none yet).
    std::int64_t lastTarget_ = std::numeric_limits<std::int64_t>::min() / 4;
    std::int64_t restEndedNs_ = 0;  // the first commit after the last rest
    std::int64_t lastCommitNs_ = 0;
    std::int64_t commitNs_ = 0;  // what committing a frame takes, a running mean
    bool trusted_ = false;
    bool seenShown_ = false;
    std::uint64_t lastRefresh_ = 0;
    std::array<std::int64_t, 8> intervals_{};  // the last intervals learned
    std::size_t nextInterval_ = 0;
};
