// The sounds the build synthesises: well-formed files of the right length and loudness that never
// clip, effects that start and end in silence, music that loops without a seam, and exactly what
// the synthesizer makes on every run; and what the build's made folder holds of them, where the
// game finds them: the effects as made, the music encoded as OGG Vorbis.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tools/synth/Synth.h"

namespace df {
namespace {

// Holds one decoded file. ReadWav fills it as far as it gets, so the other members can be trusted
// only when error is empty; the header fields stay 0 until a fmt chunk has been read.
struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;
    std::string error;  // why the file couldn't be read; empty when it could
};

// Reads a little-endian number by starting at the highest byte and shifting each lower one in
// beneath it: 44 AC 00 00 gives 0x0000AC44, which is 44100. There is no bounds check, so callers
// make sure that at + size lies within bytes, and size may be at most 4.
std::uint32_t Little(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// Walks the RIFF chunks in whatever order they come, skipping unknown ones. It reports trouble
// through error instead of throwing; a file that can't be opened yields no bytes and so fails the
// first check.
Wav ReadWav(const std::filesystem::path& path) {
    Wav wav;
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), {});
    const auto tag = [&](std::size_t at) { return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + 4)); };
    // The length is tested first because tag reads four bytes without checking.
    if (bytes.size() < 12 || tag(0) != "RIFF" || tag(8) != "WAVE") {
        wav.error = path.string() + " is not a RIFF/WAVE file";
        return wav;
    }
    bool haveFormat = false, haveData = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Little(bytes, at + 4, 4);
        // The declared size comes from the file, so it is checked before anything in the chunk's
        // body is read.
        if (at + 8 + size > bytes.size()) {
            wav.error = path.string() + ": chunk '" + tag(at) + "' runs past the end";
            return wav;
        }
        // The last field used, bits, ends 16 bytes into the body, so a shorter fmt chunk is passed
        // over and later reported as absent.
        if (tag(at) == "fmt " && size >= 16) {
            wav.format = static_cast<int>(Little(bytes, at + 8, 2));
            wav.channels = static_cast<int>(Little(bytes, at + 10, 2));
            wav.rate = static_cast<int>(Little(bytes, at + 12, 4));
            wav.bits = static_cast<int>(Little(bytes, at + 22, 2));
            haveFormat = true;
        } else if (tag(at) == "data") {
            // Samples are taken as 16-bit whatever bits says; IsMono16BitPcmAt44100Hz checks that
            // this holds. An odd last byte is left out.
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(Little(bytes, at + 8 + i, 2)));
            }
            haveData = true;
        }
        // RIFF pads odd-sized chunks to an even length without counting the pad: a size of 5 moves
        // on by 8 + 5 + 1 = 14 bytes. Without this the next tag would be read one byte early.
        at += 8 + size + (size & 1);
    }
    if (!haveFormat || !haveData) wav.error = path.string() + " has no fmt or no data chunk";
    return wav;
}

// Maps samples to -1.0 up to just under 1.0, so that full scale is 0 dB in the measurements below.
std::vector<double> Scaled(const std::vector<std::int16_t>& samples) {
    std::vector<double> out;
    out.reserve(samples.size());
    for (const std::int16_t s : samples) out.push_back(s / 32768.0);
    return out;
}

// RMS in dBFS over the active part: the 10 ms blocks within 20 dB of the loudest block.
double ActiveRmsDb(const std::vector<double>& x) {
    // 10 ms at 44100 Hz.
    constexpr std::size_t kBlock = 441;
    std::vector<std::pair<double, double>> blocks;  // power, length
    for (std::size_t at = 0; at < x.size(); at += kBlock) {
        const std::size_t end = std::min(x.size(), at + kBlock);
        double sum = 0;
        for (std::size_t i = at; i < end; ++i) sum += x[i] * x[i];
        // The last block may be shorter than the rest, so its length is kept to weight its mean
        // power later.
        blocks.emplace_back(sum / static_cast<double>(end - at), static_cast<double>(end - at));
    }
    double loudest = 0;
    for (const auto& block : blocks) loudest = std::max(loudest, block.first);
    double sum = 0, length = 0;
    for (const auto& [power, size] : blocks) {
        // These are powers, not amplitudes, so 20 dB is a factor of 100. Leaving quiet blocks out
        // keeps a long tail or a pause from dragging down the figure for a short effect.
        if (power < loudest / 100) continue;
        sum += power * size;
        length += size;
    }
    return 10 * std::log10(sum / length);
}

// Covers the half-open range from..to, which must not be empty, since its length is the divisor.
double Rms(const std::vector<double>& x, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += x[i] * x[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// What one sound must measure up to. The path in file is relative to the synthesised folder and is
// also the name given to synth::Generate; loops picks the seam checks over the silence checks, and
// OGG over WAV in the made folder.
struct Expected {
    const char* file;
    double shortest, longest;  // seconds
    double rmsDb;
    bool loops;
};

// Drives the per-file tests, the made folder test and the comparison with the synthesizer's
// catalogue, so a sound added to or removed from the catalogue needs the same change here.
const Expected kSounds[] = {
    {"click.wav", 0.05, 1, -16, false},       {"buy.wav", 0.05, 1, -16, false},
    {"lost.wav", 0.05, 1, -16, false},        {"next.wav", 0.05, 1, -16, false},
    {"bump.wav", 0.05, 1, -16, false},        {"eat.wav", 0.05, 1, -16, false},
    {"floor.wav", 0.05, 1, -16, false},       {"error.wav", 0.05, 1, -16, false},
    {"tick.wav", 0.05, 1, -16, false},        {"bounce.wav", 0.05, 1, -16, false},
    {"crack.wav", 0.05, 1, -16, false}, {"snore.wav", 0.05, 1, -16, false},
    {"win.wav", 1, 1.6, -16, false},          {"star1.wav", 0.05, 0.6, -16, false},
    {"star2.wav", 0.05, 0.6, -16, false},     {"star3.wav", 0.05, 0.6, -16, false},
    {"skystar.wav", 0.05, 1, -16, false},
    // A world's track: under a minute, for the download, and long enough not to tire.
    {"music/meadow.wav", 30, 59.9, -20, true},  {"music/forest.wav", 30, 59.9, -20, true},
    {"music/beach.wav", 30, 59.9, -20, true},   {"music/desert.wav", 30, 59.9, -20, true},
    {"music/volcano.wav", 30, 59.9, -20, true}, {"music/cave.wav", 30, 59.9, -20, true},
    {"music/snow.wav", 30, 59.9, -20, true},    {"music/castle.wav", 30, 59.9, -20, true},
    {"music/night.wav", 30, 59.9, -20, true},   {"music/sky.wav", 30, 59.9, -20, true},
};

// GoogleTest finds this by argument-dependent lookup and shows the file's name for a parameter
// instead of the raw bytes of the struct.
void PrintTo(const Expected& sound, std::ostream* out) { *out << sound.file; }

class SoundFile : public testing::TestWithParam<Expected> {
protected:
    // Each file is read once for all the checks on it.
    static const Wav& Load(const char* file) {
        // References into a std::map survive later insertions, so the one returned stays valid for
        // the whole run. Failed reads are kept too, with their error.
        static std::map<std::string, Wav> read;
        auto found = read.find(file);
        if (found == read.end()) {
            found = read.emplace(file, ReadWav(std::filesystem::path(DRAKEFEAST_SYNTHESISED) / file)).first;
        }
        return found->second;
    }
    const Wav& wav() const { return Load(GetParam().file); }
    std::vector<double> samples() const { return Scaled(wav().samples); }

    // A fatal failure here keeps the test body from running, so the bodies may use front() and
    // divide by the sample count.
    void SetUp() override {
        ASSERT_TRUE(wav().error.empty()) << wav().error;
        ASSERT_FALSE(wav().samples.empty()) << GetParam().file << " has no samples";
    }
};

TEST_P(SoundFile, IsMono16BitPcmAt44100Hz) {
    EXPECT_EQ(wav().format, 1);
    EXPECT_EQ(wav().channels, 1);
    EXPECT_EQ(wav().bits, 16);
    EXPECT_EQ(wav().rate, 44100);
}

TEST_P(SoundFile, LastsAsLongAsItsKindShould) {
    const double seconds = static_cast<double>(wav().samples.size()) / 44100;
    EXPECT_GE(seconds, GetParam().shortest);
    EXPECT_LE(seconds, GetParam().longest);
}

TEST_P(SoundFile, KeepsItsPeaksBelowFullScale) {
    int peak = 0;
    // Widened to int first, because the magnitude of -32768 doesn't fit in 16 bits.
    for (const std::int16_t s : wav().samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32767 * 0.95) << "clipped or limited too late";
}

TEST_P(SoundFile, IsAsLoudAsTheOthersOfItsKind) {
    EXPECT_NEAR(ActiveRmsDb(samples()), GetParam().rmsDb, 1.5);
}

TEST_P(SoundFile, JoinsSilenceOrItselfWithoutAClick) {
    const std::vector<double> x = samples();
    const double first = x.front(), last = x.back();
    if (!GetParam().loops) {
        // At this scale a sample of 32 passes (0.00098) and one of 33 fails (0.00101).
        EXPECT_LT(std::abs(first), 1e-3);
        EXPECT_LT(std::abs(last), 1e-3);
        return;
    }
    double steps = 0;
    for (std::size_t i = 1; i < x.size(); ++i) steps += std::abs(x[i] - x[i - 1]);
    // The average move between neighbouring samples, the yardstick for the seam: when the track
    // repeats, last and first become neighbours as well.
    const double typicalStep = steps / static_cast<double>(x.size() - 1);
    const double rms = Rms(x, 0, x.size());
    EXPECT_LT(std::abs(last - first), 2 * typicalStep) << "the seam jumps";
    EXPECT_LT(std::abs(first), 0.1 * rms) << "the loop doesn't start at a zero crossing";
    EXPECT_LT(std::abs(last), 0.1 * rms) << "the loop doesn't end at a zero crossing";
    // Played around, the end runs into the start as loud as the music around it: no fade, no gap.
    const std::size_t second = 44100;
    const double end = Rms(x, x.size() - second, x.size()), start = Rms(x, 0, second);
    // The ratio may go either way, but 6 dB is about a factor of two: 0.15 against 0.1 passes at
    // 3.5 dB, 0.25 against 0.1 fails at 8.
    EXPECT_LT(std::abs(20 * std::log10(end / start)), 6);
    // A track that faded out and in alike would pass the comparison above; this holds the end
    // against the whole track's level.
    EXPECT_GT(end, 0.3 * rms);
}

TEST_P(SoundFile, IsWhatTheSynthMakesOnEveryRun) {
    // Compared sample for sample with no tolerance, so any change to the synthesizer's output
    // shows until the files are built again.
    const std::vector<std::int16_t> made = synth::Generate(GetParam().file);
    EXPECT_TRUE(made == synth::Generate(GetParam().file)) << "two runs differ";
    // The file the build made from this synthesizer (a stale object would leave it behind).
    EXPECT_TRUE(made == wav().samples) << "the file is stale: the build didn't make it again";
}

// Test names may hold no slash or dot, so "music/meadow.wav" becomes "meadow". For "click.wav"
// rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name. Names must be unique, so
// two folders can't both hold a sound with the same base name.
INSTANTIATE_TEST_SUITE_P(Synth, SoundFile, testing::ValuesIn(kSounds), [](const auto& info) {
    std::string name = info.param.file;
    name = name.substr(name.rfind('/') + 1);
    name = name.substr(0, name.find('.'));
    return name;
});

// The game streams its music from OGG files (platform/backend/MixerAudio.cpp): a decoded WAV
// track would take megabytes, and the install and a web build copy the made folder whole.
TEST(Synth, TheMadeFolderHoldsTheEffectsAsMadeAndTheMusicAsOgg) {
    namespace fs = std::filesystem;
    const fs::path made = DRAKEFEAST_MADE_DATA "/assets/sound", synthesised = DRAKEFEAST_SYNTHESISED;
    const auto bytes = [](const fs::path& path) { return ReadFile(path.string()); };
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL picks its audio driver here, so the variable must be set by now; the dummy driver lets
    // the test run on a machine without a sound device.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // The mixer has to be open before Mix_LoadMUS can load a track.
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 1, 1024), 0) << Mix_GetError();
    for (const Expected& sound : kSounds) {
        SCOPED_TRACE(sound.file);
        const fs::path file = sound.file;
        if (!sound.loops) {
            EXPECT_EQ(bytes(made / file), bytes(synthesised / file)) << "the effect is not the synthesised one";
            continue;
        }
        fs::path track = made / file;
        EXPECT_FALSE(fs::exists(track)) << "a WAV track in the made folder";
        track.replace_extension(".ogg");
        // Every Ogg page starts with these four bytes, so a WAV merely renamed to .ogg fails.
        EXPECT_EQ(bytes(track).substr(0, 4), "OggS");
        Mix_Music* music = Mix_LoadMUS(track.c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        const double seconds = static_cast<double>(ReadWav(synthesised / file).samples.size()) / 44100;
        // The encoding is lossy, so the samples can't be compared; the length is, to within 10 ms
        // or 441 samples.
        EXPECT_NEAR(Mix_MusicDuration(music), seconds, 0.01) << "not the synthesised track";
        // Freed while the mixer is still open, as SDL_mixer requires.
        Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ::unsetenv("SDL_AUDIODRIVER");
}

// Both lists are sorted, so order doesn't matter, but a name missing, extra or listed twice on one
// side makes them differ. An unknown name must throw rather than return an empty sound.
TEST(Synth, MakesEveryGameSoundAndNothingElse) {
    std::vector<std::string> made, wanted;
    for (const synth::SoundInfo& sound : synth::Catalogue()) made.emplace_back(sound.file);
    for (const Expected& sound : kSounds) wanted.emplace_back(sound.file);
    std::sort(made.begin(), made.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(made, wanted);
    EXPECT_THROW(synth::Generate("music/missing.wav"), std::invalid_argument);
}

}  // namespace
}  // namespace df
