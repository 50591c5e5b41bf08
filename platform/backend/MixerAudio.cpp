// The window's sound output through SDL_mixer: one mixer channel per voice, clips loaded once
// per path. Without an audio device it behaves as the headless output.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "platform/Assets.h"
#include "platform/backend/HeadlessAudio.h"

namespace df {

namespace {

class MixerAudio : public HeadlessAudio {
public:
    explicit MixerAudio(Engine& engine) : HeadlessAudio(engine) {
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
        // for it take half the memory (no stereo copy of a minutes-long music track).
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
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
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
        if (open_ && voice >= 0) Mix_HaltChannel(voice);
        HeadlessAudio::CloseVoice(voice);
    }

    bool Play(Voice voice, const AudioClip& clip, float volume, bool loop) override {
        if (!open_) return HeadlessAudio::Play(voice, clip, volume, loop);
        if (voice < 0 || voice >= channels_) return false;
        Mix_Chunk* chunk = Load(clip);
        if (!chunk) {
            Mix_HaltChannel(voice);
            return false;
        }
        Mix_Volume(voice, MixerVolume(volume));
        return Mix_PlayChannel(voice, chunk, loop ? -1 : 0) == voice;
    }

    void Stop(Voice voice) override {
        if (!open_) return HeadlessAudio::Stop(voice);
        if (voice >= 0 && voice < channels_) Mix_HaltChannel(voice);
    }

    bool IsPlaying(Voice voice) const override {
        if (!open_) return HeadlessAudio::IsPlaying(voice);
        return voice >= 0 && voice < channels_ && Mix_Playing(voice) != 0;
    }

    void SetVolume(Voice voice, float volume) override {
        if (open_ && voice >= 0 && voice < channels_) Mix_Volume(voice, MixerVolume(volume));
    }

    // A held channel still counts as playing, so the game's view of its music does not change.
    void Pause(bool paused) override {
        if (!open_) return;
        if (paused) Mix_Pause(-1);
        else Mix_Resume(-1);
    }

private:
    static int MixerVolume(float volume) {
        return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

    // Null for a file that can't be loaded, said once.
    Mix_Chunk* Load(const AudioClip& clip) {
        auto known = chunks_.find(clip.path());
        if (known != chunks_.end()) return known->second;
        ReleaseLargeIdleChunks();
        std::string path = FilePath(clip);
        Mix_Chunk* chunk = nullptr;
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) chunk = Mix_LoadWAV_RW(file, 1);
        if (!chunk) std::fprintf(stderr, "audio clip %s: cannot load it (%s); it stays silent\n", path.c_str(),
                                 Mix_GetError());
        chunks_.emplace(clip.path(), chunk);
        return chunk;
    }

    // Music tracks are megabytes each: one no voice plays any more is let go before another
    // is loaded (it is loaded again when played again). Short effects stay.
    void ReleaseLargeIdleChunks() {
        constexpr Uint32 kLarge = 1 << 20;
        for (auto it = chunks_.begin(); it != chunks_.end();) {
            Mix_Chunk* chunk = it->second;
            bool idle = chunk && chunk->alen >= kLarge;
            for (int c = 0; idle && c < channels_; ++c)
                idle = !(Mix_Playing(c) && Mix_GetChunk(c) == chunk);
            if (!idle) {
                ++it;
                continue;
            }
            Mix_FreeChunk(chunk);  // also takes it off a channel that finished with it
            it = chunks_.erase(it);
        }
    }

    bool open_ = false;
    int channels_ = 0;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by clip path
};

}  // namespace

std::unique_ptr<Audio> MakeAudio(Engine& engine, bool realOutput) {
    if (realOutput) return std::make_unique<MixerAudio>(engine);
    return std::make_unique<HeadlessAudio>(engine);
}

}  // namespace df
