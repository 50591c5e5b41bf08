/*
 * Turns a sound's file name into finished 16-bit samples. One constant table pairs each name and
 * kind with the function that renders it; Catalogue exposes the names and kinds in table order,
 * and Generate looks a name up, renders it and brings it to the loudness of its kind. Effects are
 * also trimmed and faded on the way, while music keeps the exact length its loop was rendered
 * with. The program's main runs Generate for many sounds at once, so a maker must not change state
 * that another one uses.
 */
#include "tools/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "tools/synth/Effects.h"
#include "tools/synth/Filter.h"
#include "tools/synth/Loudness.h"
#include "tools/synth/Songs.h"

namespace df::synth {
namespace {

constexpr double kCeilingDb = -1;

Samples Loop(Track (*song)()) { return RenderLoop(song()); }

struct Maker {
    SoundInfo info;
    Samples (*make)();
};

// Names must be unique: Generate takes the first match, so a second entry with the same name would
// be listed but yield the first one's sound.
constexpr Maker kMakers[] = {
    {{"click.wav", SoundKind::Effect}, Click},
    {{"buy.wav", SoundKind::Effect}, Buy},
    {{"lost.wav", SoundKind::Effect}, Lost},
    {{"next.wav", SoundKind::Effect}, Next},
    {{"bump.wav", SoundKind::Effect}, Bump},
    {{"eat.wav", SoundKind::Effect}, Eat},
    {{"floor.wav", SoundKind::Effect}, Floor},
    {{"error.wav", SoundKind::Effect}, Error},
    {{"bounce.wav", SoundKind::Effect}, Bounce},
    {{"crack.wav", SoundKind::Effect}, Crack},
    {{"tick.wav", SoundKind::Effect}, Tick},
    {{"win.wav", SoundKind::Effect}, Win},
    {{"snore.wav", SoundKind::Effect}, Snore},
    {{"star1.wav", SoundKind::Effect}, [] { return Star(1); }},
    {{"star2.wav", SoundKind::Effect}, [] { return Star(2); }},
    {{"star3.wav", SoundKind::Effect}, [] { return Star(3); }},
    {{"skystar.wav", SoundKind::Effect}, SkyStar},
    {{"music/meadow.wav", SoundKind::Music}, [] { return Loop(Meadow); }},
    {{"music/castle.wav", SoundKind::Music}, [] { return Loop(Castle); }},
    {{"music/night.wav", SoundKind::Music}, [] { return Loop(Night); }},
    {{"music/forest.wav", SoundKind::Music}, [] { return Loop(Forest); }},
    {{"music/beach.wav", SoundKind::Music}, [] { return Loop(Beach); }},
    {{"music/desert.wav", SoundKind::Music}, [] { return Loop(Desert); }},
    {{"music/volcano.wav", SoundKind::Music}, [] { return Loop(Volcano); }},
    {{"music/cave.wav", SoundKind::Music}, [] { return Loop(Cave); }},
    {{"music/snow.wav", SoundKind::Music}, [] { return Loop(Snow); }},
    {{"music/sky.wav", SoundKind::Music}, [] { return Loop(Sky); }},
};

// Removes DC, drops the inaudible tail and fades both ends, so an effect starts and ends at zero.
void FinishEffect(Samples& samples) {
    OnePole dcBlock(20);
    float peak = 0;
    // The peak is taken after the filter, as an offset still in the wave would raise the threshold
    // below.
    for (float& x : samples) {
        x = dcBlock.High(x);
        peak = std::max(peak, std::abs(x));
    }
    // 60 dB under the peak, a thousandth of it. For pure silence this is 0, and since no sample is
    // less than 0, nothing gets cut.
    const float silent = peak * static_cast<float>(FromDb(-60));
    std::size_t end = samples.size();
    while (end > SampleCount(0.05) && std::abs(samples[end - 1]) < silent) --end;
    samples.resize(end);
    // Capped at the length left, so very short or empty input stays in bounds.
    const std::size_t fadeIn = std::min(SampleCount(0.0005), end), fadeOut = std::min(SampleCount(0.01), end);
    for (std::size_t i = 0; i < fadeIn; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    // Runs backwards from the end. A one-sample fade is skipped, since fadeOut - 1 would divide by
    // zero.
    for (std::size_t i = 0; fadeOut > 1 && i < fadeOut; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(fadeOut - 1);  // 0 at the last sample
        samples[end - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
    }
}

}  // namespace

std::span<const SoundInfo> Catalogue() {
    // Built once, on the first call, and kept until exit, so the returned span and references into
    // it stay valid.
    static const auto infos = [] {
        std::vector<SoundInfo> list;
        for (const Maker& maker : kMakers) list.push_back(maker.info);
        return list;
    }();
    return infos;
}

double TargetRmsDb(SoundKind kind) { return kind == SoundKind::Music ? -20 : -16; }

std::vector<std::int16_t> Generate(std::string_view file) {
    const auto maker = std::find_if(std::begin(kMakers), std::end(kMakers),
                                    [&](const Maker& m) { return m.info.file == file; });
    if (maker == std::end(kMakers)) throw std::invalid_argument("no sound named '" + std::string(file) + "'");
    Samples samples = maker->make();
    const bool music = maker->info.kind == SoundKind::Music;
    // Comes before the loudness match, which then measures the trimmed, faded samples. Fading
    // music would leave a dip at the loop's seam.
    if (!music) FinishEffect(samples);
    MatchLoudness(samples, TargetRmsDb(maker->info.kind), kCeilingDb, music);
    return ToPcm16(samples);
}

}  // namespace df::synth
