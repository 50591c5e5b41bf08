/*
 * Switches one panel object on or off; an unbound panel is ignored.
 */
#include "interface/Painel_Script.h"

namespace df {

DF_COMPONENT(Painel_Script);

void Painel_Script::Abre() {
    if (painel) painel->SetActive(true);
}

void Painel_Script::Fecha() {
    if (painel) painel->SetActive(false);
}

}  // namespace df
