#pragma once
// The shop's buttons: music, effects, back to where the shop was opened from, the level map,
// any scene by name, and the full reset. Esc and the back key close the reset's "are you sure?",
// else go back to where the shop was opened from.
#include <string>

#include "interface/MenuController.h"

namespace df {

class LojaController_Script : public MenuController {
public:
    void MusicButton() { TrocaMusica(); }
    void FxButton() { TrocaEfeitos(); }
    void Carregamento(const std::string& s) { engine().LoadScene(s); }
    void SairDaLoja() { SaiDaLoja(); }
    void VaiMenuParaLoja() { AbreLoja(1, false); }
    void VaiJogoParaLoja();
    void ResetGameEnd() { ApagaTudo(); }
    void VoltarLevels();

    DF_OPERATIONS(MusicButton, FxButton, Carregamento, SairDaLoja, VaiMenuParaLoja, VaiJogoParaLoja,
                  ResetGameEnd, VoltarLevels)

protected:
    bool Tecla(KeyCode) override {
        if (!FechaPainel()) SaiDaLoja();
        return true;
    }
};

}  // namespace df
