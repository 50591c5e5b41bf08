#include "tools/synth/Effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "tools/synth/Echo.h"
#include "tools/synth/Filter.h"
#include "tools/synth/Oscillator.h"
#include "tools/synth/Rng.h"

namespace df::synth {
namespace {

// A linear ramp from 0 to 1; times before zero give 0, so a shifted `t` delays the ramp. `seconds`
// must be above zero.
double Rise(double t, double seconds) { return std::clamp(t / seconds, 0.0, 1.0); }
double Smooth(double t, double from, double to) {
    const double x = std::clamp((t - from) / (to - from), 0.0, 1.0);
    // The cubic has zero slope at both ends, so a glide starts and stops without a kink: a quarter
    // of the way in gives 0.156.
    return x * x * (3 - 2 * x);
}
double Seconds(std::size_t i) { return static_cast<double>(i) / kSampleRate; }

// Adds a sine from `start` for `seconds` (cut at the buffer's end) whose frequency in Hz and
// level follow functions of the time since `start`.
template <class Frequency, class Level>
void AddSine(Samples& out, double start, double seconds, Frequency frequency, Level level) {
    // Clamping the start first keeps the subtraction below from wrapping: a start past the end
    // gives a count of zero.
    const std::size_t begin = std::min(SampleCount(start), out.size());
    const std::size_t count = std::min(SampleCount(seconds), out.size() - begin);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = Seconds(i);
        out[begin + i] += static_cast<float>(level(t) * std::sin(kTwoPi * phase));
        // Phase is summed in cycles, since multiplying a changing frequency by `t` would bend the
        // pitch wrongly. Dropping whole cycles keeps it small and precise.
        phase += frequency(t) / kSampleRate;
        phase -= std::floor(phase);
    }
}

// Adds noise through `filter` (its low, band or high output) whose level follows `level`.
template <class Level>
void AddNoise(Samples& out, double start, double seconds, Svf filter, float Svf::Out::*output, Level level,
              std::uint64_t seed) {
    Rng rng(seed);
    const std::size_t begin = std::min(SampleCount(start), out.size());
    const std::size_t count = std::min(SampleCount(seconds), out.size() - begin);
    for (std::size_t i = 0; i < count; ++i) {
        out[begin + i] += static_cast<float>(level(Seconds(i))) * (filter.Process(rng.Bipolar()).*output);
    }
}

// A glockenspiel-like bar: the partials of a free bar, the high ones dying first.
void AddBell(Samples& out, double start, double hz, double level, double decay) {
    struct Mode {
        double ratio, level, decay;
    };
    // Upper partials are quieter as well as shorter: with a decay of 0.18 s, the 5.4 partial has a
    // time constant of about 0.022 s.
    constexpr Mode kModes[] = {{1, 1, 1}, {2, 0.3, 0.5}, {2.76, 0.22, 0.3}, {5.4, 0.08, 0.12}};
    for (const Mode& mode : kModes) {
        if (hz * mode.ratio > 12000) continue;
        const double tau = decay * mode.decay;
        // Seven time constants leave about 0.0009 of the level, so the partial can stop there
        // unheard; AddSine cuts longer ones at the buffer's end.
        AddSine(out, start, tau * 7, [&](double) { return hz * mode.ratio; },
                [&](double t) { return level * mode.level * Rise(t, 0.0015) * std::exp(-t / tau); });
    }
}

void Saturate(Samples& samples, float drive) {
    // Dividing by `drive` leaves quiet samples nearly unchanged and bounds loud ones by 1 / drive:
    // a drive of 1.5 limits the output to about 0.67.
    for (float& x : samples) x = std::tanh(drive * x) / drive;
}

// A bite: the jaw's low knock and a crackle of tiny grains of band-passed noise.
void AddCrunch(Samples& out, double start, double level, std::uint64_t seed) {
    AddSine(out, start, 0.08, [](double t) { return 90 + 120 * std::exp(-t / 0.01); },
            [&](double t) { return 0.6 * level * Rise(t, 0.001) * std::exp(-t / 0.02); });
    Rng rng(seed);
    Svf crackle(2400, 0.9), tame(6500, 0.7);  // the grains would spread the noise up to the top
    OnePole body(1200);
    // `start` must lie inside the buffer, because this subtraction is unsigned and `begin` is not
    // clamped as it is in AddSine.
    const std::size_t begin = SampleCount(start), count = std::min(SampleCount(0.09), out.size() - begin);
    const auto grainFall = static_cast<float>(std::exp(-1.0 / (0.001 * kSampleRate)));
    float grain = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = Seconds(i);
        grain *= grainFall;
        // A grain begins on average once in 50 samples, at a random height, and adds to what is
        // left of earlier ones; the 1 ms fall keeps them separate enough to crackle.
        if (rng.Chance(0.02)) grain += static_cast<float>(rng.Unit());
        const float noise = rng.Bipolar();
        const double shape = level * Rise(t, 0.002) * std::exp(-t / 0.04);
        const float crunch = tame.Process(crackle.Process(grain * noise).band).low;
        out[begin + i] += static_cast<float>(shape * (1.4 * crunch + 0.25 * body.Low(noise)));
    }
}

// A bouncing thump: a soft, low sine falling in pitch and a puff of dark noise.
void AddThump(Samples& out, double start, double level, double lift) {
    AddSine(out, start, 0.16, [&](double t) { return lift * (62 + 120 * std::exp(-t / 0.012)); },
            [&](double t) { return level * Rise(t, 0.002) * std::exp(-t / 0.05); });
    // `lift` also picks the noise seed, so the bounces differ: 1 gives 100, six semitones up
    // (1.414) gives 141.
    AddNoise(out, start, 0.05, Svf(500, 0.7), &Svf::Out::low,
             [&](double t) { return 0.5 * level * std::exp(-t / 0.008); }, static_cast<std::uint64_t>(lift * 100));
}

// A brass note: a saw and a pulse whose filter opens as it is blown, with a little vibrato late.
void AddBrass(Samples& out, double start, double length, double midi, double level) {
    Phase saw{0, 0}, pulse{0.25, 0};
    Svf mouth;
    const std::size_t begin = std::min(SampleCount(start), out.size());
    const std::size_t count = std::min(SampleCount(length), out.size() - begin);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = Seconds(i);
        const double hz = Hz(midi + 0.12 * Rise(t - 0.15, 0.2) * std::sin(kTwoPi * 5.5 * t) - 0.3 * std::exp(-t / 0.02));
        saw.step = hz / kSampleRate;
        pulse.step = hz * 1.003 / kSampleRate;
        mouth.Tune(500 + 3200 * Rise(t, 0.05) * (0.7 + 0.3 * std::exp(-t / 0.3)), 1.1);
        const float tone = 0.6f * Saw(saw) + 0.4f * Pulse(pulse, 0.35);
        saw.Advance();
        pulse.Advance();
        const double shape = level * Rise(t, 0.012) * std::clamp((length - t) / 0.06, 0.0, 1.0);
        out[begin + i] += static_cast<float>(shape) * mouth.Process(tone).low;
    }
}

// One buzz: a square and a slightly detuned saw under a low-pass.
void AddBuzz(Samples& out, double start, double length, double hz) {
    Phase square{0, hz / kSampleRate}, saw{0.3, hz * 1.006 / kSampleRate};
    Svf dark(1100, 0.8);
    // As in AddCrunch, `start` must not pass the buffer's end.
    const std::size_t begin = SampleCount(start), count = std::min(SampleCount(length), out.size() - begin);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = Seconds(i);
        const float tone = 0.5f * Pulse(square, 0.5) + 0.5f * Saw(saw);
        square.Advance();
        saw.Advance();
        // The fade reaches zero exactly at `length`, so the buzz ends without a click.
        const double shape = Rise(t, 0.004) * std::clamp((length - t) / 0.02, 0.0, 1.0);
        out[begin + i] += static_cast<float>(0.8 * shape) * dark.Process(tone).low;
    }
}

}  // namespace

Samples Click() {
    Samples out(SampleCount(0.08), 0.f);
    // The pitch drops from 1620 Hz towards 520 Hz within a few milliseconds, which is heard as a
    // pop, not a note.
    AddSine(out, 0, 0.08, [](double t) { return 520 + 1100 * std::exp(-t / 0.005); },
            [](double t) { return Rise(t, 0.0006) * std::exp(-t / 0.014); });
    AddNoise(out, 0, 0.01, Svf(3200, 1.2), &Svf::Out::band, [](double t) { return 0.5 * std::exp(-t / 0.002); }, 11);
    return out;
}

Samples Buy() {
    Samples out(SampleCount(0.75), 0.f);
    const double notes[] = {79, 84, 88};  // G5 C6 E6
    // The bells start 75 ms apart and the last is louder and rings longer, so the arpeggio settles
    // on its top note.
    for (int k = 0; k < 3; ++k) AddBell(out, 0.075 * k, Hz(notes[k]), k == 2 ? 0.8 : 0.6, k == 2 ? 0.35 : 0.18);
    // Sparkles: quick high pings from the C major pentatonic, fading as they go.
    Rng rng(23);
    constexpr int kPentatonic[] = {0, 2, 4, 7, 9};
    double level = 0.22;
    for (int k = 0; k < 8; ++k, level *= 0.8) {
        // Up to 10 ms of jitter keeps the pings from sounding mechanical. The last starts by 0.425
        // s and ends by 0.625 s, inside the buffer.
        const double start = 0.17 + 0.035 * k + 0.01 * rng.Unit();
        const double hz = Hz(96 + kPentatonic[rng.Below(5)]);
        AddSine(out, start, 0.2, [=](double) { return hz; },
                [=](double t) { return level * Rise(t, 0.001) * std::exp(-t / 0.03); });
    }
    Echo echo(SampleCount(0.09), 0.3f, 5000);
    // The echo receives the dry sample, as its argument is read before the addition; feedback
    // happens only inside Echo.
    for (float& x : out) x += 0.3f * echo.Process(x);
    return out;
}

Samples Lost() {
    constexpr double kLength = 0.98, kGap = 0.2, kLast = kLength - 3 * kGap;
    constexpr double kPitches[] = {55, 54, 53, 52};  // G3 F#3 F3 E3: wah, wah, wah, waaah
    Samples out(SampleCount(kLength), 0.f);
    Phase phase;
    Svf mute;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        // The cap keeps the longer last note on index 3: at t = 0.9 the division gives 4, past the
        // end of the table.
        const int k = std::min(3, static_cast<int>(t / kGap));
        const double u = t - k * kGap;
        double pitch = kPitches[k] - 0.35 * std::exp(-u / 0.025);  // each note slides in from below
        double level, open;
        if (k < 3) {
            level = Rise(u, 0.02) * std::clamp((kGap - u) / 0.035, 0.0, 1.0);
            open = Rise(u, 0.05) * std::exp(-std::max(0.0, u - 0.05) / 0.12);
        } else {
            level = Rise(u, 0.02) * std::clamp((kLast - u) / 0.12, 0.0, 1.0);
            open = Rise(u, 0.06) * (1 - 0.6 * Smooth(u, 0.1, kLast));
            // The last note's vibrato waits 80 ms, then grows to 0.45 semitones at 6 Hz, while the
            // pitch sags a full semitone by the end.
            pitch += 0.45 * Rise(u - 0.08, 0.15) * std::sin(kTwoPi * 6 * u) - 1.0 * Smooth(u, 0.15, kLast);
        }
        phase.step = Hz(pitch) / kSampleRate;
        mute.Tune(250 + 1800 * open, 2.5);  // the plunger mute opening and closing: "wah"
        // Both waveforms read one phase, so they stay locked together; it advances only after both
        // have been read.
        const float tone = 0.75f * Saw(phase) + 0.25f * Pulse(phase, 0.5);
        phase.Advance();
        const Svf::Out voiced = mute.Process(tone);
        out[i] = static_cast<float>(level) * (voiced.low + 0.5f * voiced.band);
    }
    Saturate(out, 1.5f);
    return out;
}

Samples Next() {
    Samples out(SampleCount(0.9), 0.f);
    constexpr double kWhoosh = 0.55;
    Rng rng(7);
    Svf sweep;
    for (std::size_t i = 0; i < SampleCount(kWhoosh); ++i) {
        const double t = Seconds(i);
        // The cutoff rises by equal ratios in equal times, which sounds even: 350 Hz at the start,
        // about 1390 Hz at 0.25 s, 5500 Hz from 0.5 s on.
        sweep.Tune(350 * std::pow(5500.0 / 350, std::min(t / 0.5, 1.0)), 1.4);
        // The squared sine is zero at both ends of the whoosh, so the noise enters and leaves
        // without a step.
        const double swell = std::pow(std::sin(std::numbers::pi * t / kWhoosh), 2);
        out[i] += static_cast<float>(0.5 * swell) * sweep.Process(rng.Bipolar()).band;
    }
    AddSine(out, 0.05, 0.35, [](double t) { return 500 * std::pow(3.0, t / 0.35); },
            [](double t) { return 0.12 * std::sin(std::numbers::pi * t / 0.35); });
    AddBell(out, 0.36, Hz(84), 0.55, 0.18);  // C6
    AddBell(out, 0.46, Hz(91), 0.6, 0.22);   // G6
    return out;
}

Samples Bump() {
    Samples out(SampleCount(0.22), 0.f);
    AddSine(out, 0, 0.22, [](double t) { return 92 + 110 * std::exp(-t / 0.018); },
            [](double t) { return Rise(t, 0.0015) * std::exp(-t / 0.055); });
    // A short second tone near 400 Hz gives the thud its wooden knock over the low body.
    AddSine(out, 0, 0.12, [](double t) { return 410 - 40 * (1 - std::exp(-t / 0.02)); },
            [](double t) { return 0.3 * Rise(t, 0.001) * std::exp(-t / 0.02); });
    AddNoise(out, 0, 0.03, Svf(900, 0.7), &Svf::Out::low, [](double t) { return 0.45 * std::exp(-t / 0.006); }, 3);
    Saturate(out, 1.6f);
    return out;
}

Samples Eat() {
    Samples out(SampleCount(0.42), 0.f);
    AddCrunch(out, 0, 1, 21);
    AddCrunch(out, 0.1, 0.6, 22);
    const auto gulp = [](double t) { return 130 + 200 * std::exp(-t / 0.045); };
    const auto swallow = [](double t) { return 0.4 * Rise(t, 0.012) * std::exp(-t / 0.04); };
    AddSine(out, 0.22, 0.2, gulp, swallow);
    // The same glide an octave up, at a quarter of the level, makes the low gulp easier to hear.
    AddSine(out, 0.22, 0.2, [&](double t) { return 2 * gulp(t); }, [&](double t) { return 0.25 * swallow(t); });
    return out;
}

Samples Snore() {
    constexpr double kLength = 0.9;
    Samples out(SampleCount(kLength), 0.f);
    // A swell in and out, the soft palate fluttering at about 30 Hz over a low, buzzy hum.
    const auto swell = [](double t) { return std::pow(std::sin(std::numbers::pi * t / kLength), 1.5); };
    const auto flutter = [](double t) { return 0.55 + 0.45 * std::sin(kTwoPi * (27 + 6 * t) * t); };
    const auto pitch = [](double t) { return 62 + 14 * t / kLength; };
    for (int harmonic = 1; harmonic <= 4; ++harmonic)
        AddSine(out, 0, kLength, [&](double t) { return harmonic * pitch(t); },
                [&](double t) { return 0.5 / harmonic * swell(t) * flutter(t); });
    AddNoise(out, 0, kLength, Svf(380, 0.9), &Svf::Out::low, [&](double t) { return 0.5 * swell(t) * flutter(t); }, 9);
    Saturate(out, 1.8f);
    return out;
}

Samples Floor() {
    Samples out(SampleCount(0.4), 0.f);
    AddThump(out, 0, 1, 1);
    AddThump(out, 0.15, 0.4, std::exp2(6 / 12.0));  // each bounce smaller and a little higher
    // The gap shrinks from 0.15 s to 0.1 s as the bounces die. This sine would run to 0.41 s, so
    // AddSine trims it at 0.4 s.
    AddThump(out, 0.25, 0.16, std::exp2(10 / 12.0));
    Saturate(out, 1.2f);
    return out;
}

Samples Bounce() {
    // A rubber band plucked: a tone that springs up and wobbles as it dies, over a soft knock.
    Samples out(SampleCount(0.32), 0.f);
    AddSine(out, 0, 0.32,
            [](double t) { return 180 + 260 * (1 - std::exp(-t / 0.05)) + 35 * std::sin(kTwoPi * 22 * t); },
            [](double t) { return 0.8 * Rise(t, 0.003) * std::exp(-t / 0.09); });
    AddSine(out, 0, 0.2, [](double t) { return 2 * (180 + 260 * (1 - std::exp(-t / 0.05))); },
            [](double t) { return 0.2 * Rise(t, 0.003) * std::exp(-t / 0.05); });
    AddThump(out, 0, 0.5, 1.4);
    Saturate(out, 1.3f);
    return out;
}

Samples Crack() {
    // The snap: a burst of bright noise and a hard knock; then pieces of rock falling, each a
    // smaller knock and a gritty tick.
    Samples out(SampleCount(0.55), 0.f);
    AddNoise(out, 0, 0.06, Svf(3200, 0.6), &Svf::Out::band, [](double t) { return 0.9 * std::exp(-t / 0.012); }, 41);
    AddSine(out, 0, 0.12, [](double t) { return 140 + 300 * std::exp(-t / 0.008); },
            [](double t) { return 0.7 * Rise(t, 0.0008) * std::exp(-t / 0.03); });
    const double pieces[][2] = {{0.12, 0.45}, {0.19, 0.3}, {0.27, 0.35}, {0.33, 0.2}, {0.41, 0.15}};
    std::uint64_t seed = 42;
    for (const auto& piece : pieces) {
        const double at = piece[0], level = piece[1];
        AddCrunch(out, at, level, seed++);
        AddNoise(out, at, 0.02, Svf(4500, 0.8), &Svf::Out::band, [level](double t) { return level * std::exp(-t / 0.004); },
                 seed++);
    }
    Saturate(out, 1.5f);
    return out;
}

Samples Error() {
    Samples out(SampleCount(0.34), 0.f);
    AddBuzz(out, 0, 0.12, Hz(48));     // C3
    AddBuzz(out, 0.17, 0.15, Hz(47));  // B2
    return out;
}

Samples Tick() {
    // A small woodblock: two inharmonic partials that die at once, and a click of noise on the strike.
    Samples out(SampleCount(0.09), 0.f);
    AddSine(out, 0, 0.09, [](double) { return 1850.0; },
            [](double t) { return Rise(t, 0.0005) * std::exp(-t / 0.012); });
    AddSine(out, 0, 0.09, [](double) { return 1850.0 * 2.63; },
            [](double t) { return 0.35 * Rise(t, 0.0005) * std::exp(-t / 0.006); });
    AddNoise(out, 0, 0.006, Svf(5200, 1.0), &Svf::Out::band, [](double t) { return 0.4 * std::exp(-t / 0.0015); }, 29);
    return out;
}

Samples Win() {
    constexpr double kLength = 1.35;
    Samples out(SampleCount(kLength), 0.f);
    // Ta-da-da-daaa: G4 C5 E5, then a held C major chord under a G5 on top.
    const double pickup[] = {67, 72, 76};
    for (int k = 0; k < 3; ++k) AddBrass(out, 0.11 * k, 0.12, pickup[k], 0.55);
    for (const double note : {60.0, 64.0, 67.0, 72.0, 79.0}) AddBrass(out, 0.33, kLength - 0.33, note, 0.3);
    AddBell(out, 0.33, Hz(96), 0.35, 0.4);  // C7, the sparkle on the last chord
    AddNoise(out, 0.33, 0.4, Svf(7000, 0.8), &Svf::Out::high, [](double t) { return 0.18 * std::exp(-t / 0.12); }, 31);
    Echo echo(SampleCount(0.11), 0.25f, 4000);
    for (float& x : out) x += 0.3f * echo.Process(x);
    Saturate(out, 1.3f);
    return out;
}

// Each star a step higher: E6, G6, C7 over the C major of the fanfare.
Samples Star(int n) {
    constexpr double kNotes[] = {88, 91, 96};
    const double note = kNotes[std::clamp(n, 1, 3) - 1];
    Samples out(SampleCount(0.5), 0.f);
    AddBell(out, 0, Hz(note), 0.8, 0.3);
    AddBell(out, 0.04, Hz(note + 12), 0.25, 0.15);
    AddSine(out, 0, 0.08, [&](double t) { return Hz(note - 12) * (1 + 0.5 * Rise(t, 0.08)); },
            [](double t) { return 0.2 * Rise(t, 0.002) * std::exp(-t / 0.03); });  // the pop under it
    return out;
}

// A glissando of glassy pings up the C major pentatonic, ending on a bell an octave over the
// stars of the end panel, with a shimmer of airy noise: the food has caught the sky's light.
Samples SkyStar() {
    Samples out(SampleCount(0.7), 0.f);
    constexpr double kRun[] = {84, 86, 88, 91, 93, 96};  // C6 D6 E6 G6 A6 C7
    for (int k = 0; k < 6; ++k) {
        const double hz = Hz(kRun[k]);
        AddSine(out, 0.035 * k, 0.25, [=](double) { return hz; },
                [=](double t) { return 0.3 * Rise(t, 0.002) * std::exp(-t / 0.05); });
    }
    AddBell(out, 0.21, Hz(100), 0.6, 0.3);  // E7
    AddNoise(out, 0.05, 0.45, Svf(9000, 0.9), &Svf::Out::high,
             [](double t) { return 0.1 * Rise(t, 0.08) * std::exp(-t / 0.15); }, 41);
    Echo echo(SampleCount(0.08), 0.3f, 6000);
    for (float& x : out) x += 0.3f * echo.Process(x);
    return out;
}

}  // namespace df::synth
