#pragma once

#include <cstdio>
#include <cstdlib>

// Counts over a whole fuzzing run, printed when the process ends if
// MOFU_FUZZ_STATS is set: how many events ran and how often the model and
// the mirror rule were actually applied (a check that never runs finds
// nothing).
struct RunStats {
    unsigned long long events = 0;
    unsigned long long calls = 0;
    unsigned long long modelChecks = 0;
    unsigned long long mirrorPairs = 0;

    static RunStats& instance()
    {
        static RunStats* stats = [] {
            auto* s = new RunStats;
            if (std::getenv("MOFU_FUZZ_STATS"))
                std::atexit([] { instance().print(); });
            return s;
        }();
        return *stats;
    }

    void print() const
    {
        std::fprintf(stderr, "stats: events %llu, drawing calls %llu, model checks %llu, mirror pairs %llu\n",
                     events, calls, modelChecks, mirrorPairs);
    }
};
