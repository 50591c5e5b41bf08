#pragma once
// The tutorial hint of a level: a hand and a trail of dots that stay through the challenge panel
// and the countdown, and go for good at the first touch once play has begun.
#include "platform/Behaviour.h"

namespace df {

class ControllerTutorial_Script : public Behaviour {
public:
    Ref<GameObject> maoTutorial;
    Ref<GameObject> bolinhasTutorial;
    bool desligaTutorial = false;  // the hint has been removed

    void Start() override;
    void Update() override;

    DF_FIELDS(maoTutorial, bolinhasTutorial, desligaTutorial)
};

}  // namespace df
