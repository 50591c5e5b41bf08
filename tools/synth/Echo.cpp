/*
 * Runs a circular buffer as a feedback delay: each call reads the oldest sample, then overwrites
 * it with input plus filtered, scaled output.
 */
#include "tools/synth/Echo.h"

#include <algorithm>

namespace df::synth {

Echo::Echo(std::size_t delaySamples, float feedback, double toneHz)
    : line_(std::max<std::size_t>(delaySamples, 1), 0.f), feedback_(feedback), tone_(toneHz) {}

float Echo::Process(float x) {
    const float out = line_[at_];
    line_[at_] = x + tone_.Low(out) * feedback_;
    if (++at_ == line_.size()) at_ = 0;
    return out;
}

}  // namespace df::synth
