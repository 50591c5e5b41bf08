#pragma once
// A level's pause: the pause button in the HUD while play runs, and the pause panel over the
// frozen game with Resume, Retry, Map and the menus' music and effects switches. Esc and the back
// key open the panel and close it again; from the challenge panel and the end panel they go up to
// the level map. A player away (a phone turned upright) finds the panel waiting. While it shows,
// game time stands still (Engine::SetGamePaused) and the music plays on, so that its switch is heard.
#include "interface/MenuController.h"
#include "platform/Input.h"

namespace df {

class PausaController_Script : public MenuController {
public:
    Ref<GameObject> botaoPausa;  // the HUD's pause button, shown while pause is offered
    Ref<GameObject> painel;      // the pause panel

    void Awake() override;      // hears the keys and a player going away
    void Start() override;      // the switches' pictures; no banner, as a level is no menu visit
    void Update() override;     // the button shows while pause is offered
    void OnDestroy() override;

    // Offered while play runs: from the countdown's end to the level's, with no advertisement over it.
    bool PodePausar() const;
    void Pausar();
    void Continuar();
    void Novamente();   // this level from its start
    void VoltarMapa();  // the level map
    void MusicButton() { TrocaMusica(); }
    void FxButton() { TrocaEfeitos(); }

    DF_FIELDS_BASE(MenuController, botaoPausa, painel)
    DF_OPERATIONS(Pausar, Continuar, Novamente, VoltarMapa, MusicButton, FxButton)

protected:
    bool Tecla(KeyCode key) override;  // closes the panel, else opens it when offered, else the map

private:
    void Congela();  // the panel over the frozen game
    bool Ausente();  // the player away: the panel, when offered
};

}  // namespace df
