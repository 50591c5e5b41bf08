#pragma once
// The sound output without a device: plays nothing. A clip counts as playing for its duration in
// game time (read from a WAV header; other kinds count as one second), forever when looping.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"

namespace df {

class HeadlessAudio : public Audio {
public:
    explicit HeadlessAudio(Engine& engine);

    Voice OpenVoice() override;
    void CloseVoice(Voice voice) override;
    bool Play(Voice voice, const AudioClip& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;

protected:
    std::string FilePath(const AudioClip& clip) const;  // AssetFile() of the clip's path
    Engine& engine_;

private:
    struct VoiceState {
        bool open = false;
        bool playing = false;
        bool loop = false;
        double endsAt = 0;  // game time
    };
    // Seconds, or a negative number for a file that can't be read.
    float Duration(const AudioClip& clip);

    std::vector<VoiceState> voices_;
    std::vector<Voice> freeVoices_;
    std::unordered_map<std::string, float> durations_;  // by clip path
};

}  // namespace df
