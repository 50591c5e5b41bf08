#pragma once
// On the countdown text: the countdown animation's end event lands here and starts play.
#include "platform/Behaviour.h"

namespace df {

class TxtContador_Script : public Behaviour {
public:
    void TxtContador();
    DF_OPERATIONS(TxtContador)
};

}  // namespace df
