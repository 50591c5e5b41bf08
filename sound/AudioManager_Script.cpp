#include "sound/AudioManager_Script.h"

#include "platform/Random.h"
#include "platform/SingleInstance.h"
#include "platform/Store.h"

namespace df {

DF_COMPONENT(AudioManager_Script);

void AudioManager_Script::Awake() { ClaimPersistentInstance(*this); }

void AudioManager_Script::Start() {
    if (!musicaBG || clips.empty()) return;  // a manager without tracks stays silent
    musicaBG->clip = GetRandom();
    musicaBG->Play();
    isMusicOn = true;
}

void AudioManager_Script::PlayFx(const AudioClip& audio) {
    if (!clickSound || !IsFxOn()) return;
    clickSound->clip = audio;
    clickSound->Play();
}

void AudioManager_Script::Vibrate(int milliseconds) {
    if (IsFxOn()) engine().Vibrate(milliseconds);
}

// Read from the settings every time: the store is the one place the switch lives.
bool AudioManager_Script::IsFxOn() const {
    const Store& store = engine().store();
    return !store.Has(kFxKey) || store.Get(kFxKey) != 0;
}

void AudioManager_Script::SetFxOn(bool on) {
    engine().store().Set(kFxKey, on ? 1 : 0);
    if (!on && clickSound) clickSound->Stop();  // the effect under way is cut too
}

void AudioManager_Script::PlayBgMusic() {
    if (!musicaBG || musicaBG->isPlaying()) return;
    musicaBG->Play();
    isMusicOn = true;
}

// Off even when nothing sounds (a track that could not be loaded or fetched), so that the switch
// turned on again asks for the track again.
void AudioManager_Script::StopBgMusic() {
    if (!musicaBG) return;
    musicaBG->Stop();
    isMusicOn = false;
}

void AudioManager_Script::TocaMusica(const AudioClip& track) {
    if (!musicaBG || !track || musicaBG->clip == track) return;
    musicaBG->clip = track;
    if (isMusicOn) musicaBG->Play();
}

AudioClip AudioManager_Script::GetRandom() {
    if (clips.empty()) return {};
    return clips[engine().random().Range(0, static_cast<int>(clips.size()))];
}

}  // namespace df
