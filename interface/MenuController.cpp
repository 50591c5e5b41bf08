/*
 * Holds the steps that the menu controllers' buttons and keys call. The sound manager keeps the
 * music and effects states, and the switch pictures are set from it at the start and again on each
 * toggle. The way back from the shop travels in UiManager_Script's static fields, which are
 * written on opening the shop and read on leaving it.
 */
#include "interface/MenuController.h"

#include "flow/OndeEstou_Script.h"
#include "interface/Painel_Script.h"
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
    // Found and called by name through the registry, so the menus need no header of the ads
    // controller.
    if (const ComponentType* ads = FindComponentType("AdsZarvo_Script"); ads && ads->instance)
        if (Component* controller = ads->instance()) controller->Call("ShowBanner", {});
}

// A switch's button shows its first picture while on, its second while off.
void ShowSwitch(const Ref<Button>& button, const std::vector<Sprite>& pictures, bool on) {
    const size_t picture = on ? 0 : 1;
    // A list with fewer than two pictures leaves the button as it is when the switch goes off.
    if (!button || picture >= pictures.size()) return;
    if (Image* image = button->image()) image->sprite = pictures[picture];
}

}  // namespace

// Tecla is virtual, so the key reaches a derived controller's override through this one
// subscription.
void MenuController::Awake() { engine().keyPressed.Subscribe(this, &MenuController::Tecla); }

void MenuController::OnDestroy() { engine().keyPressed.Unsubscribe(this); }

bool MenuController::Tecla(KeyCode) { return false; }

bool MenuController::FechaPainel() {
    auto* painel = gameObject().GetComponent<Painel_Script>();
    // False tells the caller that the key is still unused, so the shop then goes back a screen.
    if (!painel || !painel->painel || !painel->painel->activeInHierarchy()) return false;
    painel->Fecha();
    return true;
}

void MenuController::Start() {
    MostraBotoes();
    ShowBanner();
}

void MenuController::MostraBotoes() {
    // Without a sound manager both switches show as on.
    ShowSwitch(musicBtn, musicBtnSprites, !Sound() || Sound()->isMusicOn);
    ShowSwitch(fxBtn, fxBtnSprites, !Sound() || Sound()->IsFxOn());
}

void MenuController::ClickSound() const {
    if (Sound()) Sound()->PlayFx(Sound()->fxClickButton);
}

void MenuController::TrocaMusica() {
    ClickSound();
    if (!Sound()) return;
    if (Sound()->isMusicOn) {
        ShowSwitch(musicBtn, musicBtnSprites, false);
        Sound()->StopBgMusic();
    } else {
        ShowSwitch(musicBtn, musicBtnSprites, true);
        Sound()->PlayBgMusic();
    }
}

void MenuController::TrocaEfeitos() {
    if (!Sound()) return;
    const bool on = !Sound()->IsFxOn();
    Sound()->SetFxOn(on);
    ShowSwitch(fxBtn, fxBtnSprites, on);
    ClickSound();  // heard only when they come back on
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
    // Index 1 returns to the map; any other is taken as a level, so 12 gives 12 - 3 + 1 = 10 and
    // loads LEVEL10.
    engine().LoadScene(from == BuildIndex::kLevelMap ? std::string("Menu_fases")
                                                     : "LEVEL" + std::to_string(BuildIndex::LevelNumber(from)));
}

void MenuController::ApagaTudo() {
    engine().store().EraseAll();
    engine().Quit();
}

}  // namespace df
