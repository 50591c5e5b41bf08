#pragma once
// The end-of-level screen's celebration: from its first frame on, one effect every 0.9 s at a
// random point of the rectangle that four markers bound.
#include "platform/Behaviour.h"

namespace df {

class TelaEndController_Script : public Behaviour {
public:
    static constexpr float kInterval = 0.9f;

    Template effectPrefab;
    Ref<GameObject> posDireita;   // its x is the right bound
    Ref<GameObject> posEsquerda;  // its x is the left bound
    Ref<GameObject> posCima;      // its y is the top bound
    Ref<GameObject> posBaixo;     // its y is the bottom bound

    void Start() override;

    void NascEffects();
    Routine CreateEffects();

    DF_FIELDS(effectPrefab, posDireita, posEsquerda, posCima, posBaixo)
};

}  // namespace df
