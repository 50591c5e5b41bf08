#include "tools/synth/Reverb.h"

#include <cmath>

#include "tools/synth/Samples.h"

namespace df::synth {
namespace {

// Mutually prime lengths (25 to 40 ms and 8 and 2.6 ms), so echoes don't pile up on one pitch.
constexpr std::size_t kCombLengths[] = {1117, 1277, 1361, 1493, 1607, 1733};
constexpr std::size_t kAllpassLengths[] = {347, 113};
constexpr float kAllpassGain = 0.6f;

}  // namespace

Reverb::Reverb(double seconds, float damping) : damping_(damping) {
    for (const std::size_t length : kCombLengths) {
        Comb comb;
        comb.line.assign(length, 0);
        // Each pass through the comb loses its share of the 60 dB.
        comb.feedback = static_cast<float>(std::pow(10.0, -3.0 * length / (seconds * kSampleRate)));
        combs_.push_back(std::move(comb));
    }
    for (const std::size_t length : kAllpassLengths) allpasses_.push_back({std::vector<float>(length, 0.f), 0});
}

float Reverb::Process(float x) {
    float sum = 0;
    for (Comb& comb : combs_) {
        const float out = comb.line[comb.at];
        comb.smoothed = out * (1 - damping_) + comb.smoothed * damping_;
        comb.line[comb.at] = x + comb.smoothed * comb.feedback;
        if (++comb.at == comb.line.size()) comb.at = 0;
        sum += out;
    }
    float y = sum / static_cast<float>(combs_.size());
    for (Allpass& allpass : allpasses_) {
        const float delayed = allpass.line[allpass.at];
        const float v = y + kAllpassGain * delayed;
        allpass.line[allpass.at] = v;
        if (++allpass.at == allpass.line.size()) allpass.at = 0;
        y = delayed - kAllpassGain * v;
    }
    return y;
}

}  // namespace df::synth
