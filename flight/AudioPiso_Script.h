#pragma once
// Makes the floor sound every time a food hits the object that carries it (the floor).
#include "platform/Behaviour.h"

namespace df {

class AudioPiso_Script : public Behaviour {
public:
    void OnCollisionEnter2D(GameObject& other) override;
};

}  // namespace df
