#pragma once
// The game's music, one loop for each world, each under a minute.
#include "tools/synth/Track.h"

namespace df::synth {

Track Meadow();  // cheerful and bouncy, C major
Track Castle();  // a playful medieval jig on lute and recorder, D Dorian
Track Night();   // calm and dreamy, F major with soft pads and a music box
Track Forest();  // gentle and a little mysterious: flute and marimba over woodblocks, A Dorian
Track Beach();   // sunny calypso: steel drum, ukulele and congas, F major
Track Desert();  // a reed over an oud and a drone, E Phrygian dominant
Track Volcano(); // driving and fiery: FM lead, brass stabs and toms, D minor
Track Cave();    // slow drops of mallets in a deep echo, D minor
Track Snow();    // a music-box waltz with soft strings, G major
Track Sky();     // airy and floating: whistle and harp, D Lydian

}  // namespace df::synth
