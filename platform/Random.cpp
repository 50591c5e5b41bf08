#include "platform/Random.h"

#include <algorithm>

namespace df {

namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t RotateLeft(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

// splitmix64 spreads any seed, even 0, over the whole state, which must not be all zero.
void Random::Seed(uint64_t seed) {
    for (uint64_t& word : state_) word = SplitMix64(seed);
}

uint64_t Random::Next() {
    const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Drop the lowest 2^64 mod span draws so every value is equally likely.
    const uint64_t cut = -span % span;
    uint64_t draw;
    do {
        draw = Next();
    } while (draw < cut);
    return int(int64_t(minInclusive) + int64_t(draw % span));
}

float Random::Range(float a, float b) { return Point(a, b, Range(0, kSteps + 1)); }

float Random::Point(float a, float b, int step) {
    const float lo = std::min(a, b), hi = std::max(a, b);
    if (step <= 0) return lo;
    if (step >= kSteps) return hi;
    // Double keeps hi - lo finite for any floats; the clamp absorbs the final rounding.
    const double t = double(step) / kSteps;
    const double value = double(lo) + (double(hi) - double(lo)) * t;
    return std::clamp(float(value), lo, hi);
}

}  // namespace df
