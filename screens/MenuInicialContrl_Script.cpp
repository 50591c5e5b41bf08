/*
 * Shows the intro animation and the two sound switches, and picks the scene that Play opens. Awake
 * makes sure the start mark exists in the store, Start copies it into primeiroInicio and sets both
 * button pictures from the sound manager's state, and Play later decides by that copy. The buttons
 * pass their changes on to the sound manager, which may be absent: the helpers then report both
 * switches as on.
 */
#include "screens/MenuInicialContrl_Script.h"

#include "platform/Store.h"
#include "sound/AudioManager_Script.h"

namespace df {

DF_COMPONENT(MenuInicialContrl_Script);

namespace {

constexpr const char* kFirstStart = "PRIMEIRO_INICIO";

void Click() {
    if (AudioManager_Script* audio = AudioManager_Script::instance.get()) audio->PlayFx(audio->fxClickButton);
}

bool MusicOn() {
    // The manager is looked up on each call, so a missing one is noticed here.
    AudioManager_Script* audio = AudioManager_Script::instance.get();
    return !audio || audio->isMusicOn;
}

bool FxOn() {
    AudioManager_Script* audio = AudioManager_Script::instance.get();
    return !audio || audio->IsFxOn();
}

}  // namespace

void MenuInicialContrl_Script::Awake() {
    Store& store = engine().store();
    if (!store.Has(kFirstStart)) {
        // Creates the key once; a mark already stored is left alone.
        store.Set(kFirstStart, 0);
        primeiroInicio = store.Get(kFirstStart);
    }
}

void MenuInicialContrl_Script::Start() {
    primeiroInicio = engine().store().Get(kFirstStart);
    StartRoutine(AnimacaoInicial());
    ShowSprite(musicBtn, musicBtnSprites, MusicOn() ? 0 : 1);
    ShowSprite(fxBtn, fxBtnSprites, FxOn() ? 0 : 1);
}

Routine MenuInicialContrl_Script::AnimacaoInicial() {
    // One turn takes 5.8 s (1 + 1.8 + 3). anim is read only between turns, so clearing it lets the
    // current turn play out.
    while (anim) {
        co_await Wait(1.0f);
        if (animCastle) animCastle->Play("Anim_CasteloInicial");
        co_await Wait(1.8f);
        if (animDragon) animDragon->Play("Anim_DragonGR");
        co_await Wait(3.0f);
    }
}

void MenuInicialContrl_Script::MusicButton() {
    Click();
    AudioManager_Script* audio = AudioManager_Script::instance.get();
    if (!audio) return;
    if (audio->isMusicOn) {
        ShowSprite(musicBtn, musicBtnSprites, 1);
        audio->StopBgMusic();
    } else {
        ShowSprite(musicBtn, musicBtnSprites, 0);
        audio->PlayBgMusic();
    }
}

void MenuInicialContrl_Script::FxButton() {
    AudioManager_Script* audio = AudioManager_Script::instance.get();
    if (!audio) return;
    const bool on = !audio->IsFxOn();
    audio->SetFxOn(on);
    ShowSprite(fxBtn, fxBtnSprites, on ? 0 : 1);
    Click();  // heard only when they come back on
}

void MenuInicialContrl_Script::CarregamentoInicial() {
    Click();
    if (primeiroInicio == 0) {
        // The mark itself stays 0 until the title opens again, so only level 1 is asked for.
        engine().store().Set(kFirstStart, 1);
        engine().LoadScene("LEVEL1");
    } else if (primeiroInicio == 1) {
        // A mark of 1 was stored by an earlier press of Play. Any other value loads nothing.
        engine().LoadScene("Menu_Fases");
    }
}

void MenuInicialContrl_Script::ShowSprite(const Ref<Button>& button, const std::vector<Sprite>& sprites,
                                          size_t entry) {
    // An unassigned button or a sprite list shorter than entry + 1 leaves the picture as it is.
    if (!button || entry >= sprites.size()) return;
    if (Image* picture = button->image()) picture->sprite = sprites[entry];
}

}  // namespace df
