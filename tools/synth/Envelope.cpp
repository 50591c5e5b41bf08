/*
 * Computes a note's level directly from time, with no stored state, so times may be asked for in
 * any order.
 */
#include "tools/synth/Envelope.h"

namespace df::synth {
namespace {

float HeldLevel(const Adsr& shape, float t) {
    if (t < shape.attack) return t / shape.attack;
    if (shape.decay <= 0) return shape.sustain;
    const float x = (t - shape.attack) / shape.decay;
    if (x >= 1) return shape.sustain;
    const float rest = 1 - x;  // cubic: close to an exponential fall but it arrives
    return shape.sustain + (1 - shape.sustain) * rest * rest * rest;
}

}  // namespace

float Adsr::At(float t, float held) const {
    if (t < 0) return 0;
    if (t < held) return HeldLevel(*this, t);
    if (release <= 0) return 0;
    const float x = (t - held) / release;
    if (x >= 1) return 0;
    const float rest = 1 - x;
    // Fading from the level reached at the lift avoids a jump: lifted halfway through the attack,
    // it falls from 0.5.
    return HeldLevel(*this, held) * rest * rest;
}

}  // namespace df::synth
