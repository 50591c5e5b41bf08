#pragma once
// The level map's buttons: music, effects, the shop, any scene by name, and the full reset. Esc
// and the back key close the reset's "are you sure?", else go up to the title.
#include <string>

#include "interface/MenuController.h"

namespace df {

class MenuFasesController_Script : public MenuController {
public:
    void MusicButton() { TrocaMusica(); }
    void FxButton() { TrocaEfeitos(); }
    void Carregamento(const std::string& s) { engine().LoadScene(s); }
    void SairDaLoja() { SaiDaLoja(); }
    void VaiMenuParaLoja() { AbreLoja(1, true); }
    void VaiJogoParaLoja();
    void ResetGameEnd() { ApagaTudo(); }

    DF_OPERATIONS(MusicButton, FxButton, Carregamento, SairDaLoja, VaiMenuParaLoja, VaiJogoParaLoja, ResetGameEnd)

protected:
    bool Tecla(KeyCode key) override;
};

}  // namespace df
