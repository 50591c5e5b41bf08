/*
 * Copies a loaded scene once, in the constructor, and then runs apart from the engine: later
 * changes in the scene do not reach the copy. Rigid bodies and enabled colliders on active objects
 * go through BodyOf, which finds or makes the b2Body and records it in owned_; Add then hangs the
 * collider's fixture on that body. Frame steps the finished world and walks the object pointers
 * without following them.
 */
#pragma once
// The floor of a headless frame: a bare Box2D world holding the same bodies as the engine's
// scene (same shapes, types, triggers), stepped on the same fixed-step accumulator, plus an
// empty pass over as many objects as the scene has.
#include <box2d/box2d.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/Rigidbody2D.h"

namespace df::bench {

class BareWorld {
public:
    explicit BareWorld(const Engine& engine) : fixedStep_(engine.fixedDeltaTime) {
        for (const auto& o : engine.objects()) {
            objects_.push_back(o.get());
            if (o->destroyed() || !o->activeInHierarchy()) continue;
            for (const auto& c : o->components()) {
                if (auto* rb = dynamic_cast<const Rigidbody2D*>(c.get())) BodyOf(rb, *o);
                if (auto* collider = dynamic_cast<const Collider2D*>(c.get()); collider && collider->enabled)
                    Add(*collider);
            }
        }
    }

    int bodies() const { return bodies_; }

    void Frame(float dt) {
        accumulator_ += dt;
        // The small margin counts a step that rounding left just short. With a step of 0.02 and
        // frames of 1/60 s, the first frame runs no step and the second runs one, carrying about
        // 0.0133 over.
        while (accumulator_ + 1e-6 >= fixedStep_) {
            accumulator_ -= fixedStep_;
            world_.Step(fixedStep_, 8, 3);
        }
        for (const GameObject* o : objects_) benchmark::DoNotOptimize(o);
    }

private:
    void Add(const Collider2D& collider) {
        const GameObject& o = collider.gameObject();
        const Rigidbody2D* rb = collider.attachedRigidbody();
        b2Body* body = BodyOf(rb, rb ? rb->gameObject() : o);
        Vec3 s = o.transform.lossyScale();
        Vec2 scale{std::abs(s.x), std::abs(s.y)};
        Vec2 offset{collider.offset.x * scale.x, collider.offset.y * scale.y};
        b2FixtureDef fixture;
        fixture.isSensor = collider.isTrigger;
        fixture.density = 1;
        fixture.friction = 0.4f;
        b2PolygonShape polygon;
        b2CircleShape circle;
        if (auto* box = dynamic_cast<const BoxCollider2D*>(&collider)) {
            // SetAsBox takes half sizes: a width of 2 at scale 0.5 gives 0.5. The floor of 0.01
            // keeps a flat box from becoming a degenerate polygon.
            polygon.SetAsBox(std::max(box->size.x * scale.x / 2, 0.01f), std::max(box->size.y * scale.y / 2, 0.01f),
                             b2Vec2(offset.x, offset.y), 0);
            fixture.shape = &polygon;
        } else if (auto* round = dynamic_cast<const CircleCollider2D*>(&collider)) {
            // A Box2D circle cannot be stretched, so the larger of the two scales decides the
            // radius.
            circle.m_radius = std::max(round->radius * std::max(scale.x, scale.y), 0.01f);
            circle.m_p.Set(offset.x, offset.y);
            fixture.shape = &circle;
        } else {
            return;
        }
        // Box2D clones the shape here, so the local polygon and circle may go out of scope.
        body->CreateFixture(&fixture);
    }

    // One body per Rigidbody2D; a collider without one is a static body of its own.
    b2Body* BodyOf(const Rigidbody2D* rb, const GameObject& o) {
        // Entries for colliders without a Rigidbody2D have a null owner; testing rb keeps them
        // from all sharing one body.
        for (auto& [owner, body] : owned_)
            if (rb && owner == rb) return body;
        b2BodyDef def;
        def.type = !rb ? b2_staticBody
                 : rb->bodyType == BodyType::Dynamic ? b2_dynamicBody
                 : rb->bodyType == BodyType::Kinematic ? b2_kinematicBody : b2_staticBody;
        Vec3 p = o.transform.position();
        def.position.Set(p.x, p.y);
        def.angle = o.transform.rotation() * std::numbers::pi_v<float> / 180;
        b2Body* body = world_.CreateBody(&def);
        ++bodies_;
        owned_.emplace_back(rb, body);
        return body;
    }

    std::vector<std::pair<const Rigidbody2D*, b2Body*>> owned_;
    b2World world_{b2Vec2(0, -9.81f)};
    std::vector<const GameObject*> objects_;
    float fixedStep_;
    double accumulator_ = 0;
    int bodies_ = 0;
};

}  // namespace df::bench
