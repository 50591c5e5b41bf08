/*
 * Passes the countdown's end to the level controller, or does nothing without one.
 */
#include "flow/TxtContador_Script.h"

#include "flow/ControllerLevel_Script.h"

namespace df {

DF_COMPONENT(TxtContador_Script);

void TxtContador_Script::TxtContador() {
    if (ControllerLevel_Script::instance) ControllerLevel_Script::instance->EventoContagem();
}

}  // namespace df
