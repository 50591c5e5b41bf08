#pragma once
// A sound source on an object: one clip at a time.
#include "platform/Assets.h"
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

    void Awake() override;
    void OnDestroy() override;

    DF_FIELDS(clip, loop, volume, playOnAwake)
};

}  // namespace df
