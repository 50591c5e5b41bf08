/*
 * Plays the error effect and puts the warning's animation in a named state; without an Animator on
 * the object the state change is skipped.
 */
#include "interface/NoMoney_Script.h"

#include "platform/Animator.h"
#include "sound/AudioManager_Script.h"

namespace df {

DF_COMPONENT(NoMoney_Script);

void NoMoney_Script::PlayerSoundNoMoney() {
    auto& audio = *AudioManager_Script::instance;
    audio.PlayFx(audio.fxError);
}

void NoMoney_Script::TrocaEstado(const std::string& estado) {
    if (auto* animator = gameObject().GetComponent<Animator>()) animator->Play(estado);
}

}  // namespace df
