#pragma once
// Mono sound in floating point (full scale is ±1) at the one sample rate of every game sound.
#include <cmath>
#include <cstddef>
#include <vector>

namespace df::synth {

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 6.283185307179586;
using Samples = std::vector<float>;

inline std::size_t SampleCount(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}
inline double Hz(double midiPitch) { return 440.0 * std::exp2((midiPitch - 69) / 12); }
inline double FromDb(double decibels) { return std::pow(10.0, decibels / 20); }

}  // namespace df::synth
