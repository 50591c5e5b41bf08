#pragma once
// The voices of the music: each adds one note to a buffer. All are band-limited by design (sines,
// FM with small indexes, polyBLEP waves under low-pass filters, plucked strings, filtered noise).
#include <cstdint>
#include <memory>
#include <vector>

#include "tools/synth/Envelope.h"
#include "tools/synth/Samples.h"

namespace df::synth {

struct Note {
    std::int64_t start = 0;  // first sample in the buffer; may lie before it (only what's inside is added)
    double held = 0.25;      // seconds until the note lifts
    double pitch = 60;       // MIDI note number
    float velocity = 1;
    std::uint64_t seed = 0;  // for the noise in the note: the same seed, the same sound
};

class Instrument {
public:
    virtual ~Instrument() = default;
    virtual void Play(Samples& out, const Note& note) const = 0;
};

// A flute-like tone: a few harmonics, a breath of noise, vibrato that grows in.
struct WindSound {
    std::vector<float> harmonics{1};
    float breath = 0;
    float vibratoCents = 0;
    Adsr envelope;
};

// Two-operator FM: a modulator at `ratio` times the pitch whose depth falls from `index` to
// `indexFloor` (electric piano, bells, plucky bass).
struct FmSound {
    double ratio = 1;
    float index = 1;
    float indexFloor = 0;
    float indexDecay = 0.2f;  // seconds (time constant)
    Adsr envelope;
};

// A struck bar: partials at fixed ratios, each dying away on its own (marimba, glockenspiel).
struct Partial {
    double ratio;
    float level;
    float decay;  // seconds (time constant)
};
struct MalletSound {
    std::vector<Partial> partials;
    float attack = 0.002f;
};

// Three detuned saws under a gentle low-pass: a soft, wide chord pad.
struct PadSound {
    double cutoff = 1200;
    double detuneCents = 8;
    Adsr envelope;
};

// A plucked string (Karplus-Strong): lute, harpsichord, plucked bass.
struct StringSound {
    float brightness = 0.5f;  // 0..1: how much scrape (filtered noise) the pluck has, and how bright
    float sustain = 2;        // seconds to fall 60 dB while held
    float damping = 0.2f;     // seconds to fall 60 dB once it lifts
    float octave = 0;         // level of a second string an octave up (harpsichord)
    float position = 0.2f;    // where along the string it is plucked, 0..0.5
};

// A drum: a sine body that drops in pitch plus filtered noise, struck `jingles` times.
struct DrumSound {
    enum class Filter { Low, Band, High };
    double startHz = 0;  // 0: no body
    double endHz = 0;
    float drop = 0.03f;  // seconds (time constant) of the pitch fall
    float bodyDecay = 0.15f;
    float bodyLevel = 1;
    Filter noiseFilter = Filter::Band;
    double noiseHz = 2000;
    double noiseQ = 0.7;
    float noiseDecay = 0.05f;
    float noiseLevel = 0;
    float attack = 0.001f;
    int jingles = 1;
    float jingleGap = 0.01f;
    float length = 0.4f;  // seconds rendered
};

std::unique_ptr<Instrument> MakeWind(WindSound sound);
std::unique_ptr<Instrument> MakeFm(FmSound sound);
std::unique_ptr<Instrument> MakeMallet(MalletSound sound);
std::unique_ptr<Instrument> MakePad(PadSound sound);
std::unique_ptr<Instrument> MakeString(StringSound sound);
std::unique_ptr<Instrument> MakeDrum(DrumSound sound);

}  // namespace df::synth
