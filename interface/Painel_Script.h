#pragma once
// Shows and hides a panel from button clicks (the reset's "are you sure?").
#include "platform/Behaviour.h"

namespace df {

class Painel_Script : public Behaviour {
public:
    Ref<GameObject> painel;

    void Abre();
    void Fecha();

    DF_FIELDS(painel)
    DF_OPERATIONS(Abre, Fecha)
};

}  // namespace df
