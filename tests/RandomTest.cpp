/*
 * Checks a seeded generator: a seed fixes the sequence, integer ranges leave out their upper
 * bound, real ranges include both ends, and draws are spread evenly. The tests build generators of
 * their own, so no draw in one shifts the sequence of another. Real draws are tied to integer
 * draws through Random::Point, so the integer tests carry part of the proof for the reals.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <map>
#include <vector>

namespace df {
namespace {

// Moves the caller's generator on by `count` draws, so a second call continues the sequence.
std::vector<int> Draws(Random& random, int count) {
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) draws.push_back(random.Range(0, 1000000));
    return draws;
}

TEST(Random, SeedDecidesTheSequence) {
    Random a(7), b(7), c(8);
    const auto first = Draws(a, 100);
    EXPECT_EQ(first, Draws(b, 100));
    EXPECT_NE(first, Draws(c, 100));
    // `a` is 100 draws in by now, so Seed has to bring back the whole starting state.
    a.Seed(7);
    EXPECT_EQ(Draws(a, 100), first);
    Random byDefault, explicitDefault(20261222);
    EXPECT_EQ(Draws(byDefault, 100), Draws(explicitDefault, 100));
}

// Recorded once; a change here means replays and saved seeds no longer play the same.
TEST(Random, SequenceIsTheSameEverywhere) {
    Random random(1);
    EXPECT_EQ(Draws(random, 6), (std::vector<int>{79557, 540522, 690900, 545383, 680371, 840162}));
    // Hexadecimal literals give the exact bits, so plain equality works. These draws follow the
    // six integers on the same generator, so the order of the two checks matters.
    const float reals[] = {0x1.245a3p+2f, 0x1.7ee2dap-1f, -0x1.b2c8f4p-2f, 0x1.c571e2p+1f};
    for (const float expected : reals) EXPECT_EQ(random.Range(-2.0f, 5.0f), expected);
}

TEST(Random, IntRangeIsHalfOpenAndCoversEveryValue) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {
        {0, 2}, {0, 7}, {-3, 4}, {10, 11}, {INT_MAX - 3, INT_MAX}, {INT_MIN, INT_MIN + 5}};
    Random random;
    for (const Case c : cases) {
        std::map<int, int> seen;
        // The span of {-3, 4} is 7, hence 14000 draws. The cases are narrow, so the subtraction
        // stays within int even next to INT_MIN and INT_MAX.
        const int span = c.max - c.min, draws = 2000 * span;
        for (int i = 0; i < draws; ++i) ++seen[random.Range(c.min, c.max)];
        ASSERT_EQ(int(seen.size()), span) << c.min << ".." << c.max;
        EXPECT_EQ(seen.begin()->first, c.min);
        EXPECT_EQ(seen.rbegin()->first, c.max - 1);
        // Loose enough for any fair generator at this count, tight enough to catch a skew.
        for (const auto& [value, count] : seen) EXPECT_NEAR(count, 2000, 300) << value;
    }
}

TEST(Random, IntRangeWithNoRoomGivesMin) {
    Random random;
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, IntRangeSpansTheWholeInt) {
    Random random;
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, more than an int holds.
        const int value = random.Range(INT_MIN, INT_MAX);
        EXPECT_NE(value, INT_MAX);
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

struct Bounds {
    float a, b;
};
// Includes reversed pairs, a width that overflows float (-FLT_MAX to FLT_MAX), neighbours so close
// that rounding could step past a bound, and equal bounds.
const Bounds kBounds[] = {{0, 1},           {1, 0},         {-2.5f, 7},
                          {7, -2.5f},       {1e-7f, 2e-7f}, {-FLT_MAX, FLT_MAX},
                          {100, 100.0001f}, {-1, -1}};

TEST(Random, RealRangeStaysWithinClosedBounds) {
    Random random;
    for (const Bounds bounds : kBounds) {
        const float lo = std::min(bounds.a, bounds.b), hi = std::max(bounds.a, bounds.b);
        for (int i = 0; i < 2000; ++i) {
            const float value = random.Range(bounds.a, bounds.b);
            ASSERT_GE(value, lo) << bounds.a << ", " << bounds.b;
            ASSERT_LE(value, hi) << bounds.a << ", " << bounds.b;
        }
    }
    for (int i = 0; i < 2000; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
}

TEST(Random, RealRangeWithEqualBoundsGivesThem) {
    Random random;
    for (const float value : {0.0f, -3.25f, 1e30f, FLT_MIN})
        EXPECT_EQ(random.Range(value, value), value);
}

TEST(Random, RealRangeReachesBothEnds) {
    // The first and last points are the bounds themselves, in either order.
    for (const Bounds bounds : kBounds) {
        const float lo = std::min(bounds.a, bounds.b), hi = std::max(bounds.a, bounds.b);
        EXPECT_EQ(Random::Point(bounds.a, bounds.b, 0), lo) << bounds.a << ", " << bounds.b;
        EXPECT_EQ(Random::Point(bounds.a, bounds.b, Random::kSteps), hi)
            << bounds.a << ", " << bounds.b;
        float previous = lo;
        // The division is in integers, so kSteps must be at least 64 or the loop would not
        // advance.
        for (int step = 0; step <= Random::kSteps; step += Random::kSteps / 64) {
            const float point = Random::Point(bounds.a, bounds.b, step);
            EXPECT_GE(point, previous) << step;
            EXPECT_LE(point, hi) << step;
            previous = point;
        }
    }
    // A real draw is the point of an integer draw from [0, kSteps], whose ends come up like any
    // other value (see IntRangeIsHalfOpenAndCoversEveryValue).
    Random reals(3), integers(3);
    // Both generators start from seed 3 and stay in step only if a real draw uses up exactly one
    // integer draw.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(reals.Range(-2.0f, 5.0f),
                  Random::Point(-2.0f, 5.0f, integers.Range(0, Random::kSteps + 1)));
}

TEST(Random, RealRangeFillsTheInterval) {
    // Tenths of [0, 1] each get a fair share, so draws are not bunched at one end.
    Random random;
    int tenths[10] = {};
    // Value() may return 1 itself, which would index slot 10; min puts it in the last tenth.
    for (int i = 0; i < 20000; ++i) ++tenths[std::min(int(random.Value() * 10), 9)];
    for (const int count : tenths) EXPECT_NEAR(count, 2000, 300);
}

}  // namespace
}  // namespace df
