#pragma once
// A tiny sequencer: chord sections laid end to end, and parts written over them from short
// patterns (bass, chords, arpeggios, drums) or made up from a seed (melodies).
//
// Patterns have one character per step of a bar: '.' rest, '-' hold the note before, and a note
// character: x/o (drums: accented/soft; chords: play), digits (arpeggio: the nth chord note up),
// R 3 5 O A (bass: root, third, fifth, octave, approach to the next bar's root).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/synth/Harmony.h"
#include "tools/synth/Rng.h"
#include "tools/synth/Track.h"

namespace df::synth {

struct Span {
    int first = 0;
    int bars = 0;
};

struct MelodyStyle {
    int low = 60, high = 84;         // MIDI range
    int start = 72;                  // where phrases begin (moved to the nearest chord note)
    std::vector<std::string> cells;  // rhythms of one beat each, picked at random
    std::string ending;              // the rhythm that closes each two-bar phrase
    float leap = 0.2f;               // chance of a leap between beats instead of a step
    float legato = 0.9f;
};

// How a melody's last phrase ends: on a restless chord note, or home on the root.
enum class Cadence { Open, Close };

class Score {
public:
    Score(Grid grid, Key key);

    int AddPart(std::unique_ptr<Instrument> instrument, PartMix mix);
    // Appends bars: "C | G | Am F | G" (chords in one bar share it evenly).
    Span Section(std::string_view chords);

    // Two-bar phrases, one letter each in `form` ("AABA"): equal letters share rhythm and
    // contour, each fitted to its own chords. Strong beats land on chord notes, steps between.
    void Melody(int part, Span span, const MelodyStyle& style, std::uint64_t seed, std::string_view form,
                Cadence cadence);
    void Bass(int part, Span span, std::string_view pattern, int low);
    void Chords(int part, Span span, std::string_view pattern, int center);
    void Arpeggio(int part, Span span, std::string_view pattern, int low);
    void Drum(int part, Span span, std::string_view pattern, std::string_view lastBar = {});

    Track Finish(Space space) &&;

private:
    struct Hit {
        int step;
        int steps;
        char symbol;
    };
    std::vector<Hit> Hits(std::string_view pattern, bool wholeBar) const;
    const Chord& ChordAt(int bar, int step) const;  // bars past the end wrap around: it loops
    void Add(int part, int bar, int step, double steps, double pitch, float velocity);

    Grid grid_;
    Key key_;
    std::vector<std::vector<Chord>> bars_;
    std::vector<Part> parts_;
    Rng humanize_{0x6d656c6f};
};

}  // namespace df::synth
