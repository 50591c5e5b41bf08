#include "tools/synth/Track.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "tools/synth/Echo.h"
#include "tools/synth/Filter.h"
#include "tools/synth/Loudness.h"
#include "tools/synth/Reverb.h"

namespace df::synth {
namespace {

// Of the pass before the kept one, this much is rendered: more than any note, echo or reverb
// takes to die away, so all that rings over into the kept pass is there.
constexpr double kWarmUpSeconds = 8;
constexpr double kSeamSeconds = 0.05;     // how far the loop's start may move to find a zero crossing
constexpr double kLongestNoteTail = 10;   // notes that ended longer ago than this are skipped

}  // namespace

double Grid::SecondsAt(double step) const {
    const double whole = std::floor(step);
    const bool late = static_cast<std::int64_t>(whole) % 2 != 0;
    return (step + (late ? swing : 0)) * StepSeconds();
}

Samples RenderLoop(const Track& track) {
    const Grid& grid = track.grid;
    const auto loop = static_cast<std::int64_t>(
        std::llround(track.bars * grid.StepsPerBar() * grid.StepSeconds() * kSampleRate));
    const auto warmUp = static_cast<std::int64_t>(SampleCount(kWarmUpSeconds));
    const auto seamRoom = static_cast<std::int64_t>(SampleCount(kSeamSeconds));
    const auto size = static_cast<std::size_t>(warmUp + loop + seamRoom);
    const std::int64_t origin = loop - warmUp;  // the loop time of buffer sample 0

    Samples dry(size, 0.f), reverbSend(size, 0.f), echoSend(size, 0.f), part(size, 0.f);
    for (std::size_t p = 0; p < track.parts.size(); ++p) {
        const Part& source = track.parts[p];
        std::fill(part.begin(), part.end(), 0.f);
        for (std::int64_t pass = 0; pass < 3; ++pass) {
            for (std::size_t e = 0; e < source.events.size(); ++e) {
                const Event& event = source.events[e];
                Note note;
                note.start = pass * loop + std::llround(grid.SecondsAt(event.step) * kSampleRate) - origin;
                note.held = event.steps * grid.StepSeconds();
                note.pitch = event.pitch;
                note.velocity = event.velocity;
                note.seed = (static_cast<std::uint64_t>(p) << 32) | e;  // equal in every pass
                if (note.start >= static_cast<std::int64_t>(size)) continue;
                if (note.start + static_cast<std::int64_t>(SampleCount(note.held + kLongestNoteTail)) < 0) continue;
                source.instrument->Play(part, note);
            }
        }
        const double rms = ActiveRms(std::span<const float>(part).subspan(static_cast<std::size_t>(warmUp),
                                                                         static_cast<std::size_t>(loop)));
        if (rms <= 0) continue;
        const auto gain = static_cast<float>(0.1 * FromDb(source.mix.level) / rms);
        for (std::size_t i = 0; i < size; ++i) {
            const float value = part[i] * gain;
            dry[i] += value;
            reverbSend[i] += value * source.mix.reverb;
            echoSend[i] += value * source.mix.echo;
        }
    }

    const Space& space = track.space;
    Echo echo(SampleCount(space.echoSteps * grid.StepSeconds()), space.echoFeedback, 3500);
    Reverb reverb(space.reverbSeconds, space.reverbDamping);
    OnePole dcBlock(20);
    for (std::size_t i = 0; i < size; ++i) {
        const float repeats = echo.Process(echoSend[i]);
        const float room = reverb.Process(reverbSend[i] + 0.3f * repeats);
        dry[i] = dcBlock.High(dry[i] + repeats + space.reverbLevel * room);
    }

    // Start where the wave crosses zero; the sample before the start is then also near zero.
    std::size_t start = static_cast<std::size_t>(warmUp);
    float quietest = 1e9f;
    for (std::size_t s = static_cast<std::size_t>(warmUp); s < static_cast<std::size_t>(warmUp + seamRoom); ++s) {
        const float across = std::abs(dry[s]) + std::abs(dry[s - 1]);
        if (across < quietest) {
            quietest = across;
            start = s;
        }
    }
    return Samples(dry.begin() + static_cast<std::ptrdiff_t>(start),
                   dry.begin() + static_cast<std::ptrdiff_t>(start) + loop);
}

}  // namespace df::synth
