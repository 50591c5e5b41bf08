#pragma once
// Makes the bump sound when a food hits the object that carries it (an obstacle of the level).
#include "platform/Behaviour.h"

namespace df {

class AudioGo_Script : public Behaviour {
public:
    void OnCollisionEnter2D(GameObject& other) override;
};

}  // namespace df
