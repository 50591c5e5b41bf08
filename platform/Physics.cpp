/*
 * Runs the Box2D world and passes its contact events on to game objects in two phases. While Box2D
 * is stepping or removing fixtures, the listener in World just queues reports; DeliverReports
 * later drains that queue and calls the component handlers, when bodies may be changed again.
 * Bodies and colliders are held as plain pointers, so each must be taken off with Remove before it
 * dies. Queued reports hold handles instead, because a handler may remove an object that a later
 * report names.
 */
#include "platform/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Rigidbody2D.h"

namespace df {

namespace {

enum class ReportKind { CollisionEnter, TriggerEnter, TriggerExit };

struct Report {
    ReportKind kind;
    Ref<GameObject> a, b;
};

// The user data must be zero or the address of a Collider2D, since the cast checks nothing;
// callers here test for null.
Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Walks up the parent chain starting at `object` itself, so the root counts as part of its own
// subtree.
bool InSubtree(const GameObject& object, const GameObject& root) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// Every component of `receiver` hears the report, while the receiver is live and active.
void Send(ReportKind kind, const Ref<GameObject>& receiverRef, const Ref<GameObject>& otherRef) {
    for (size_t i = 0;; ++i) {
        // Both handles are looked up again on every turn, as the handler just called may have
        // removed or deactivated either object, or changed the component list.
        GameObject* receiver = receiverRef.get();
        GameObject* other = otherRef.get();
        if (!receiver || !other || receiver->destroyed() || !receiver->activeInHierarchy()) return;
        if (i >= receiver->components().size()) return;
        Component& c = *receiver->components()[i];
        switch (kind) {
            case ReportKind::CollisionEnter: c.OnCollisionEnter2D(*other); break;
            case ReportKind::TriggerEnter: c.OnTriggerEnter2D(*other); break;
            case ReportKind::TriggerExit: c.OnTriggerExit2D(*other); break;
        }
    }
}

}  // namespace

struct Physics::World : b2ContactListener {
    b2World world{b2Vec2(kDefaultGravity.x, kDefaultGravity.y)};
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<Report> reports;
    // True while DeliverReports runs its loop, which makes a nested call return at once.
    bool delivering = false;

    World() {
        world.SetContactListener(this);
        reports.reserve(64);
    }

    // Box2D calls these inside the step and inside fixture and body removal: collect only.
    void BeginContact(b2Contact* contact) override { Collect(contact, true); }
    void EndContact(b2Contact* contact) override { Collect(contact, false); }

    void Collect(b2Contact* contact, bool begin) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        bool trigger = fa->IsSensor() || fb->IsSensor();
        if (!begin && !trigger) return;  // solid contacts report only their start
        Collider2D* ca = ColliderOf(fa);
        Collider2D* cb = ColliderOf(fb);
        if (!ca || !cb) return;
        ReportKind kind = !trigger ? ReportKind::CollisionEnter
                                   : begin ? ReportKind::TriggerEnter : ReportKind::TriggerExit;
        reports.push_back({kind, ca->gameObject().Handle(), cb->gameObject().Handle()});
    }
};

Physics::Physics(Engine&) : world_(std::make_unique<World>()) {}

Physics::~Physics() {
    // Components that outlive the world must not reach into it.
    for (Rigidbody2D* body : world_->bodies) {
        body->body_ = nullptr;
        body->physics_ = nullptr;
    }
    for (Collider2D* collider : world_->colliders) {
        collider->body_ = nullptr;
        collider->owner_ = nullptr;
        collider->fixtures_.clear();
        collider->physics_ = nullptr;
    }
}

b2World& Physics::world() { return world_->world; }

Vec2 Physics::gravity() const {
    b2Vec2 g = world_->world.GetGravity();
    return {g.x, g.y};
}

void Physics::SetGravity(Vec2 g) {
    world_->world.SetGravity(b2Vec2(g.x, g.y));
    // Box2D leaves sleeping bodies out of the simulation, so a body at rest would ignore the new
    // gravity until something else woke it.
    for (b2Body* b = world_->world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

void Physics::Reset() {
    SetGravity(kDefaultGravity);
    world_->reports.clear();
}

void Physics::Step(float dt) {
    // A zero or negative step does nothing at all: no sync, and queued reports stay queued.
    if (dt <= 0) return;
    World& w = *world_;
    // The lists are walked by index, which stays valid if a call makes one grow. Syncing comes
    // before the pose is remembered, so that pose is the one the step starts from.
    for (size_t i = 0; i < w.bodies.size(); ++i) w.bodies[i]->SyncBeforeStep();
    for (size_t i = 0; i < w.colliders.size(); ++i) w.colliders[i]->SyncBeforeStep();
    for (size_t i = 0; i < w.bodies.size(); ++i) w.bodies[i]->RememberPoseBeforeStep();
    // 8 velocity and 3 position iterations. Box2D locks the world during this call, so bodies and
    // fixtures can't be created or destroyed until it returns.
    w.world.Step(dt, 8, 3);
    for (size_t i = 0; i < w.bodies.size(); ++i) w.bodies[i]->WriteBackAfterStep();
    // Comes last, so handlers see transforms that are already written back.
    DeliverReports();
}

void Physics::BackToStepPoses() {
    for (Rigidbody2D* body : world_->bodies) body->BackToStepPose();
}

void Physics::ShowBetweenSteps(float alpha) {
    for (Rigidbody2D* body : world_->bodies) body->ShowBetweenSteps(alpha);
}

void Physics::DeliverReports() {
    World& w = *world_;
    if (w.delivering) return;  // the delivery under way reaches the new reports too
    w.delivering = true;
    // Clears the queue and the flag on every way out, so an exception from a handler can't leave
    // delivery blocked.
    struct Done {
        World& w;
        ~Done() {
            w.reports.clear();
            w.delivering = false;
        }
    } done{w};
    // Handlers may add reports (and a scene load may clear them): index, and copy each one.
    for (size_t i = 0; i < w.reports.size(); ++i) {
        Report r = w.reports[i];
        Send(r.kind, r.a, r.b);
        Send(r.kind, r.b, r.a);
    }
}

// A query over a tiny box finds candidate fixtures by their bounds, then TestPoint decides on the
// exact shape.
bool Physics::OverlapPoint(Vec2 world) {
    struct Query : b2QueryCallback {
        b2Vec2 point;
        bool found = false;
        bool ReportFixture(b2Fixture* fixture) override {
            const Collider2D* c = ColliderOf(fixture);
            // Returning true asks Box2D for the next fixture; false ends the query.
            if (!c || fixture->IsSensor() || c->isTrigger || !c->enabled) return true;
            if (!fixture->GetBody()->IsEnabled() || c->gameObject().layer == kIgnoreRaycastLayer) return true;
            found = fixture->TestPoint(point);
            return !found;
        }
    } query;
    query.point = b2Vec2(world.x, world.y);
    // Colliders without a body may have moved with their parent since the last step (the areas
    // riding with the camera, which jumps to a new food): the query sees where they are now.
    for (Collider2D* c : world_->colliders) c->SyncPose();
    constexpr float kHalf = 1e-4f;
    // For the point (2, 3) the box runs from (1.9999, 2.9999) to (2.0001, 3.0001).
    b2AABB box;
    box.lowerBound = b2Vec2(world.x - kHalf, world.y - kHalf);
    box.upperBound = b2Vec2(world.x + kHalf, world.y + kHalf);
    world_->world.QueryAABB(&query, box);
    return query.found;
}

void Physics::Add(Rigidbody2D& body) { world_->bodies.push_back(&body); }

void Physics::Remove(Rigidbody2D& body) {
    // Detach must leave the collider list itself unchanged, as this loop is iterating over it.
    for (Collider2D* c : world_->colliders)
        if (c->owner_ == &body) c->Detach();
    std::erase(world_->bodies, &body);
}

void Physics::Add(Collider2D& collider) { world_->colliders.push_back(&collider); }

void Physics::Remove(Collider2D& collider) { std::erase(world_->colliders, &collider); }

void Physics::Reattach(const GameObject& root) {
    for (size_t i = 0; i < world_->colliders.size(); ++i) {
        Collider2D* c = world_->colliders[i];
        if (InSubtree(c->gameObject(), root)) c->Reattach();
    }
}

// Queries one box around the whole body. Shapes spanning x 0 to 1 and 3 to 4 give a box from 0 to
// 4, so a body in the gap can wake too, though it touches nothing.
void Physics::WakeBodiesTouching(b2Body& body) {
    b2AABB box;
    bool any = false;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        b2AABB shapeBox;
        f->GetShape()->ComputeAABB(&shapeBox, body.GetTransform(), 0);
        if (any) box.Combine(shapeBox);
        else box = shapeBox;
        any = true;
    }
    // Without fixtures `box` was never filled in, so there is nothing to query.
    if (!any) return;
    struct Waker : b2QueryCallback {
        b2Body* self = nullptr;
        bool ReportFixture(b2Fixture* fixture) override {
            b2Body* b = fixture->GetBody();
            if (b != self && b->GetType() != b2_staticBody) b->SetAwake(true);
            return true;
        }
    } waker;
    waker.self = &body;
    world_->world.QueryAABB(&waker, box);
}

}  // namespace df
