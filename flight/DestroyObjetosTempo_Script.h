#pragma once
// A short-lived object: it removes itself a designer-set time after it appeared.
#include "platform/Behaviour.h"

namespace df {

class DestroyObjetosTempo_Script : public Behaviour {
public:
    float timeDestroy = 3.0f;  // seconds of game time

    void Start() override;

    DF_FIELDS(timeDestroy)
};

}  // namespace df
