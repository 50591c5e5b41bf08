#pragma once
// A block that slides to and fro between two points at a steady speed, on a kinematic body. It
// moves at the physics step, counted from its first one, so a seed plays the same slide every
// time and a throw can be timed through the gap it leaves; between the steps it is drawn where
// the food is drawn, so the two meet on the screen where they meet in the physics.
#include <cstdint>

#include "platform/Behaviour.h"

namespace df {

class Mover_Script : public Behaviour {
public:
    Vec2 pointA, pointB;   // the ends of its way; it sets off from pointA
    float speed = 1;       // scene units per second
    int32_t steps = 0;     // physics steps since it set off

    void FixedUpdate() override;
    void Update() override;

    // Where it is `seconds` after setting off.
    Vec2 At(double seconds) const;

    DF_FIELDS(pointA, pointB, speed, steps)
};

}  // namespace df
