/*
 * Decides when a level may be paused, and freezes and resumes it. The button, the keys and the
 * player-away report all go through PodePausar before Congela stops the game, and Continuar undoes
 * the freeze. Retry and map are handed to the GameManager_Script instance and do nothing without
 * one.
 */
#include "interface/PausaController_Script.h"

#include "flow/GameManager_Script.h"
#include "platform/Ads.h"
#include "throwing/Shoot_Script.h"

namespace df {

DF_COMPONENT(PausaController_Script);

namespace {

bool Showing(const Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); }

}  // namespace

void PausaController_Script::Awake() {
    MenuController::Awake();
    engine().playerAway.Subscribe(this, &PausaController_Script::Ausente);
}

void PausaController_Script::Start() { MostraBotoes(); }

void PausaController_Script::Update() {
    if (botaoPausa) botaoPausa->SetActive(PodePausar());
}

// Undoes Awake's subscription, so that the engine doesn't call an object that is gone.
void PausaController_Script::OnDestroy() {
    MenuController::OnDestroy();
    engine().playerAway.Unsubscribe(this);
}

bool PausaController_Script::PodePausar() const {
    const GameManager_Script* game = GameManager_Script::instance.get();
    if (!game || !game->jogoExecutando) return false;
    if (game->telaWL && game->telaWL->activeSelf()) return false;
    return !engine().ads().takesInput();
}

void PausaController_Script::Pausar() {
    // Asked again here because the button's visibility is refreshed only once a frame.
    if (engine().gamePaused() || !PodePausar()) return;
    ClickSound();
    Congela();
}

void PausaController_Script::Congela() {
    // Each live food is told of the pause before the engine's game time stops.
    for (const auto& o : engine().objects())
        if (!o->destroyed())
            if (auto* food = o->GetComponent<Shoot_Script>()) food->PausaJogo();
    engine().SetGamePaused(true);
    if (painel) painel->SetActive(true);
}

void PausaController_Script::Continuar() {
    if (!engine().gamePaused()) return;
    ClickSound();
    if (painel) painel->SetActive(false);
    engine().SetGamePaused(false);
}

// The end panel's own ways: the scene load ends the pause.
void PausaController_Script::Novamente() {
    if (GameManager_Script* game = GameManager_Script::instance.get()) game->Novamente();
}

void PausaController_Script::VoltarMapa() {
    if (GameManager_Script* game = GameManager_Script::instance.get()) game->Voltar();
}

// False, leaving the key unhandled, comes back only when there is no game manager; a key that is
// merely held back still counts as handled.
bool PausaController_Script::Tecla(KeyCode) {
    if (engine().gamePaused()) {
        Continuar();
    } else if (PodePausar()) {
        Pausar();
    } else {
        const GameManager_Script* game = GameManager_Script::instance.get();
        if (!game) return false;
        // From the challenge panel or the end panel one screen up is the map; the countdown and
        // the moment before the end panel (the level's result not yet kept) hold the key.
        if (Showing(game->tela) || Showing(game->telaWL)) VoltarMapa();
    }
    return true;
}

// True means the game stands paused, whether by this call or already before it. It calls Congela
// directly, so no click sounds for a pause the player didn't press.
bool PausaController_Script::Ausente() {
    if (engine().gamePaused()) return true;
    if (!PodePausar()) return false;
    Congela();
    return true;
}

}  // namespace df
