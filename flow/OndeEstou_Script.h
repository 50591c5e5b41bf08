#pragma once
// Always knows the build index of the running scene, and makes sure the interface binder and the
// level controller exist from the first shop or level visit on.
#include "platform/Behaviour.h"

namespace df {

class OndeEstou_Script : public Behaviour {
public:
    static inline Ref<OndeEstou_Script> instance;

    int fase = -1;           // build index of the active scene: 0..2 menus, 3.. levels
    Template UiManagerGO;    // the interface binder's template
    Template GameManagerGO;  // the level controller's template

    void Awake() override;
    void VerificaFase(Scene cena, LoadSceneMode modo);

    DF_FIELDS(fase, UiManagerGO, GameManagerGO)
    DF_STATICS(instance)
};

}  // namespace df
