/*
 * Keeps the state of sound voices by game time alone and works out clip lengths from file headers.
 * Play first asks WaitForFile whether the clip must be fetched; if so the request is parked in
 * waiting_, and Arrived hands it back to Play once the file is there. Otherwise Duration gives the
 * length, and the voice gets an end time that IsPlaying compares with the engine's clock. A voice
 * is an index into voices_, reused through freeVoices_ after CloseVoice. Play and Stop both drop
 * an earlier wait first, so a late file cannot restart a clip that was replaced or stopped.
 */
#include "platform/backend/HeadlessAudio.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Assets.h"
#include "platform/Engine.h"

namespace df {

namespace {

// Slack for rounding in the clock: a clip counts as over from a microsecond before endsAt, so a
// tiny shortfall does not hold it for another frame.
constexpr double kTimeEpsilon = 1e-6;

// Both formats store these numbers low byte first, so they are put together byte by byte: 44 AC 00
// 00 gives 0xAC44, which is 44100.
uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Only the characters of s are lowered, so suffix must be given in lower case.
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
            // A byte rate of zero is rebuilt from the sample rate and the bytes per sample frame:
            // 44100 * 4 = 176400.
            if (byteRate == 0) byteRate = rate * blockAlign;
            if (channels == 0 || byteRate == 0) {
                why = "its format chunk gives no sample rate";
                return -1;
            }
            haveFormat = true;
            size -= 16;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                why = "its data chunk comes before the format chunk";
                return -1;
            }
            // 352800 bytes at 176400 a second make 2 seconds.
            return static_cast<float>(static_cast<double>(size) / byteRate);
        }
        // Chunks are padded to an even length and the pad byte is not in their size: one of 5
        // bytes takes 6. Without the extra step the next header would be read one byte off.
        if (std::fseek(f, static_cast<long>(size) + (size & 1), SEEK_CUR) != 0) break;
    }
    why = haveFormat ? "no data chunk" : "no format chunk";
    return -1;
}

// Seconds of sound in an Ogg Vorbis stream: the last page's granule position (its sample count)
// over the sample rate of the identification header. Negative when the file is not one.
float VorbisDuration(std::FILE* f) {
    // The first page: "OggS", version, type, granule (8), serial, sequence, checksum, segment
    // count and table, then the identification packet: 1, "vorbis", version (4), channels, rate.
    unsigned char head[27 + 255 + 16];
    size_t got = std::fread(head, 1, sizeof head, f);
    if (got < 27 || std::memcmp(head, "OggS", 4) != 0) return -1;
    // Byte 26 counts the segments, and the table has one byte for each, so the packet starts after
    // both: with one segment at 28, and its sample rate at 40.
    size_t packet = 27 + size_t(head[26]);
    if (got < packet + 16 || head[packet] != 1 || std::memcmp(head + packet + 1, "vorbis", 6) != 0) return -1;
    uint32_t rate = Le32(head + packet + 12);
    if (rate == 0) return -1;
    // The last page starts within the last 64 KiB (a page holds at most 65307 bytes).
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    long size = std::ftell(f);
    long from = std::max(0L, size - 65536L);
    std::vector<unsigned char> tail(static_cast<size_t>(size - from));
    if (std::fseek(f, from, SEEK_SET) != 0 || std::fread(tail.data(), 1, tail.size(), f) != tail.size()) return -1;
    // Searches backwards, so the first match is the last page. It starts 14 bytes before the end,
    // as the granule position fills bytes 6 to 13 of a page; a shorter tail gets no pass at all.
    for (size_t at = tail.size() >= 14 ? tail.size() - 13 : 0; at-- > 0;) {
        if (std::memcmp(&tail[at], "OggS", 4) != 0) continue;
        uint64_t granule = 0;
        // The highest byte is taken first, as the number is stored low byte first. A granule of
        // 96000 at a rate of 48000 gives 2 seconds.
        for (int i = 7; i >= 0; --i) granule = granule << 8 | tail[at + 6 + i];
        return static_cast<float>(static_cast<double>(granule) / rate);
    }
    return -1;
}

}  // namespace

HeadlessAudio::HeadlessAudio(Engine& engine, std::unique_ptr<FileFetch> fetch)
    : engine_(engine), fetch_(std::move(fetch)) {}

HeadlessAudio::~HeadlessAudio() { *self_ = nullptr; }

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
    } else if (float vorbis = VorbisDuration(f.get()); vorbis >= 0) {
        seconds = vorbis;  // whatever its name says (a browser's effects are Vorbis)
    } else if (EndsWithNoCase(path, ".wav")) {
        // The Vorbis test has moved the read position, so the WAV reader must be put back to the
        // first byte.
        std::rewind(f.get());
        const char* why = "";
        seconds = WavDuration(f.get(), why);
        if (seconds < 0) std::fprintf(stderr, "audio clip %s: %s; it stays silent\n", path.c_str(), why);
    } else {
        seconds = 1;  // other kinds: the length would need decoding
    }
    // Failures are kept too, so an unreadable file is opened and warned about once and later plays
    // of it fail quietly.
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
    // The open test keeps a voice closed twice from entering freeVoices_ twice, which would hand
    // one index to two owners.
    if (voice < 0 || voice >= static_cast<Voice>(voices_.size()) || !voices_[voice].open) return;
    StopWaiting(voice);
    voices_[voice] = {};
    freeVoices_.push_back(voice);
}

bool HeadlessAudio::Play(Voice voice, const AudioClip& clip, float volume, bool loop, const std::string& source) {
    if (voice < 0 || voice >= static_cast<Voice>(voices_.size())) return false;
    VoiceState& v = voices_[voice];
    StopWaiting(voice);
    v.playing = false;
    // Must come before Duration, which would remember a file not yet fetched as unreadable and
    // keep the clip silent even after it came. True here only means accepted: nothing is recorded
    // until Arrived plays it.
    if (WaitForFile(voice, clip, volume, loop, source)) return true;
    float seconds = Duration(clip);
    if (seconds < 0) return false;
    v.playing = true;
    v.loop = loop;
    v.endsAt = engine_.time() + seconds;
    Record(clip.name(), source);
    return true;
}

void HeadlessAudio::Stop(Voice voice) {
    if (voice < 0 || voice >= static_cast<Voice>(voices_.size())) return;
    StopWaiting(voice);
    voices_[voice].playing = false;
}

bool HeadlessAudio::IsPlaying(Voice voice) const {
    if (voice < 0 || voice >= static_cast<Voice>(voices_.size())) return false;
    // Play leaves playing false for a waiting voice, so the wait has to be asked about first.
    if (Waiting(voice)) return true;
    const VoiceState& v = voices_[voice];
    if (!v.playing) return false;
    return v.loop || engine_.time() + kTimeEpsilon < v.endsAt;
}

// No sound is playing that could change, so only a waiting clip's volume is updated, for Arrived
// to pass on to Play.
void HeadlessAudio::SetVolume(Voice voice, float volume) { SetWaitingVolume(voice, volume); }

void HeadlessAudio::SetWaitingVolume(Voice voice, float volume) {
    auto wanted = waiting_.find(voice);
    if (wanted != waiting_.end()) wanted->second.volume = volume;
}

bool HeadlessAudio::WaitForFile(Voice voice, const AudioClip& clip, float volume, bool loop,
                                const std::string& source) {
    if (!fetch_) return false;
    // One fetch serves all voices wanting the clip: while its path is in fetching_, further ones
    // just join waiting_, and the file is not looked for.
    if (!fetching_.count(clip.path())) {
        std::string file = FilePath(clip);
        std::error_code error;
        if (std::filesystem::exists(file, error)) return false;
        fetching_.insert(clip.path());
        // Beside the page, the file lies where it lies under the data folder.
        fetch_->Fetch("assets/" + clip.path(), file,
                      [self = self_, path = clip.path(), file](bool fetched, int status) {
                          if (*self) (*self)->Arrived(path, file, fetched, status);
                      });
    }
    waiting_[voice] = {clip, volume, loop, source};
    return true;
}

void HeadlessAudio::Arrived(const std::string& clipPath, const std::string& file, bool fetched, int status) {
    fetching_.erase(clipPath);
    std::error_code error;
    if (fetched && !std::filesystem::exists(file, error)) fetched = false;  // never asked for again and again
    // The matching voices are taken out of waiting_ before any is played, because Play erases from
    // that map itself and would upset a loop over it. After a failed fetch being taken out is
    // enough: IsPlaying then turns false for them.
    std::vector<std::pair<Voice, Wanted>> ready;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->second.clip.path() != clipPath) {
            ++it;
            continue;
        }
        ready.emplace_back(it->first, std::move(it->second));
        it = waiting_.erase(it);
    }
    if (!fetched) {
        if (status > 0)
            std::fprintf(stderr, "audio clip %s: cannot fetch it (HTTP %d); it stays silent\n", file.c_str(), status);
        else
            std::fprintf(stderr, "audio clip %s: cannot fetch it (no answer); it stays silent\n", file.c_str());
        return;
    }
    // The file is there now, so these play at once (or fail to load, said as usual).
    for (auto& [voice, wanted] : ready) Play(voice, wanted.clip, wanted.volume, wanted.loop, wanted.source);
}

}  // namespace df
