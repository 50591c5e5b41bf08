#pragma once
// A small deterministic random source (splitmix64): the same seed gives the same sounds on every
// machine, which the standard distributions don't promise.
#include <cstdint>

namespace df::synth {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
    float Bipolar() { return static_cast<float>(Unit() * 2 - 1); }         // [-1, 1)
    int Below(int count) { return static_cast<int>(Unit() * count); }
    bool Chance(double probability) { return Unit() < probability; }

private:
    std::uint64_t state_;
};

}  // namespace df::synth
