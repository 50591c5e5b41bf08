#pragma once
// The sound output without a device: plays nothing. A clip counts as playing for its duration in
// game time (read from a WAV header or an Ogg Vorbis stream; other kinds count as one second),
// forever when looping.
//
// A clip whose file is not there while a fetch can bring it (a browser's music, beside the page)
// is fetched, and its voice waits, counting as playing; when the file comes the clip starts on
// every voice still waiting for it (recorded then), and when it cannot come those voices fall
// silent with one warning, the next play trying again. The window's output waits the same way.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/backend/FileFetch.h"

namespace df {

class HeadlessAudio : public Audio {
public:
    explicit HeadlessAudio(Engine& engine, std::unique_ptr<FileFetch> fetch = nullptr);
    ~HeadlessAudio() override;

    Voice OpenVoice() override;
    void CloseVoice(Voice voice) override;
    bool Play(Voice voice, const AudioClip& clip, float volume, bool loop, const std::string& source) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;

protected:
    std::string FilePath(const AudioClip& clip) const;  // AssetFile() of the clip's path
    // True when the clip's file is not there but on its way, asked for now or before: the voice
    // then waits for it. False when the file is there, or nothing can fetch it.
    bool WaitForFile(Voice voice, const AudioClip& clip, float volume, bool loop, const std::string& source);
    bool Waiting(Voice voice) const { return waiting_.count(voice) != 0; }
    void StopWaiting(Voice voice) { waiting_.erase(voice); }
    void SetWaitingVolume(Voice voice, float volume);
    Engine& engine_;

private:
    struct VoiceState {
        bool open = false;
        bool playing = false;
        bool loop = false;
        double endsAt = 0;  // game time
    };
    struct Wanted {
        AudioClip clip;
        float volume;
        bool loop;
        std::string source;
    };
    // Seconds, or a negative number for a file that can't be read.
    float Duration(const AudioClip& clip);
    void Arrived(const std::string& clipPath, const std::string& file, bool fetched, int status);

    std::vector<VoiceState> voices_;
    std::vector<Voice> freeVoices_;
    std::unordered_map<std::string, float> durations_;  // by clip path

    std::unique_ptr<FileFetch> fetch_;
    std::map<Voice, Wanted> waiting_;            // in voice order, so plays are recorded in one order
    std::unordered_set<std::string> fetching_;   // clip paths on their way
    // What a fetch ending after this output is gone finds: null.
    std::shared_ptr<HeadlessAudio*> self_ = std::make_shared<HeadlessAudio*>(this);
};

// The window's output (SDL_mixer, platform/backend/MixerAudio.cpp) with its fetch: MakeAudio's for
// a window, which asks MakeFileFetch.
std::unique_ptr<Audio> MakeMixerAudio(Engine& engine, std::unique_ptr<FileFetch> fetch, bool deviceLater = false);

}  // namespace df
