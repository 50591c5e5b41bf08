#pragma once
// One per level scene: starts play and the level's one or two dragons when the countdown ends,
// and offers the level's navigation operations to its controls.
#include <cstdint>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Widgets.h"

namespace df {

class ControllerLevel_Script : public Behaviour {
public:
    static inline Ref<ControllerLevel_Script> instance;

    Ref<Text> TxtContador;         // the countdown text
    int32_t numDragonScript = 1;   // dragon slot started first (1..9; others start none)
    int32_t numDragonScript2 = 0;  // dragon slot started second

    void Awake() override;
    void CreateInstance();

    void EventoContagem();
    void Carregamento(const std::string& s);
    void VaiJogoParaLoja();
    void ResetGameEnd();

    DF_FIELDS(TxtContador, numDragonScript, numDragonScript2)
    DF_STATICS(instance)
    DF_OPERATIONS(EventoContagem, Carregamento, VaiJogoParaLoja, ResetGameEnd)
};

}  // namespace df
