// The seeded generator: replayable sequences and the bounds of each range.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <vector>

#include "core/random.h"

namespace nh {
namespace {

// Reseeds, then mixes all four kinds of draw, 200 numbers in all, so a kind that kept state of its
// own across a reseed would show. A double holds every 32-bit integer and every float exactly, so
// comparing the results loses nothing.
std::vector<double> draws(uint64_t seed) {
    Random::seed(seed);
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(Random::next());
        out.push_back(Random::value());
        out.push_back(Random::range(-5.0f, 5.0f));
        out.push_back(Random::range(0, 1000));
    }
    return out;
}

TEST(Random, SameSeedSameSequence) {
    EXPECT_EQ(draws(7), draws(7));
    // This seed has an all-zero low half.
    EXPECT_EQ(draws(uint64_t(1) << 40), draws(uint64_t(1) << 40));
    EXPECT_NE(draws(7), draws(8));
    EXPECT_NE(draws(1), draws(uint64_t(1) << 32 | 1)) << "the seed's high half counts";
    Random::seed(99);
    EXPECT_EQ(Random::currentSeed(), 99u);
}

TEST(Random, TheDefaultSeedReplaysAFreshRun) {
    // Run in a fresh copy of this program, where nothing has drawn a number yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Reads the seed before the first draw, takes 16 numbers, then reseeds with what was reported
    // and expects the same 16.
    auto replays = [] {
        const uint64_t reported = Random::currentSeed();
        std::vector<uint32_t> first;
        for (int i = 0; i < 16; ++i) first.push_back(Random::next());
        Random::seed(reported);
        for (uint32_t n : first)
            if (Random::next() != n) return false;
        return true;
    };
    // The threadsafe style starts the program again for the child process, and the verdict comes
    // back as its exit code.
    EXPECT_EXIT(std::exit(replays() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(Random, IntegerRangeExcludesItsUpperBound) {
    struct Case {
        int min, max;
    };
    Random::seed(3);
    for (const auto& c : std::vector<Case>{{0, 4}, {-3, 3}, {10, 11}, {INT_MIN, INT_MAX}, {-100, -90}}) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        std::map<int, int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = Random::range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++seen[v];
        }
        // The difference is taken in 64 bits because INT_MAX - INT_MIN does not fit an int. Only
        // narrow ranges are checked for completeness; 2000 draws cannot cover the wide one.
        if (int64_t(c.max) - c.min <= 10) {
            EXPECT_EQ(int64_t(seen.size()), int64_t(c.max) - c.min) << "every value comes up";
        }
    }
    // An empty or reversed range gives its lower argument.
    EXPECT_EQ(Random::range(5, 5), 5);
    EXPECT_EQ(Random::range(5, 3), 5);
}

TEST(Random, IntegersAreEvenlySpread) {
    Random::seed(11);
    std::vector<int> buckets(6);
    // 1000 are expected per bucket with a standard deviation of about 29, so the limits lie some
    // four deviations out.
    for (int i = 0; i < 6000; ++i) ++buckets[size_t(Random::range(0, 6))];
    for (int n : buckets) {
        EXPECT_GT(n, 880);
        EXPECT_LT(n, 1120);
    }
}

TEST(Random, RealRangeStaysWithinBothEnds) {
    struct Case {
        float min, max;
    };
    Random::seed(5);
    for (const auto& c : std::vector<Case>{{0, 1}, {-2, 2}, {3, 1}, {2.5f, 2.5f}, {-1000, 1e6f}}) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        // The ends may come in either order: 3 and 1 mean 1 to 3.
        float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        double sum = 0;
        for (int i = 0; i < 4000; ++i) {
            float v = Random::range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            sum += v;
        }
        // The mean must lie within 3% of the span from the middle; the added 1e-6 keeps the
        // tolerance above zero for 2.5 to 2.5.
        EXPECT_NEAR(sum / 4000, (double(lo) + hi) / 2, (double(hi) - lo) * 0.03 + 1e-6);
    }
    for (int i = 0; i < 1000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

} // namespace
} // namespace nh
