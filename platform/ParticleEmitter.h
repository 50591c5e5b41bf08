#pragma once
// Lets a burst of particles go from its object (platform/Particles.h): on its first frame when
// `emitOnStart`, else whenever Emit is called (from a click or an animation event). A screen
// burst from an object in the world starts where the main camera shows it. With `targetTag`
// the particles fly to the canvas object of that tag, and its Pulse pops as they land. With
// `every` above 0 it lets the burst go again each `every` seconds of game time, for weather
// that never stops (a wind's streaks).
#include <string>

#include "platform/Behaviour.h"
#include "platform/Particles.h"

namespace df {

class ParticleEmitter final : public Behaviour {
public:
    ParticleBurst burst;
    bool emitOnStart = true;
    std::string targetTag;
    float every = 0;  // seconds between bursts after the first; 0: no more

    void Start() override;
    void Update() override;
    void CheckFields(const FieldLimits& limits) const override;

    void Emit();

    DF_FIELDS(burst, emitOnStart, targetTag, every)
    DF_OPERATIONS(Emit)

private:
    Ref<GameObject> target_;
    float landsIn_ = -1;  // seconds until the flight lands; negative: none under way
    float nextIn_ = 0;    // seconds until the next repeated burst
};

}  // namespace df
