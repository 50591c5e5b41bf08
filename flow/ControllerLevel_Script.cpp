/*
 * Switches play on and starts the dragons through the slot table, so it needs no knowledge of the
 * dragon classes. The other operations leave the level, for a named scene, for the shop or by
 * quitting.
 */
#include "flow/ControllerLevel_Script.h"

#include "flow/DragonSlots.h"
#include "flow/GameManager_Script.h"
#include "flow/OndeEstou_Script.h"
#include "interface/UiManager_Script.h"
#include "platform/SingleInstance.h"
#include "platform/Store.h"
#include "sound/AudioManager_Script.h"

namespace df {

DF_COMPONENT(ControllerLevel_Script);

void ControllerLevel_Script::Awake() { CreateInstance(); }

void ControllerLevel_Script::CreateInstance() { ClaimSceneInstance(*this); }

void ControllerLevel_Script::EventoContagem() {
    if (TxtContador) TxtContador->enabled = false;
    // Play runs before the dragons start: a dragon ignores a start while play is off.
    if (GameManager_Script::instance) GameManager_Script::instance->jogoExecutando = true;
    StartDragonSlot(numDragonScript);
    StartDragonSlot(numDragonScript2);
}

void ControllerLevel_Script::Carregamento(const std::string& s) { engine().LoadScene(s); }

void ControllerLevel_Script::VaiJogoParaLoja() {
    auto& audio = *AudioManager_Script::instance;
    audio.PlayFx(audio.fxClickButton);
    UiManager_Script::varEstouLoja = true;
    // Taken before the load, while the current scene is still the level being left.
    UiManager_Script::varVimDe = OndeEstou_Script::Current();
    engine().LoadScene("Loja");
}

void ControllerLevel_Script::ResetGameEnd() {
    // Clears the whole store, not just this level's entries, before asking the engine to quit.
    engine().store().EraseAll();
    engine().Quit();
}

}  // namespace df
