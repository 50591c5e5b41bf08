#pragma once
// The "+3" / "+5" points popup of a catch: rises along its own up direction at a speed of its
// own, drawn once per popup, until its animation removes it.
#include "platform/Behaviour.h"

namespace df {

class MovePontos_Script : public Behaviour {
public:
    float vel = 2;  // rising speed, scene units per second; drawn from 2..5 before the first frame

    void Start() override;
    void Update() override;

    void DestroyPontosAnim();

    DF_FIELDS(vel)
    DF_OPERATIONS(DestroyPontosAnim)
};

}  // namespace df
