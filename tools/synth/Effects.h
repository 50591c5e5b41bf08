#pragma once
// The game's sound effects, short and cartoonish, before loudness matching.
#include "tools/synth/Samples.h"

namespace df::synth {

Samples Click();  // a button press: a soft pop with a tick
Samples Buy();    // a challenge done or food bought: a rising bell arpeggio with sparkles
Samples Lost();   // a level lost: a sad, descending trombone wah-wah
Samples Next();   // on to the next level: a rising whoosh and a chime
Samples Bump();   // food bumping a dragon's body: a dull wooden, rubbery thud
Samples Eat();    // a mouth catching food: a crunchy chomp and a gulp
Samples Snore();  // a sleeping dragon: a low, fluttering snore that swells and fades
Samples Floor();  // food hitting the floor: a soft thump that bounces
Samples Bounce();  // food bouncing off a bumper: a springy boing that wobbles up
Samples Crack();   // a ledge breaking: a sharp crack and rubble trickling down
Samples Error();  // not enough coins: a short low double buzz
Samples Tick();   // the last seconds to throw: a dry woodblock tick
Samples Win();    // a level won: a short brass fanfare ending on a bright chord
Samples Star(int n);  // star n (1..3) of a win lighting up: a bell, each star a step higher
Samples SkyStar(); // the sky's star armed on the food: a quick glassy glissando up and a shimmer

}  // namespace df::synth
