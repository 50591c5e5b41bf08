#pragma once
// Sound output: voices that each play one clip at a time, one voice per sound source. Every
// play is also recorded, as it starts, for the dump and tests.
//
// Two kinds: headless (plays nothing, and a clip counts as playing for its real duration in game
// time) and the SDL_mixer output of the window, which falls back to headless when the audio
// device can't open. Clip files live under <dataDir>/assets/, or under the build's made folder
// (AssetFile in platform/Assets.h).
#include <memory>
#include <string>
#include <vector>

namespace df {

class Engine;
class AudioClip;

class Audio {
public:
    virtual ~Audio() = default;

    struct Played { std::string clip; std::string source; };
    // Clips played since the last call (the latest 256, when nobody has taken them for long).
    std::vector<Played> TakePlayed();
    void Record(std::string clip, std::string source);

    using Voice = int;
    virtual Voice OpenVoice() = 0;
    virtual void CloseVoice(Voice voice) = 0;  // stops it; the number may be handed out again
    // Plays `clip` from its start on the voice for `source`, replacing what it played; recorded
    // (with `source`) when it starts sounding. False when the clip file can't be read (said once
    // per file on stderr); then the voice is silent. A file still being fetched (a browser's
    // music) counts as playing and is recorded when it comes (platform/backend/HeadlessAudio.h).
    virtual bool Play(Voice voice, const AudioClip& clip, float volume, bool loop, const std::string& source) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;  // 0..1
    // Holds every voice where it is, or lets them go on (the engine pausing). Headless needs
    // nothing: its clips run on game time, which stops.
    virtual void Pause(bool paused) { (void)paused; }
    // The process ends as soon as this output goes: a device is silenced and left for the system
    // to close, as closing it would first wait for it to play out its buffers.
    virtual void EndWithProcess() {}
    // Opens the sound device of an output made without it (MakeAudio's `deviceLater`); once.
    virtual void OpenDevice() {}

private:
    std::vector<Played> played_;
};

// The window's output when `realOutput`, else the headless one. A window's output made with
// `deviceLater` plays as the headless one till OpenDevice (a page opens it as a start step).
std::unique_ptr<Audio> MakeAudio(Engine& engine, bool realOutput, bool deviceLater = false);

}  // namespace df
