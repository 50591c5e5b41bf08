// The window's sound output through SDL_mixer: one mixer channel per voice, WAV clips loaded once
// per path. An OGG clip (a music track) is streamed instead: the mixer's one music player decodes
// it from its file as it plays, so no decoded track, megabytes long, is held in memory; a track
// played on any voice replaces the one playing. Without an audio device it behaves as the
// headless output. A file not there yet waits for its fetch (HeadlessAudio).
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/Assets.h"
#include "platform/backend/FileFetch.h"
#include "platform/backend/HeadlessAudio.h"

namespace df {

namespace {

bool Streamed(const AudioClip& clip) {
    std::string_view path = clip.path();
    constexpr std::string_view kOgg = ".ogg";
    return path.size() >= kOgg.size() &&
           std::equal(kOgg.begin(), kOgg.end(), path.end() - kOgg.size(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

class MixerAudio : public HeadlessAudio {
public:
    MixerAudio(Engine& engine, std::unique_ptr<FileFetch> fetch, bool deviceLater)
        : HeadlessAudio(engine, std::move(fetch)) {
        if (!deviceLater) OpenDevice();
    }

    void OpenDevice() override {
        if (tried_) return;
        tried_ = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "audio: no sound device (%s); playing silently\n", SDL_GetError());
            return;
        }
        if (SDL_GetNumAudioDevices(0) == 0) {  // opening would only fail, noisily on some systems
            std::fprintf(stderr, "audio: no sound output device (driver %s); playing silently\n",
                         SDL_GetCurrentAudioDriver());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        Mix_Init(MIX_INIT_OGG);
        // Every clip is mono and nothing is panned: a mono mix sounds the same, and clips loaded
        // for it take half the memory.
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 1, 1024) != 0) {
            std::fprintf(stderr, "audio: cannot open the sound device (%s); playing silently\n", Mix_GetError());
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        channels_ = Mix_AllocateChannels(16);
        open_ = true;
    }

    ~MixerAudio() override {
        if (!open_) return;
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        // Closing waits for SDL to play out two buffers (about 50 ms); halted, the device only
        // mixes silence till the process ends.
        if (endsWithProcess_) return;
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Voice OpenVoice() override {
        Voice v = HeadlessAudio::OpenVoice();
        if (open_ && v >= channels_) channels_ = Mix_AllocateChannels(std::max(v + 1, channels_ * 2));
        return v;
    }

    void CloseVoice(Voice voice) override {
        if (open_ && voice >= 0) Stop(voice);
        HeadlessAudio::CloseVoice(voice);
    }

    bool Play(Voice voice, const AudioClip& clip, float volume, bool loop, const std::string& source) override {
        if (!open_) return HeadlessAudio::Play(voice, clip, volume, loop, source);
        if (voice < 0 || voice >= channels_) return false;
        Stop(voice);
        if (WaitForFile(voice, clip, volume, loop, source)) return true;
        if (!(Streamed(clip) ? PlayMusic(voice, clip, volume, loop) : PlayChunk(voice, clip, volume, loop))) return false;
        Record(clip.name(), source);
        return true;
    }

    void Stop(Voice voice) override {
        if (!open_) return HeadlessAudio::Stop(voice);
        if (voice < 0 || voice >= channels_) return;
        StopWaiting(voice);
        if (voice == musicVoice_) {
            Mix_HaltMusic();
            musicVoice_ = -1;
        }
        Mix_HaltChannel(voice);
    }

    bool IsPlaying(Voice voice) const override {
        if (!open_) return HeadlessAudio::IsPlaying(voice);
        if (Waiting(voice)) return true;
        if (voice >= 0 && voice == musicVoice_) return Mix_PlayingMusic() != 0;
        return voice >= 0 && voice < channels_ && Mix_Playing(voice) != 0;
    }

    void SetVolume(Voice voice, float volume) override {
        if (!open_ || voice < 0 || voice >= channels_) return;
        SetWaitingVolume(voice, volume);
        if (voice == musicVoice_) Mix_VolumeMusic(MixerVolume(volume));
        else Mix_Volume(voice, MixerVolume(volume));
    }

    void EndWithProcess() override { endsWithProcess_ = true; }

    // A held channel or track still counts as playing, so the game's view of its music does not
    // change.
    void Pause(bool paused) override {
        if (!open_) return;
        paused_ = paused;
        if (paused) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        } else {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }

private:
    static int MixerVolume(float volume) {
        return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

    // Null for a file that can't be loaded, said once.
    Mix_Chunk* Load(const AudioClip& clip) {
        auto known = chunks_.find(clip.path());
        if (known != chunks_.end()) return known->second;
        std::string path = FilePath(clip);
        Mix_Chunk* chunk = nullptr;
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) chunk = Mix_LoadWAV_RW(file, 1);
        if (!chunk) CannotLoad(path);
        chunks_.emplace(clip.path(), chunk);
        return chunk;
    }

    bool PlayChunk(Voice voice, const AudioClip& clip, float volume, bool loop) {
        Mix_Chunk* chunk = Load(clip);
        if (!chunk) return false;
        Mix_Volume(voice, MixerVolume(volume));
        if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) != voice) return false;
        if (paused_) Mix_Pause(voice);  // a fetched file that came while held
        return true;
    }

    // The track stays open after it stops, to start again at once; another track replaces it.
    bool PlayMusic(Voice voice, const AudioClip& clip, float volume, bool loop) {
        if (!music_ || musicClip_ != clip.path()) {
            if (music_) Mix_FreeMusic(music_);  // halts it first
            music_ = nullptr;
            musicClip_.clear();
            musicVoice_ = -1;
            if (unloadable_.count(clip.path())) return false;
            std::string path = FilePath(clip);
            music_ = Mix_LoadMUS(path.c_str());
            if (!music_) {
                unloadable_.insert(clip.path());
                CannotLoad(path);
                return false;
            }
            musicClip_ = clip.path();
        }
        Mix_VolumeMusic(MixerVolume(volume));
        if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) return false;
        if (paused_) Mix_PauseMusic();  // a fetched track that came while held
        musicVoice_ = voice;
        return true;
    }

    static void CannotLoad(const std::string& path) {
        std::fprintf(stderr, "audio clip %s: cannot load it (%s); it stays silent\n", path.c_str(), Mix_GetError());
    }

    bool tried_ = false;  // OpenDevice ran
    bool open_ = false;
    bool endsWithProcess_ = false;
    bool paused_ = false;
    int channels_ = 0;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by clip path
    Mix_Music* music_ = nullptr;
    std::string musicClip_;                   // the path of music_
    Voice musicVoice_ = -1;                   // the voice music_ plays on, if any
    std::unordered_set<std::string> unloadable_;  // tracks that could not be loaded, by clip path
};

}  // namespace

std::unique_ptr<Audio> MakeMixerAudio(Engine& engine, std::unique_ptr<FileFetch> fetch, bool deviceLater) {
    return std::make_unique<MixerAudio>(engine, std::move(fetch), deviceLater);
}

std::unique_ptr<Audio> MakeAudio(Engine& engine, bool realOutput, bool deviceLater) {
    if (realOutput) return MakeMixerAudio(engine, MakeFileFetch(), deviceLater);
    return std::make_unique<HeadlessAudio>(engine, MakeFileFetch());
}

}  // namespace df
