/*
 * Plays fxBateuBoca on each collision with an object tagged as food, and stays silent when no
 * audio manager exists.
 */
#include "flight/AudioGo_Script.h"

#include "sound/AudioManager_Script.h"

namespace df {

DF_COMPONENT(AudioGo_Script);

void AudioGo_Script::OnCollisionEnter2D(GameObject& other) {
    if (other.tag != "FOOD" && other.tag != "FOOD_PREFAB") return;
    if (AudioManager_Script* sound = AudioManager_Script::instance.get()) sound->PlayFx(sound->fxBateuBoca);
}

}  // namespace df
