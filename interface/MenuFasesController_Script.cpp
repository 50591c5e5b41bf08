/*
 * Sends the player from the level map to the shop or the title, leaning on MenuController's
 * helpers.
 */
#include "interface/MenuFasesController_Script.h"

#include "flow/OndeEstou_Script.h"

namespace df {

DF_COMPONENT(MenuFasesController_Script);

void MenuFasesController_Script::VaiJogoParaLoja() { AbreLoja(OndeEstou_Script::Current(), true); }

bool MenuFasesController_Script::Tecla(KeyCode) {
    // A key press that closed a panel ends here, so it doesn't also leave the map.
    if (FechaPainel()) return true;
    ClickSound();
    engine().LoadScene(BuildIndex::kTitle);
    return true;
}

}  // namespace df
