#pragma once
// The game's own synthesizer: every sound effect and music loop is made from code here, at build
// time, for assets/sound/ of the build's made folder (see drakefeast-synth). Nothing is sampled or copied.
//
// Each sound is 16-bit mono at 44100 Hz. Effects are matched to -16 dBFS RMS and music to
// -20 dBFS RMS over their active part, with peaks held under -1 dBFS; music loops seamlessly.
// The same build always makes exactly the same samples.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace df::synth {

enum class SoundKind { Effect, Music };

struct SoundInfo {
    std::string_view file;  // under assets/sound/, e.g. "click.wav" or "music/meadow.wav"
    SoundKind kind;
};

std::span<const SoundInfo> Catalogue();
double TargetRmsDb(SoundKind kind);

// The finished samples of one sound of the catalogue. Throws std::invalid_argument for a file
// that isn't in it.
std::vector<std::int16_t> Generate(std::string_view file);

}  // namespace df::synth
