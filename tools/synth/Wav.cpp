/*
 * Builds the complete file in memory, a 44-byte header and then the samples, and writes it in one
 * go to a temporary that is renamed to the final path.
 */
#include "tools/synth/Wav.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace df::synth {
namespace {

// Appends the low byte first, as WAV requires, whatever the machine's own byte order: 44100
// (0xAC44) in 4 bytes becomes 44 AC 00 00.
void Put(std::vector<char>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}
// The array size admits only four-letter tags; the fifth char, the closing zero, is left out.
void Put(std::vector<char>& bytes, const char (&tag)[5]) { bytes.insert(bytes.end(), tag, tag + 4); }

}  // namespace

void WriteWav(const std::filesystem::path& path, std::span<const std::int16_t> samples, int sampleRate) {
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> bytes;
    bytes.reserve(44 + dataSize);
    Put(bytes, "RIFF");
    // The size of all that follows this field: the 44-byte header less the 8 bytes up to here,
    // plus the data.
    Put(bytes, 36 + dataSize, 4);
    Put(bytes, "WAVE");
    Put(bytes, "fmt ");
    // Length of the format fields that follow, up to the "data" tag.
    Put(bytes, 16, 4);
    Put(bytes, 1, 2);  // PCM
    Put(bytes, 1, 2);  // mono
    Put(bytes, static_cast<std::uint32_t>(sampleRate), 4);
    Put(bytes, static_cast<std::uint32_t>(sampleRate * 2), 4);  // bytes per second
    Put(bytes, 2, 2);                                           // bytes per frame
    Put(bytes, 16, 2);                                          // bits
    Put(bytes, "data");
    Put(bytes, dataSize, 4);
    for (const std::int16_t sample : samples) Put(bytes, static_cast<std::uint16_t>(sample), 2);

    // A name no other writer of the same file picks at the same moment.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count() ^
                       static_cast<long long>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    // Same folder as the target, so the rename stays within one file system.
    std::filesystem::path temporary = path;
    temporary += ".part" + std::to_string(static_cast<unsigned long long>(stamp) % 1000000007ull);
    {
        // The inner scope closes the file before it is renamed.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file.good()) throw std::runtime_error("can't write " + temporary.string());
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw std::runtime_error("can't write " + path.string() + ": " + error.message());
    }
}

}  // namespace df::synth
