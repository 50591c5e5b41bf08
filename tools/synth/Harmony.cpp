/*
 * Answers questions about chords and keys by reducing pitches to their class within the octave.
 * ParseChord looks up the intervals that the Chord methods then test against. Pitches themselves
 * are plain semitone numbers.
 */
#include "tools/synth/Harmony.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace df::synth {
namespace {

struct Quality {
    std::string_view suffix;
    std::vector<int> intervals;
};

const std::vector<Quality>& Qualities() {
    static const std::vector<Quality> qualities{
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},     {"7", {0, 4, 7, 10}},  {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},    {"sus2", {0, 2, 7}},  {"sus4", {0, 5, 7}},   {"add9", {0, 4, 7, 14}},
        {"6", {0, 4, 7, 9}},      {"dim", {0, 3, 6}},
    };
    return qualities;
}

}  // namespace

// The remainder of a negative number is negative in C++, hence the second step: -1 gives -1, then
// 11.
int PitchClass(int pitch) { return ((pitch % 12) + 12) % 12; }

bool Chord::Has(int pitch) const {
    return std::any_of(intervals.begin(), intervals.end(),
                       [&](int interval) { return PitchClass(root + interval) == PitchClass(pitch); });
}

int Chord::Nearest(int target, int low, int high) const {
    int best = target, distance = 1000;
    for (int pitch = low; pitch <= high; ++pitch) {
        // The strict comparison keeps the lower note on a tie: for C major and target 62, 60 wins
        // over 64.
        if (Has(pitch) && std::abs(pitch - target) < distance) {
            best = pitch;
            distance = std::abs(pitch - target);
        }
    }
    return best;
}

// With root 0 and `atLeast` 50, PitchClass(-50) is 10, giving 60.
int Chord::Lowest(int atLeast) const { return atLeast + PitchClass(root - atLeast); }

Chord ParseChord(std::string_view symbol) {
    const auto fail = [&] { return std::invalid_argument("can't read the chord '" + std::string(symbol) + "'"); };
    // A letter's position is its semitone above C, with spaces standing for the black keys: F is
    // at 5, B at 11.
    static constexpr std::string_view kLetters = "C D EF G A B";
    if (symbol.empty()) throw fail();
    const auto letter = kLetters.find(symbol[0]);
    if (letter == std::string_view::npos || symbol[0] == ' ') throw fail();
    int root = static_cast<int>(letter);
    std::string_view rest = symbol.substr(1);
    if (!rest.empty() && (rest[0] == '#' || rest[0] == 'b')) {
        root += rest[0] == '#' ? 1 : -1;
        rest.remove_prefix(1);
    }
    for (const Quality& quality : Qualities()) {
        // The suffix must match whole, and wrapping handles roots such as Cb, where -1 becomes 11.
        if (quality.suffix == rest) return {PitchClass(root), quality.intervals};
    }
    throw fail();
}

bool Key::Has(int pitch) const {
    const int degree = PitchClass(pitch - tonic);
    return std::find(mode.begin(), mode.end(), degree) != mode.end();
}

int Key::Step(int pitch, int direction) const {
    // Moving first means a note already in the key still advances; `direction` must not be zero.
    int next = pitch + direction;
    while (!Has(next)) next += direction;
    return next;
}

}  // namespace df::synth
