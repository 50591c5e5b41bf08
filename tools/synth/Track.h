#pragma once
// A piece of music as parts of timed notes on a step grid, and its rendering into a seamless loop.
#include <memory>
#include <vector>

#include "tools/synth/Instruments.h"
#include "tools/synth/Samples.h"

namespace df::synth {

struct Grid {
    double bpm = 120;
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    double swing = 0;  // share of a step by which every second step comes late

    int StepsPerBar() const { return beatsPerBar * stepsPerBeat; }
    double StepSeconds() const { return 60.0 / bpm / stepsPerBeat; }
    double SecondsAt(double step) const;
};

struct Event {
    double step = 0;   // from the start of the loop
    double steps = 1;  // held this long
    double pitch = 60;
    float velocity = 1;
};

struct PartMix {
    float level = 0;   // dB: the part's own loudness (RMS while it plays) against the others
    float reverb = 0;  // sends, 0..1
    float echo = 0;
};

struct Part {
    std::unique_ptr<Instrument> instrument;
    PartMix mix;
    std::vector<Event> events;
};

struct Space {
    double reverbSeconds = 1.5;
    float reverbDamping = 0.3f;
    float reverbLevel = 1;
    double echoSteps = 3;
    float echoFeedback = 0.3f;
};

struct Track {
    Grid grid;
    int bars = 0;
    std::vector<Part> parts;
    Space space;
};

// Exactly one loop. The loop is played through twice (plus the tails of the pass before) and the
// second pass kept, so the notes and echoes ringing over the end are already in its start; it
// begins at a zero crossing, so the last sample leads into the first like any other pair.
Samples RenderLoop(const Track& track);

}  // namespace df::synth
