#pragma once
// The game's one seedable random generator (xoshiro256**). Its draws are the same on every
// platform and compiler, so a seed replays a run exactly.
#include <cstdint>

namespace df {

class Random {
public:
    // Real draws land on one of kSteps + 1 evenly spaced points, both bounds included.
    static constexpr int kSteps = 1 << 24;

    explicit Random(uint64_t seed = 20261222) { Seed(seed); }
    void Seed(uint64_t seed);

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A real in [min(a, b), max(a, b)], both ends possible.
    float Range(float a, float b);
    // A real in [0, 1], both ends possible.
    float Value() { return Range(0.0f, 1.0f); }

    // Point `step` of [0, kSteps] between the bounds, given in either order; real draws are
    // this of an integer draw, which is how tests see that both ends are reachable.
    static float Point(float a, float b, int step);

private:
    uint64_t Next();

    uint64_t state_[4];
};

}  // namespace df
