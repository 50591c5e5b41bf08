#pragma once
// The level of a note over its life: it rises, falls to a sustain level while held and fades to
// silence once it lifts.

namespace df::synth {

struct Adsr {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.1f;     // seconds from full level down to `sustain`
    float sustain = 1;      // level while held
    float release = 0.05f;  // seconds to silence after the note lifts

    // `t`: seconds since the note started; `held`: seconds until it lifts.
    float At(float t, float held) const;
    float Length(float held) const { return held + release; }
};

}  // namespace df::synth
