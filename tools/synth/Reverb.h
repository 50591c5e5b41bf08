#pragma once
// A small room: parallel damped feedback combs (the decaying tail) followed by two allpasses
// (which smear the echoes into a wash).
#include <cstddef>
#include <vector>

namespace df::synth {

class Reverb {
public:
    // seconds: time for the tail to fall by 60 dB; damping 0..1: how fast highs die sooner.
    Reverb(double seconds, float damping);
    float Process(float x);  // the wet signal only

private:
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float feedback = 0;
        float smoothed = 0;
    };
    struct Allpass {
        std::vector<float> line;
        std::size_t at = 0;
    };
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
    float damping_;
};

}  // namespace df::synth
