#include "tools/synth/Instruments.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/Filter.h"
#include "tools/synth/Oscillator.h"
#include "tools/synth/Rng.h"

namespace df::synth {
namespace {

constexpr double kHighestPartial = 15000;  // Hz: nothing is made above this, so nothing aliases

// Adds `count` samples made by `next(i)` from `start` on. Every sample is made, also those before
// the buffer, because the generators carry state from one sample to the next.
template <class Next>
void Add(Samples& out, std::int64_t start, std::size_t count, Next&& next) {
    const auto size = static_cast<std::int64_t>(out.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t at = start + static_cast<std::int64_t>(i);
        if (at >= size) return;
        const float value = next(i);
        if (at >= 0) out[static_cast<std::size_t>(at)] += value;
    }
}

float Seconds(std::size_t i) { return static_cast<float>(i) / kSampleRate; }

// A short fade over the last few milliseconds, so a cut-off tail doesn't click.
float TailFade(std::size_t i, std::size_t count) {
    const std::size_t fade = SampleCount(0.005);
    return i + fade >= count ? static_cast<float>(count - i) / static_cast<float>(fade) : 1.f;
}

class Wind final : public Instrument {
public:
    explicit Wind(WindSound sound) : sound_(std::move(sound)) {}

    void Play(Samples& out, const Note& note) const override {
        const double hz = Hz(note.pitch);
        const auto held = static_cast<float>(note.held);
        Rng rng(note.seed);
        Svf breath(hz * 2, 1.2);
        double phase = 0;
        Add(out, note.start, SampleCount(sound_.envelope.Length(held)), [&](std::size_t i) {
            const float t = Seconds(i);
            const float depth = sound_.vibratoCents * std::clamp((t - 0.15f) / 0.3f, 0.f, 1.f);
            const double cents = depth * std::sin(kTwoPi * 5.3 * t) - 12 * std::exp(-t / 0.02f);  // scoop in
            phase += hz * std::exp2(cents / 1200) / kSampleRate;
            phase -= std::floor(phase);
            float value = 0;
            for (std::size_t k = 0; k < sound_.harmonics.size(); ++k) {
                const double harmonic = static_cast<double>(k + 1);
                if (harmonic * hz > kHighestPartial) break;
                value += sound_.harmonics[k] * static_cast<float>(std::sin(kTwoPi * harmonic * phase));
            }
            value += sound_.breath * breath.Process(rng.Bipolar()).band;
            return value * sound_.envelope.At(t, held) * note.velocity;
        });
    }

private:
    WindSound sound_;
};

class Fm final : public Instrument {
public:
    explicit Fm(FmSound sound) : sound_(sound) {}

    void Play(Samples& out, const Note& note) const override {
        const double hz = Hz(note.pitch);
        const auto held = static_cast<float>(note.held);
        const double carrierStep = hz / kSampleRate, modulatorStep = hz * sound_.ratio / kSampleRate;
        // Harder notes are brighter; the index is kept where the sidebands stay well below Nyquist.
        const float ceiling = static_cast<float>(std::max(0.0, kHighestPartial / (hz * sound_.ratio) - 1));
        const float index = std::min(sound_.index * (0.6f + 0.4f * note.velocity), ceiling);
        double carrier = 0, modulator = 0;
        Add(out, note.start, SampleCount(sound_.envelope.Length(held)), [&](std::size_t i) {
            const float t = Seconds(i);
            const float depth = sound_.indexFloor + (index - sound_.indexFloor) * std::exp(-t / sound_.indexDecay);
            const double value = std::sin(kTwoPi * carrier + depth * std::sin(kTwoPi * modulator));
            carrier += carrierStep;
            carrier -= std::floor(carrier);
            modulator += modulatorStep;
            modulator -= std::floor(modulator);
            return static_cast<float>(value) * sound_.envelope.At(t, held) * note.velocity;
        });
    }

private:
    FmSound sound_;
};

class Mallet final : public Instrument {
public:
    explicit Mallet(MalletSound sound) : sound_(std::move(sound)) {}

    void Play(Samples& out, const Note& note) const override {
        const double hz = Hz(note.pitch);
        float longest = 0;
        for (const Partial& partial : sound_.partials) longest = std::max(longest, partial.decay);
        const std::size_t count = SampleCount(longest * 6.9);  // to -60 dB
        // Each partial is a phasor turned by a fixed step and shrunk by a fixed factor per sample.
        struct Ring {
            double re, im, turnRe, turnIm, shrink;
        };
        std::vector<Ring> rings;
        for (const Partial& partial : sound_.partials) {
            if (partial.ratio * hz > kHighestPartial) continue;
            const double step = kTwoPi * partial.ratio * hz / kSampleRate;
            rings.push_back({0, partial.level, std::cos(step), std::sin(step), std::exp(-1.0 / (partial.decay * kSampleRate))});
        }
        Add(out, note.start, count, [&](std::size_t i) {
            double value = 0;
            for (Ring& ring : rings) {
                value += ring.re;
                const double re = (ring.re * ring.turnRe - ring.im * ring.turnIm) * ring.shrink;
                ring.im = (ring.re * ring.turnIm + ring.im * ring.turnRe) * ring.shrink;
                ring.re = re;
            }
            return static_cast<float>(value) * std::min(1.f, Seconds(i) / sound_.attack) * TailFade(i, count) * note.velocity;
        });
    }

private:
    MalletSound sound_;
};

class Pad final : public Instrument {
public:
    explicit Pad(PadSound sound) : sound_(sound) {}

    void Play(Samples& out, const Note& note) const override {
        const double hz = Hz(note.pitch);
        const auto held = static_cast<float>(note.held);
        Rng rng(note.seed);
        Phase voices[3];
        for (int v = 0; v < 3; ++v) {
            voices[v].value = rng.Unit();  // free phases: no hard attack where all three line up
            voices[v].step = hz * std::exp2((v - 1) * sound_.detuneCents / 1200) / kSampleRate;
        }
        Svf first(sound_.cutoff, 0.6), second(sound_.cutoff, 0.6);
        Add(out, note.start, SampleCount(sound_.envelope.Length(held)), [&](std::size_t i) {
            float value = 0;
            for (Phase& voice : voices) {
                value += Saw(voice);
                voice.Advance();
            }
            value = second.Process(first.Process(value / 3).low).low;
            return value * sound_.envelope.At(Seconds(i), held) * note.velocity;
        });
    }

private:
    PadSound sound_;
};

// One Karplus-Strong string: the shape of the pluck circulating in a delay line one period long,
// each pass averaged with its neighbour (so highs die first) and scaled down a little. The shape
// is the triangle a finger or quill pulls the string into (harmonics falling as 1/n^2, so the
// attack is bright without a burst of noise), with a touch of filtered noise for the pluck.
void PluckString(Samples& out, const Note& note, const StringSound& sound, double hz, float level) {
    const double period = kSampleRate / hz;
    const double read = period - 0.5;  // the two-sample average adds half a sample
    const auto whole = static_cast<std::size_t>(read);
    const auto fraction = static_cast<float>(read - static_cast<double>(whole));
    std::vector<float> line(whole + 3, 0.f);
    std::size_t at = 0;
    auto past = [&](std::size_t k) { return line[(at + line.size() - k) % line.size()]; };

    const std::size_t burst = std::max<std::size_t>(static_cast<std::size_t>(period), 2);
    std::vector<float> pluck(burst);
    Rng rng(note.seed);
    Svf grit(500 * std::pow(32.0, sound.brightness), 0.7);
    // Both ends of the shape are at zero, where the line's padding is: a jump there would
    // circulate as a click. Its DC (0.5) comes off as a raised cosine, which is zero at the ends.
    const double peak = std::clamp(static_cast<double>(sound.position), 0.05, 0.5);
    for (std::size_t i = 0; i < burst; ++i) {
        const double x = (static_cast<double>(i) + 0.5) / static_cast<double>(burst);
        const double shape = (x < peak ? x / peak : (1 - x) / (1 - peak)) - 0.5 * (1 - std::cos(kTwoPi * x));
        const double taper = std::sin(kTwoPi * x / 2);
        pluck[i] = static_cast<float>(shape + 0.25 * sound.brightness * taper * grit.Process(rng.Bipolar()).low);
    }

    const auto loss = [&](float seconds) { return static_cast<float>(std::pow(10.0, -3.0 / (hz * seconds))); };
    const float heldLoss = loss(sound.sustain), liftedLoss = loss(sound.damping);
    const auto held = static_cast<float>(note.held);
    const std::size_t count = SampleCount(note.held + sound.damping);
    float previous = 0;
    Add(out, note.start, count, [&](std::size_t i) {
        const float a = past(whole), b = past(whole + 1);
        const float delayed = a + fraction * (b - a);
        const float averaged = 0.5f * (delayed + previous);
        previous = delayed;
        const float gain = Seconds(i) < held ? heldLoss : liftedLoss;
        const float y = (i < burst ? pluck[i] : 0.f) + gain * averaged;
        line[at] = y;
        if (++at == line.size()) at = 0;
        const float soften = std::min(1.f, Seconds(i) / 0.001f);  // no click where the pluck starts
        return y * level * soften * TailFade(i, count) * note.velocity;
    });
}

class String final : public Instrument {
public:
    explicit String(StringSound sound) : sound_(sound) {}

    void Play(Samples& out, const Note& note) const override {
        const double hz = Hz(note.pitch);
        PluckString(out, note, sound_, hz, 1);
        if (sound_.octave > 0 && hz * 2 < kHighestPartial / 4) {
            Note upper = note;
            upper.seed = note.seed ^ 0x5bd1e995u;
            PluckString(out, upper, sound_, hz * 2, sound_.octave);
        }
    }

private:
    StringSound sound_;
};

class Drum final : public Instrument {
public:
    explicit Drum(DrumSound sound) : sound_(sound) {}

    void Play(Samples& out, const Note& note) const override {
        Rng rng(note.seed);
        Svf filter(sound_.noiseHz, sound_.noiseQ);
        double phase = 0;
        const std::size_t count = SampleCount(sound_.length);
        Add(out, note.start, count, [&](std::size_t i) {
            const float t = Seconds(i);
            float value = 0;
            if (sound_.startHz > 0) {
                const double hz = sound_.endHz + (sound_.startHz - sound_.endHz) * std::exp(-t / sound_.drop);
                value += sound_.bodyLevel * std::exp(-t / sound_.bodyDecay) *
                         static_cast<float>(std::sin(kTwoPi * phase));
                phase += hz / kSampleRate;
                phase -= std::floor(phase);
            }
            const Svf::Out noise = filter.Process(rng.Bipolar());
            const float filtered = sound_.noiseFilter == DrumSound::Filter::Low    ? noise.low
                                   : sound_.noiseFilter == DrumSound::Filter::Band ? noise.band
                                                                                   : noise.high;
            float strikes = 0, strength = 1;
            for (int j = 0; j < sound_.jingles; ++j, strength *= 0.7f) {
                const float since = t - static_cast<float>(j) * sound_.jingleGap;
                if (since >= 0) strikes += strength * std::exp(-since / sound_.noiseDecay);
            }
            value += sound_.noiseLevel * filtered * strikes;
            return value * std::min(1.f, t / sound_.attack) * TailFade(i, count) * note.velocity;
        });
    }

private:
    DrumSound sound_;
};

}  // namespace

std::unique_ptr<Instrument> MakeWind(WindSound sound) { return std::make_unique<Wind>(std::move(sound)); }
std::unique_ptr<Instrument> MakeFm(FmSound sound) { return std::make_unique<Fm>(sound); }
std::unique_ptr<Instrument> MakeMallet(MalletSound sound) { return std::make_unique<Mallet>(std::move(sound)); }
std::unique_ptr<Instrument> MakePad(PadSound sound) { return std::make_unique<Pad>(sound); }
std::unique_ptr<Instrument> MakeString(StringSound sound) { return std::make_unique<String>(sound); }
std::unique_ptr<Instrument> MakeDrum(DrumSound sound) { return std::make_unique<Drum>(sound); }

}  // namespace df::synth
