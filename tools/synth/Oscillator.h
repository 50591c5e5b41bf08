#pragma once
// Band-limited saw and pulse waves: their jumps are rounded off over a sample on each side
// (polyBLEP), which removes most of the aliasing a naive wave makes at high pitches.

namespace df::synth {

// A phase in [0, 1) that moves on by `step` (frequency / sample rate, below 1) each sample.
struct Phase {
    double value = 0;
    double step = 0;
    void Advance() {
        value += step;
        if (value >= 1) value -= 1;
    }
};

float Saw(const Phase& phase);
float Pulse(const Phase& phase, double width);  // width: the high part of a period, 0..1

}  // namespace df::synth
