/*
 * Turns frequencies into coefficients and filters sample by sample; retuning leaves the filter's
 * memory untouched, so sweeps continue smoothly.
 */
#include "tools/synth/Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/Samples.h"

namespace df::synth {

void Svf::Tune(double hz, double q) {
    // The upper limit stays below half the sample rate, where the tangent would blow up.
    const double cutoff = std::clamp(hz, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(std::numbers::pi * cutoff / kSampleRate);
    // The floor on `q` prevents division by zero and caps `k` at 20.
    const double k = 1 / std::max(q, 0.05);
    const double a1 = 1 / (1 + g * (g + k));
    k_ = static_cast<float>(k);
    a1_ = static_cast<float>(a1);
    a2_ = static_cast<float>(g * a1);
    a3_ = static_cast<float>(g * g * a1);
}

Svf::Out Svf::Process(float x) {
    const float v3 = x - s2_;
    const float v1 = a1_ * s1_ + a2_ * v3;
    const float v2 = s2_ + a2_ * s1_ + a3_ * v3;
    s1_ = 2 * v1 - s1_;
    s2_ = 2 * v2 - s2_;
    return {v2, v1, x - k_ * v1 - v2};
}

void OnePole::Tune(double hz) {
    coefficient_ = static_cast<float>(1 - std::exp(-kTwoPi * hz / kSampleRate));
}

}  // namespace df::synth
