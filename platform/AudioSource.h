#pragma once
// A sound source on an object: one clip at a time. It plays only while its object is active and
// it is enabled; `playOnAwake` plays the clip whenever the object becomes active (first at its
// creation), and the sound stops when the object becomes inactive or is removed. Changes to
// `volume` reach a playing sound.
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Component.h"

namespace df {

class AudioSource : public Component {
public:
    AudioClip clip;
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;

    void Play();   // from the start (replaces what this source was playing)
    void Stop();
    bool isPlaying() const;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    DF_FIELDS(clip, loop, volume, playOnAwake, enabled)

private:
    Audio::Voice voice_ = -1;  // opened on the first play
    float voiceVolume_ = 1;
};

}  // namespace df
