#pragma once
// The level's camera follows the food in play sideways, never past its two bound objects.
#include "platform/Behaviour.h"

namespace df {

class CameraSegue_Script : public Behaviour {
public:
    Ref<GameObject> objE;  // left bound: the camera's x never goes below this object's x
    Ref<GameObject> objD;  // right bound: the camera's x never goes above this object's x
    Ref<GameObject> bola;  // the food being followed

    void Update() override;

    DF_FIELDS(objE, objD, bola)
};

}  // namespace df
