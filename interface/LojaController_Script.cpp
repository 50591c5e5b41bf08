/*
 * Opens the shop with the running scene's build index as its way back, or leaves for the level
 * map.
 */
#include "interface/LojaController_Script.h"

#include "flow/OndeEstou_Script.h"

namespace df {

DF_COMPONENT(LojaController_Script);

void LojaController_Script::VaiJogoParaLoja() { AbreLoja(OndeEstou_Script::Current(), false); }

void LojaController_Script::VoltarLevels() {
    ClickSound();
    engine().LoadScene("Menu_Fases");
}

}  // namespace df
