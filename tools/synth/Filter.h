#pragma once
// Filters. Svf is a state-variable filter in trapezoidal form: it stays stable and quiet even
// when its cutoff moves every sample (sweeps, wah). OnePole smooths or removes DC.

namespace df::synth {

class Svf {
public:
    struct Out {
        float low, band, high;
    };

    Svf() = default;
    Svf(double hz, double q) { Tune(hz, q); }
    void Tune(double hz, double q);
    Out Process(float x);

private:
    float k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
    float s1_ = 0, s2_ = 0;
};

class OnePole {
public:
    explicit OnePole(double hz) { Tune(hz); }
    void Tune(double hz);
    float Low(float x) { return state_ += coefficient_ * (x - state_); }
    float High(float x) { return x - Low(x); }

private:
    float coefficient_ = 1;
    float state_ = 0;
};

}  // namespace df::synth
