#pragma once
// 2D physics on Box2D: one world for the whole run holding the bodies (Rigidbody2D) and colliders
// (Collider2D) of live objects; contact and trigger reports; a point query.
//
// Reports reach every component of both objects involved, each told the other object:
//   OnCollisionEnter2D  two solid colliders began to touch
//   OnTriggerEnter2D    a collider began to overlap a trigger (either side may be the trigger)
//   OnTriggerExit2D     the overlap ended, also because one side's collider was disabled or its
//                       object deactivated or removed (then only the other object hears it)
// Reports found by a step are delivered after it; those caused by a switch (disabling a collider,
// deactivating or removing an object, changing a body's type) at once after the switch. Handlers
// may create, remove and switch bodies and colliders freely.
#include <memory>

#include "platform/Math.h"

class b2World;
class b2Body;

namespace df {

class Engine;
class GameObject;
class Rigidbody2D;
class Collider2D;

class Physics {
public:
    static constexpr Vec2 kDefaultGravity{0, -9.81f};

    explicit Physics(Engine& engine);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    Vec2 gravity() const;
    void SetGravity(Vec2 g);

    // One fixed step: bring bodies to their objects' transforms (kinematic and static ones, and any
    // moved by code) and fields changed since the last step, step the world, write the dynamic
    // bodies back to their transforms, then deliver the reports collected.
    void Step(float dt);
    // Before the fixed steps of a frame: dynamic bodies' transforms back to their stepped poses.
    void BackToStepPoses();
    // After them: each moving dynamic body's transform at `alpha` (0 to 1) of the way from its
    // pose before the last step to its pose after it.
    void ShowBetweenSteps(float alpha);
    // Is an enabled solid collider at this world point? Triggers and objects on
    // kIgnoreRaycastLayer don't count. Bodies are where the last step left them; colliders
    // without a body are where their objects are now.
    bool OverlapPoint(Vec2 world);
    // A scene load, after the old scene's objects are gone: default gravity, no pending reports.
    // Bodies of objects kept across loads go on as they were.
    void Reset();

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    struct World;

    b2World& world();
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    // Colliders in `root`'s subtree move to their nearest body (one appeared or went).
    void Reattach(const GameObject& root);
    // Sleeping bodies near a body that was moved or got a new shape wake and notice it.
    void WakeBodiesTouching(b2Body& body);
    void DeliverReports();

    std::unique_ptr<World> world_;
};

}  // namespace df
