/*
 * Builds a piece of music as timed note events, one list for each instrument part. Section turns
 * chord text into bars, and the Span it returns tells the writers (Melody, Bass, Chords, Arpeggio,
 * Drum) which bars to fill. They read patterns through Hits and store notes through Add, and the
 * pitched ones take their harmony from ChordAt, which needs at least one bar, so Section comes
 * first. Add draws from one shared random source, so the order of the writer calls affects the
 * velocities. Finish then hands the parts over.
 */
#include "tools/synth/Score.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace df::synth {

namespace {

// The chord note nearest `target` within [low, high], on the side of `direction` when two are as near.
int Toward(const Chord& chord, int target, int direction, int low, int high) {
    // Searches outwards, so the first hit is the nearest: target 60 with direction 1 tries 60, 61,
    // 59, 62, 58 and so on.
    for (int distance = 0; distance <= 12; ++distance) {
        for (const int side : {direction, -direction}) {
            const int pitch = target + side * distance;
            if (pitch >= low && pitch <= high && chord.Has(pitch)) return pitch;
        }
    }
    // With no chord note in reach the target itself is used, so the result stays in range but may
    // lie outside the chord.
    return std::clamp(target, low, high);
}

}  // namespace

Score::Score(Grid grid, Key key) : grid_(grid), key_(key) {}

// The returned index is what the writers take as `part`; parts are only appended, so it stays
// valid until Finish.
int Score::AddPart(std::unique_ptr<Instrument> instrument, PartMix mix) {
    parts_.push_back({std::move(instrument), mix, {}});
    return static_cast<int>(parts_.size()) - 1;
}

Span Score::Section(std::string_view chords) {
    const Span span{static_cast<int>(bars_.size()), 0};
    std::string text(chords);
    std::stringstream bars(text);
    // A trailing '|' right at the end adds no bar, but a leading or doubled one makes an empty bar
    // and throws.
    for (std::string bar; std::getline(bars, bar, '|');) {
        std::stringstream symbols(bar);
        std::vector<Chord> inBar;
        for (std::string symbol; symbols >> symbol;) inBar.push_back(ParseChord(symbol));
        if (inBar.empty()) throw std::invalid_argument("an empty bar in the chords '" + text + "'");
        bars_.push_back(std::move(inBar));
    }
    return {span.first, static_cast<int>(bars_.size()) - span.first};
}

// '-' lengthens the note before it, '.' is a rest and any other character starts a note: "x--.x"
// gives a hit of 3 steps at 0 and one of 1 step at 4. A '-' with no note sounding, as after a
// rest, does nothing.
std::vector<Score::Hit> Score::Hits(std::string_view pattern, bool wholeBar) const {
    if (wholeBar && static_cast<int>(pattern.size()) != grid_.StepsPerBar()) {
        throw std::invalid_argument("the pattern '" + std::string(pattern) + "' needs " +
                                    std::to_string(grid_.StepsPerBar()) + " steps");
    }
    std::vector<Hit> hits;
    bool sounding = false;
    for (int step = 0; step < static_cast<int>(pattern.size()); ++step) {
        const char symbol = pattern[static_cast<std::size_t>(step)];
        if (symbol == '-') {
            if (sounding) ++hits.back().steps;
        } else if (symbol == '.') {
            sounding = false;
        } else {
            hits.push_back({step, 1, symbol});
            sounding = true;
        }
    }
    return hits;
}

const Chord& Score::ChordAt(int bar, int step) const {
    // Bars wrap round, so asking for the bar after the last gives the first, as Bass does when it
    // leads into the next bar.
    const auto& chords = bars_[static_cast<std::size_t>(bar % static_cast<int>(bars_.size()))];
    // The chords share the bar evenly: with 16 steps and two chords, step 7 gives index 0 and step
    // 8 gives index 1.
    const auto index = static_cast<std::size_t>(step * static_cast<int>(chords.size()) / grid_.StepsPerBar());
    return chords[std::min(index, chords.size() - 1)];
}

void Score::Add(int part, int bar, int step, double steps, double pitch, float velocity) {
    const float jitter = 1 + 0.06f * humanize_.Bipolar();
    // The start is counted in steps from bar 0, so `step` may run past its bar: with 16 steps to a
    // bar, bar 2 and step 20 give 52.
    parts_[static_cast<std::size_t>(part)].events.push_back(
        {static_cast<double>(bar * grid_.StepsPerBar() + step), steps, pitch, std::clamp(velocity * jitter, 0.f, 1.f)});
}

// Each letter of `form` is a two-bar phrase, so a four-letter form needs a span of 8 bars.
void Score::Melody(int part, Span span, const MelodyStyle& style, std::uint64_t seed, std::string_view form,
                   Cadence cadence) {
    constexpr int kPhraseBars = 2;
    if (static_cast<int>(form.size()) * kPhraseBars != span.bars) {
        throw std::invalid_argument("the melody form '" + std::string(form) + "' doesn't fill " +
                                    std::to_string(span.bars) + " bars");
    }
    const int stepsPerBar = grid_.StepsPerBar();
    for (std::size_t phrase = 0; phrase < form.size(); ++phrase) {
        // Seeding by letter makes equal letters repeat their rhythm and their draws; the
        // multiplier keeps nearby seeds with different letters from coinciding.
        Rng rng(seed * 1000003u + static_cast<std::uint64_t>(form[phrase]));
        std::string rhythm;
        for (int beat = 0; beat < kPhraseBars * grid_.beatsPerBar; ++beat) {
            rhythm += style.cells[static_cast<std::size_t>(rng.Below(static_cast<int>(style.cells.size())))];
        }
        // The ending overwrites the tail of the rhythm, so it must not be longer than the two bars
        // of cells.
        rhythm.replace(rhythm.size() - style.ending.size(), style.ending.size(), style.ending);
        const std::vector<Hit> hits = Hits(rhythm, false);
        const int firstBar = span.first + static_cast<int>(phrase) * kPhraseBars;
        const bool closing = phrase + 1 == form.size();

        int pitch = style.start, direction = 1;
        for (std::size_t h = 0; h < hits.size(); ++h) {
            const Hit& hit = hits[h];
            const int bar = firstBar + hit.step / stepsPerBar, inBar = hit.step % stepsPerBar;
            const Chord& chord = ChordAt(bar, inBar);
            const bool strong = inBar % grid_.stepsPerBeat == 0;
            // The same draws for every note, so equal letters stay in step whatever their chords.
            const double move = rng.Unit(), turn = rng.Unit(), accent = rng.Unit();
            if (h == 0) {
                pitch = chord.Nearest(style.start, style.low, style.high);
            } else if (h + 1 == hits.size()) {
                if (closing && cadence == Cadence::Close) {
                    // A chord cut down to its root makes the last phrase come to rest on the root
                    // nearest the line.
                    pitch = Chord{chord.root, {0}}.Nearest(pitch, style.low, style.high);
                } else {
                    // Leaving out the first interval keeps the phrase off the root, so it sounds
                    // unfinished and leads on.
                    Chord colour{chord.root, {chord.intervals.begin() + 1, chord.intervals.end()}};
                    pitch = colour.Nearest(pitch, style.low, style.high);
                }
            } else if (strong) {
                // Mostly on along the line by a third or so, sometimes a stay on the nearest chord note.
                const int jump = move < 0.15 ? 0 : direction * (2 + static_cast<int>(move * 4));
                // A move of 0.5 aims 2 + 2 = 4 semitones along the line, and Toward then settles
                // on a chord note.
                pitch = Toward(chord, pitch + jump, direction, style.low, style.high);
            } else if (move < style.leap) {
                pitch = Toward(chord, pitch + direction * 5, direction, style.low, style.high);
            } else {
                pitch = key_.Step(pitch, direction);
                // Past the edge of the range, the first step back undoes the move and the second
                // goes the other way.
                if (pitch > style.high || pitch < style.low) pitch = key_.Step(key_.Step(pitch, -direction), -direction);
            }
            if (turn < 0.25) direction = -direction;
            // These checks come after the random turn so that they overrule it: within 2 semitones
            // of an edge the line heads back inside.
            if (pitch >= style.high - 2) direction = -1;
            if (pitch <= style.low + 2) direction = 1;
            const float velocity = static_cast<float>((strong ? 0.85 : 0.7) + 0.1 * accent);
            Add(part, firstBar, hit.step, hit.steps * style.legato, pitch, velocity);
        }
    }
}

void Score::Bass(int part, Span span, std::string_view pattern, int low) {
    const std::vector<Hit> hits = Hits(pattern, true);
    for (int bar = span.first; bar < span.first + span.bars; ++bar) {
        for (const Hit& hit : hits) {
            const Chord& chord = ChordAt(bar, hit.step);
            const int root = chord.Lowest(low);
            int pitch = root;
            switch (hit.symbol) {
                // '3' and '5' pick the second and third chord notes by position, so they follow
                // the chord's quality and need at least three intervals.
                case '3': pitch = root + chord.intervals[1]; break;
                case '5': pitch = root + chord.intervals[2]; break;
                case 'O': pitch = root + 12; break;
                case 'A': {
                    const int next = ChordAt(bar + 1, 0).Lowest(low);
                    // The approach note is one key step from the next bar's root, from below if
                    // that root is higher than the present one, otherwise from above.
                    pitch = next > root ? key_.Step(next, -1) : key_.Step(next, 1);
                    break;
                }
                default: break;
            }
            Add(part, bar, hit.step, hit.steps * 0.85, pitch, hit.step == 0 ? 0.95f : 0.8f);
        }
    }
}

void Score::Chords(int part, Span span, std::string_view pattern, int center) {
    const std::vector<Hit> hits = Hits(pattern, true);
    for (int bar = span.first; bar < span.first + span.bars; ++bar) {
        for (const Hit& hit : hits) {
            const Chord& chord = ChordAt(bar, hit.step);
            // Of the stacked chord's inversions, the one whose middle lies nearest `center`; a
            // semitone between neighbouring notes counts as far (it rubs in a close voicing).
            std::vector<int> best;
            double bestDistance = 1e9;
            std::vector<int> voicing;
            const int root = chord.Lowest(center - 12);
            for (int interval : chord.intervals) voicing.push_back(root + interval);
            // Each turn lifts the first note an octave, so the candidates climb two octaves from
            // the starting stack. For 48 52 55 and center 60 the means run 51.7, 55.7, 59.7, 63.7,
            // and 55 60 64 wins.
            for (std::size_t inversion = 0; inversion <= voicing.size() * 2; ++inversion) {
                double mean = 0, rub = 0;
                for (std::size_t v = 0; v < voicing.size(); ++v) {
                    mean += voicing[v];
                    // One semitone rub costs as much as a middle lying 4 semitones further off.
                    if (v > 0 && voicing[v] - voicing[v - 1] == 1) rub += 4;
                }
                mean /= static_cast<double>(voicing.size());
                const double distance = std::abs(mean - center) + rub;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = voicing;
                }
                std::rotate(voicing.begin(), voicing.begin() + 1, voicing.end());
                voicing.back() += 12;
            }
            for (int pitch : best) Add(part, bar, hit.step, hit.steps * 0.9, pitch, 0.7f);
        }
    }
}

void Score::Arpeggio(int part, Span span, std::string_view pattern, int low) {
    const std::vector<Hit> hits = Hits(pattern, true);
    for (int bar = span.first; bar < span.first + span.bars; ++bar) {
        for (const Hit& hit : hits) {
            const Chord& chord = ChordAt(bar, hit.step);
            const int n = hit.symbol - '0';
            const int size = static_cast<int>(chord.intervals.size());
            // The digit counts up the chord notes and carries on into higher octaves: 4 on a triad
            // gives interval 1 plus 12.
            const int pitch = chord.Lowest(low) + chord.intervals[static_cast<std::size_t>(n % size)] + 12 * (n / size);
            Add(part, bar, hit.step, hit.steps * 0.95, pitch, hit.step % grid_.stepsPerBeat == 0 ? 0.85f : 0.7f);
        }
    }
}

void Score::Drum(int part, Span span, std::string_view pattern, std::string_view lastBar) {
    const std::vector<Hit> usual = Hits(pattern, true);
    const std::vector<Hit> fill = lastBar.empty() ? usual : Hits(lastBar, true);
    for (int bar = span.first; bar < span.first + span.bars; ++bar) {
        // The last bar of the span plays the fill, which is the usual pattern when `lastBar` is
        // empty.
        for (const Hit& hit : bar + 1 == span.first + span.bars ? fill : usual) {
            // Drum hits all carry pitch 60; the symbol only sets the force, full for 'x' and
            // softer for anything else.
            Add(part, bar, hit.step, hit.steps, 60, hit.symbol == 'x' ? 1.f : 0.55f);
        }
    }
}

// Callable only on an expiring Score, because the parts are moved out and it has none left
// afterwards.
Track Score::Finish(Space space) && {
    return {grid_, static_cast<int>(bars_.size()), std::move(parts_), space};
}

}  // namespace df::synth
