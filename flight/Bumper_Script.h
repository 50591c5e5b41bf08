#pragma once
// A bouncy wall: its collider gives a food all its speed back and no friction (scene data sets
// that on the collider), so the food flies on from it; here it twangs and its picture squashes.
// A food that keeps bouncing (dropped dead still onto a bumper's top, it would for ever) is spent
// at its kMaxBounces-th bounce, as on the floor.
#include <cstdint>

#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/Pulse.h"

namespace df {

class Bumper_Script : public Behaviour {
public:
    static constexpr int kMaxBounces = 8;
    AudioClip somBate;        // the bounce
    Ref<Pulse> mola;          // the picture's squash: on a child, so the collider keeps its size
    static inline Ref<GameObject> ultimaFood;  // the food that bounced last
    static inline int32_t pulos = 0;           // ... and how often, off any bumper

    void OnCollisionEnter2D(GameObject& other) override;

    DF_FIELDS(somBate, mola)
    DF_STATICS(ultimaFood, pulos)
};

}  // namespace df
