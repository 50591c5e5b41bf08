#pragma once
// Keys and chords: what notes belong, and where the nearest fitting note lies.
#include <array>
#include <string_view>
#include <vector>

namespace df::synth {

int PitchClass(int pitch);

struct Chord {
    int root = 0;                // pitch class, 0 = C
    std::vector<int> intervals;  // semitones above the root, starting with 0
    bool Has(int pitch) const;
    // The chord note nearest `target` within [low, high] (`target` itself when none fits).
    int Nearest(int target, int low, int high) const;
    int Lowest(int atLeast) const;  // the root at or above `atLeast`
};

// A chord symbol: a root (C, F#, Bb...) and one of m, 7, maj7, m7, sus2, sus4, add9, 6, dim.
// Throws std::invalid_argument naming the symbol when it can't be read.
Chord ParseChord(std::string_view symbol);

using Mode = std::array<int, 7>;
constexpr Mode kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr Mode kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr Mode kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr Mode kMixolydian{0, 2, 4, 5, 7, 9, 10};
constexpr Mode kLydian{0, 2, 4, 6, 7, 9, 11};
constexpr Mode kPhrygianDominant{0, 1, 4, 5, 7, 8, 10};  // the desert's: a major third over a flat second

struct Key {
    int tonic = 0;  // pitch class
    Mode mode = kMajor;
    bool Has(int pitch) const;
    int Step(int pitch, int direction) const;  // the next note of the key above (+1) or below (-1)
};

}  // namespace df::synth
