#pragma once
// The game's music, each a loop of a minute or so.
#include "tools/synth/Track.h"

namespace df::synth {

Track Meadow();  // cheerful and bouncy, C major
Track Castle();  // a playful medieval jig on lute and recorder, D Dorian
Track Night();   // calm and dreamy, F major with soft pads and a music box

}  // namespace df::synth
