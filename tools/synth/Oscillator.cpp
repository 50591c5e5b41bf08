#include "tools/synth/Oscillator.h"

namespace df::synth {
namespace {

// The correction that turns a unit jump at phase 0 into a smooth two-sample step.
double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

}  // namespace

float Saw(const Phase& phase) {
    return static_cast<float>(2 * phase.value - 1 - Blep(phase.value, phase.step));
}

float Pulse(const Phase& phase, double width) {
    double value = phase.value < width ? 1 : -1;
    value += Blep(phase.value, phase.step);
    double fall = phase.value - width;
    if (fall < 0) fall += 1;
    value -= Blep(fall, phase.step);
    return static_cast<float>(value);
}

}  // namespace df::synth
