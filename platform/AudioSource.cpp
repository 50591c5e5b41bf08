/*
 * Drives one voice of the engine's audio from the component's hooks: the first play that passes
 * the checks opens it, later plays reuse it, and destruction closes it.
 */
#include "platform/AudioSource.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace df {

DF_COMPONENT(AudioSource);

void AudioSource::Play() {
    if (!clip || !enabled || !gameObject().activeInHierarchy()) return;
    Audio& audio = engine().audio();
    if (voice_ < 0) voice_ = audio.OpenVoice();
    voiceVolume_ = volume;
    audio.Play(voice_, clip, volume, loop, gameObject().name);
}

void AudioSource::Stop() {
    if (voice_ >= 0) engine().audio().Stop(voice_);
}

bool AudioSource::isPlaying() const { return voice_ >= 0 && engine().audio().IsPlaying(voice_); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    // Compares with the last volume sent, so the audio is called only on a change and not every
    // frame.
    if (voice_ >= 0 && volume != voiceVolume_) {
        voiceVolume_ = volume;
        engine().audio().SetVolume(voice_, volume);
    }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (voice_ >= 0) engine().audio().CloseVoice(voice_);
    voice_ = -1;
}

}  // namespace df
