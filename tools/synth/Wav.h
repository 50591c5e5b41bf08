#pragma once
// Writes 16-bit PCM mono WAV files. A file appears whole or not at all (written beside its place,
// then renamed), so builds running side by side never read half a file.
#include <cstdint>
#include <filesystem>
#include <span>

namespace df::synth {

// Throws std::runtime_error naming the file when it can't be written.
void WriteWav(const std::filesystem::path& path, std::span<const std::int16_t> samples, int sampleRate);

}  // namespace df::synth
