#pragma once
// A feedback delay: each repeat comes back quieter and a little darker.
#include <cstddef>
#include <vector>

#include "tools/synth/Filter.h"

namespace df::synth {

class Echo {
public:
    Echo(std::size_t delaySamples, float feedback, double toneHz);
    float Process(float x);  // the repeats only

private:
    std::vector<float> line_;
    std::size_t at_ = 0;
    float feedback_;
    OnePole tone_;
};

}  // namespace df::synth
