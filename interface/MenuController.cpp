#include "interface/MenuController.h"

#include "flow/OndeEstou_Script.h"
#include "interface/UiManager_Script.h"
#include "platform/Registry.h"
#include "platform/Store.h"
#include "sound/AudioManager_Script.h"

namespace df {

namespace {

// The sound manager comes from the title scene; a game started elsewhere (--scene) has none.
AudioManager_Script* Sound() { return AudioManager_Script::instance.get(); }

// The ads controller may be absent; the menus then work without a banner.
void ShowBanner() {
    if (const ComponentType* ads = FindComponentType("AdsZarvo_Script"); ads && ads->instance)
        if (Component* controller = ads->instance()) controller->Call("ShowBanner", {});
}

}  // namespace

void MenuController::Start() {
    MostraMusica(!Sound() || Sound()->isMusicOn);
    ShowBanner();
}

void MenuController::MostraMusica(bool on) {
    const size_t picture = on ? 0 : 1;
    if (!musicBtn || picture >= musicBtnSprites.size()) return;
    if (Image* image = musicBtn->image()) image->sprite = musicBtnSprites[picture];
}

void MenuController::ClickSound() const {
    if (Sound()) Sound()->PlayFx(Sound()->fxClickButton);
}

void MenuController::TrocaMusica() {
    ClickSound();
    if (!Sound()) return;
    if (Sound()->isMusicOn) {
        MostraMusica(false);
        Sound()->StopBgMusic();
    } else {
        MostraMusica(true);
        Sound()->PlayBgMusic();
    }
}

void MenuController::AbreLoja(int32_t vimDe, bool clickSound) {
    if (clickSound) ClickSound();
    UiManager_Script::varEstouLoja = true;
    UiManager_Script::varVimDe = vimDe;
    engine().LoadScene("Loja");
}

void MenuController::SaiDaLoja() {
    ClickSound();
    UiManager_Script::varEstouLoja = false;
    const int32_t from = UiManager_Script::varVimDe;
    engine().LoadScene(from == BuildIndex::kLevelMap ? std::string("Menu_fases")
                                                     : "LEVEL" + std::to_string(BuildIndex::LevelNumber(from)));
}

void MenuController::ApagaTudo() {
    engine().store().EraseAll();
    engine().Quit();
}

}  // namespace df
