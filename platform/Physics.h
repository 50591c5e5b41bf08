#pragma once
// 2D physics on Box2D: one world per scene, bodies, colliders, contact and trigger reports.
#include "platform/Math.h"

namespace df {

class Engine;

class Physics {
public:
    explicit Physics(Engine& engine);
    ~Physics();

    Vec2 gravity() const { return gravity_; }
    void SetGravity(Vec2 g) { gravity_ = g; }

    // One fixed step: sync moved bodies, step the world, write dynamic bodies back, then deliver
    // the contact and trigger reports collected during the step.
    void Step(float dt);
    // Is there a collider at this world point? Triggers and the ignore-ray-queries layer don't count.
    bool OverlapPoint(Vec2 world) const;
    // A new scene starts with a fresh world.
    void Reset();

private:
    Engine& engine_;
    Vec2 gravity_{0, -9.81f};
};

}  // namespace df
