/*
 * Keeps the books of playback without producing sound. Callers open a voice, play a clip on it and
 * ask whether it still plays; the answer comes from comparing engine time with an end time fixed
 * at Play. That end time needs the clip's length, which is worked out once and cached by clip
 * path. Voices are indices into a vector, and closed ones are reused through a free list.
 */
#include "platform/backend/HeadlessAudio.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/Assets.h"
#include "platform/Engine.h"

namespace df {

namespace {

// Slack for summed frame times, so that rounding doesn't keep a clip playing one frame too long.
constexpr double kTimeEpsilon = 1e-6;

// Little-endian whatever the host: bytes 44 AC 00 00 (hex) give 44100. The top byte is made
// unsigned first so that its shift can't reach a sign bit.
uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Only s is lowered, so suffix must be given in lower case.
bool EndsWithNoCase(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    return std::equal(s.end() - static_cast<long>(n), s.end(), suffix,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Seconds of sound in a RIFF/WAVE file: the data chunk's size over the format's byte rate.
// Negative, with `why` set, when the file isn't a WAV it can read.
float WavDuration(std::FILE* f, const char*& why) {
    unsigned char riff[12];
    if (std::fread(riff, 1, 12, f) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        why = "not a WAV file (no RIFF/WAVE header)";
        return -1;
    }
    uint32_t byteRate = 0;
    bool haveFormat = false;
    for (unsigned char chunk[8]; std::fread(chunk, 1, 8, f) == 8;) {
        uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || std::fread(fmt, 1, 16, f) != 16) break;
            uint16_t channels = Le16(fmt + 2), blockAlign = Le16(fmt + 12);
            uint32_t rate = Le32(fmt + 4);
            byteRate = Le32(fmt + 8);
            // Works the rate out from frames instead: 44100 frames a second at 2 bytes each make
            // 88200.
            if (byteRate == 0) byteRate = rate * blockAlign;
            if (channels == 0 || byteRate == 0) {
                why = "its format chunk gives no sample rate";
                return -1;
            }
            haveFormat = true;
            // What is left of the chunk, so the seek below skips any extension of the format.
            size -= 16;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                why = "its data chunk comes before the format chunk";
                return -1;
            }
            // For example, 176400 bytes at 88200 bytes a second last 2 s.
            return static_cast<float>(static_cast<double>(size) / byteRate);
        }
        // RIFF pads chunks to an even length: a size of 7 moves on 8 bytes.
        if (std::fseek(f, static_cast<long>(size) + (size & 1), SEEK_CUR) != 0) break;
    }
    why = haveFormat ? "no data chunk" : "no format chunk";
    return -1;
}

}  // namespace

HeadlessAudio::HeadlessAudio(Engine& engine) : engine_(engine) {}

std::string HeadlessAudio::FilePath(const AudioClip& clip) const {
    return AssetFile(engine_.options().dataDir, engine_.options().madeDir, clip.path());
}

float HeadlessAudio::Duration(const AudioClip& clip) {
    auto known = durations_.find(clip.path());
    if (known != durations_.end()) return known->second;
    std::string path = FilePath(clip);
    float seconds = -1;
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        std::fprintf(stderr, "audio clip %s: cannot open the file; it stays silent\n", path.c_str());
    } else if (EndsWithNoCase(path, ".wav")) {
        const char* why = "";
        seconds = WavDuration(f.get(), why);
        if (seconds < 0) std::fprintf(stderr, "audio clip %s: %s; it stays silent\n", path.c_str(), why);
    } else {
        seconds = 1;  // compressed kinds: the length would need decoding
    }
    // Failures are cached as well, so a bad file is reported once and not on each Play.
    durations_.emplace(clip.path(), seconds);
    return seconds;
}

Audio::Voice HeadlessAudio::OpenVoice() {
    Voice v;
    if (!freeVoices_.empty()) {
        v = freeVoices_.back();
        freeVoices_.pop_back();
    } else {
        v = static_cast<Voice>(voices_.size());
        voices_.emplace_back();
    }
    voices_[v] = {.open = true};
    return v;
}

void HeadlessAudio::CloseVoice(Voice voice) {
    // An index closed twice must not enter the free list twice, or two callers would share a
    // voice.
    if (voice < 0 || voice >= static_cast<Voice>(voices_.size()) || !voices_[voice].open) return;
    voices_[voice] = {};
    freeVoices_.push_back(voice);
}

bool HeadlessAudio::Play(Voice voice, const AudioClip& clip, float, bool loop) {
    if (voice < 0 || voice >= static_cast<Voice>(voices_.size())) return false;
    VoiceState& v = voices_[voice];
    float seconds = Duration(clip);
    // A clip that can't be read also ends what the voice was playing.
    v.playing = seconds >= 0;
    if (!v.playing) return false;
    v.loop = loop;
    v.endsAt = engine_.time() + seconds;
    return true;
}

void HeadlessAudio::Stop(Voice voice) {
    if (voice < 0 || voice >= static_cast<Voice>(voices_.size())) return;
    voices_[voice].playing = false;
}

bool HeadlessAudio::IsPlaying(Voice voice) const {
    if (voice < 0 || voice >= static_cast<Voice>(voices_.size())) return false;
    const VoiceState& v = voices_[voice];
    if (!v.playing) return false;
    // A 0.5 s clip started at 10 s has ended at 10.5 s; a looping one goes on until Stop,
    // CloseVoice or another Play.
    return v.loop || engine_.time() + kTimeEpsilon < v.endsAt;
}

void HeadlessAudio::SetVolume(Voice, float) {}

}  // namespace df
