/*
 * Keeps a Box2D fixture in step with a collider's fields and its place in the object tree.
 * Attaching picks the body, either that of the nearest rigidbody upwards or a static one made for
 * this collider, and builds the fixture on it. Before a physics step the present inputs are
 * gathered into a Build and compared with the one last used, so a fixture is rebuilt only when
 * something differs. Enabling, disabling and destroying change the Box2D side first and deliver
 * the contact reports last, when the collider's own state is settled.
 */
#include "platform/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Engine.h"
#include "platform/FieldLimits.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Rigidbody2D.h"

namespace df {

DF_COMPONENT(BoxCollider2D);
DF_COMPONENT(CircleCollider2D);

namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180;
// A smaller box would make Box2D's mass computation fail.
constexpr float kMinEdge = b2_linearSlop;

// A box's size or a circle's radius as data writes them. The shape would take a negative one as
// positive and a zero one as a sliver without mass: neither is what the data meant.
constexpr float kMinShapeSize = 0.01f;
constexpr float kMaxShapeSize = 1000;

// Turns anticlockwise for positive degrees: (1, 0) by 90 gives about (0, 1). Zero returns the
// vector untouched, free of rounding.
Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * kRadians, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Collider2D::~Collider2D() {
    // Quietly: the object is going, so reports about it would reach no one.
    if (!physics_) return;
    // Must come before physics_ is cleared, because a static body is destroyed through the physics
    // world.
    Detach();
    physics_->Remove(*this);
    physics_ = nullptr;
}

void Collider2D::OnEnable() {
    if (!physics_) {
        physics_ = &engine().physics();
        physics_->Add(*this);
    }
    // Set even when the `enabled` field is off, so that a later SetEnabled(true) finds the object
    // active and can attach.
    active_ = true;
    if (wanted() && !attached()) Attach();
    physics_->DeliverReports();
}

void Collider2D::OnDisable() {
    active_ = false;
    if (!physics_) return;
    Detach();
    physics_->DeliverReports();
}

void Collider2D::OnDestroy() {
    active_ = false;
    if (!physics_) return;
    // Kept in a local because the member is cleared before the reports go out; during delivery
    // wanted() is then false and nothing can attach this collider again.
    Physics* physics = physics_;
    Detach();
    physics->Remove(*this);
    physics_ = nullptr;
    physics->DeliverReports();
}

void Collider2D::SetEnabled(bool on) {
    enabled = on;
    if (!physics_) return;
    // On an inactive object wanted() stays false, so only the field changes and OnEnable attaches
    // later.
    if (wanted() && !attached()) Attach();
    else if (!wanted() && attached()) Detach();
    physics_->DeliverReports();
}

Rigidbody2D* Collider2D::NearestRigidbody() const {
    // Starts at the collider's own object. A rigidbody that has no Box2D body yet is passed over
    // and the search goes on upwards.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* body = o->GetComponent<Rigidbody2D>(); body && body->body_) return body;
    return nullptr;
}

void Collider2D::Attach() {
    owner_ = NearestRigidbody();
    if (owner_) {
        body_ = owner_->body_;
    } else {
        const Transform& t = transform();
        syncedPosition_ = t.position().xy();
        syncedRotation_ = t.rotation();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(syncedPosition_.x, syncedPosition_.y);
        def.angle = syncedRotation_ * kRadians;
        body_ = physics_->world().CreateBody(&def);
    }
    Rebuild(Current(owner_));
    body_->SetAwake(true);
    // Box2D does not simulate sleeping bodies, so one at rest here would not react to the new
    // shape until something woke it.
    physics_->WakeBodiesTouching(*body_);
}

void Collider2D::Detach() {
    if (!body_) return;
    // Box2D ends the fixtures' contacts here; the reports wait until it returns.
    for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
    fixtures_.clear();
    // A rigidbody's body outlives this collider and has its mass worked out again without the
    // shape; a static body was made for this collider alone and goes with it.
    if (owner_) owner_->ApplyMass();
    else physics_->world().DestroyBody(body_);
    body_ = nullptr;
    owner_ = nullptr;
}

void Collider2D::Reattach() {
    Rigidbody2D* nearest = NearestRigidbody();
    if (attached() && nearest == owner_) return;
    Detach();
    if (wanted() && !gameObject().destroyed()) Attach();
}

void Collider2D::SyncBeforeStep() {
    if (wanted() != attached()) {
        if (attached()) Detach();
        else Attach();
        // Attach has just built the fixture from the current values, so there is nothing left to
        // compare.
        return;
    }
    if (!attached()) return;
    if (!owner_) {
        SyncPose();
    } else if (!InSubtree(owner_->gameObject())) {
        Reattach();  // its object moved out from under the body
        return;
    }
    Build now = Current(owner_);
    if (ShapeChanged(now)) Rebuild(now);
}

void Collider2D::SyncPose() {
    if (!attached() || owner_) return;
    const Transform& t = transform();
    Vec2 position = t.position().xy();
    float rotation = t.rotation();
    if (position == syncedPosition_ && rotation == syncedRotation_) return;
    body_->SetTransform(b2Vec2(position.x, position.y), rotation * kRadians);
    syncedPosition_ = position;
    syncedRotation_ = rotation;
    physics_->WakeBodiesTouching(*body_);
}

bool Collider2D::InSubtree(const GameObject& root) const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (o == &root) return true;
    return false;
}

Collider2D::Build Collider2D::Current(const Rigidbody2D* owner) const {
    Build b;
    // Placement relative to the body's object, from the local values along the way, so that it
    // stays exactly the same while only the body moves.
    const GameObject* top = owner ? &owner->gameObject() : &gameObject();
    for (const GameObject* o = &gameObject(); o != top; o = o->parent()) b.rotation += o->transform.localRotation;
    float rotation = b.rotation;
    for (const GameObject* o = &gameObject(); o != top; o = o->parent()) {
        // The first loop summed the rotations up to the body; taking each object's own off leaves
        // its parent's, which is the frame its localPosition is given in. With 30 degrees on the
        // collider's object and 60 on its parent below the body, the sum is 90: the first position
        // turns by 60, the next by 0. Without an owner neither loop runs, and origin and rotation
        // stay zero.
        rotation -= o->transform.localRotation;
        Vec3 s = o->parent()->transform.lossyScale();
        Vec3 p = o->transform.localPosition;
        b.origin = b.origin + Rotate({p.x * s.x, p.y * s.y}, rotation);
    }
    Vec3 scale = transform().lossyScale();
    b.scale = {std::abs(scale.x), std::abs(scale.y)};
    b.offset = offset;
    b.trigger = isTrigger;
    b.friction = friction;
    b.bounciness = bounciness;
    switch (shape_) {
        case Shape::Box: b.size = static_cast<const BoxCollider2D*>(this)->size; break;
        case Shape::Circle: b.size = {static_cast<const CircleCollider2D*>(this)->radius, 0}; break;
    }
    return b;
}

void Collider2D::CheckFields(const FieldLimits& limits) const {
    limits.Within("friction", friction, 0, 1);
    limits.Within("bounciness", bounciness, 0, 1);
}

void BoxCollider2D::CheckFields(const FieldLimits& limits) const {
    Collider2D::CheckFields(limits);
    limits.Within("size", size, kMinShapeSize, kMaxShapeSize);
}

void CircleCollider2D::CheckFields(const FieldLimits& limits) const {
    Collider2D::CheckFields(limits);
    limits.Within("radius", radius, kMinShapeSize, kMaxShapeSize);
}

bool Collider2D::ShapeChanged(const Build& now) const { return !(now == built_); }

void Collider2D::Rebuild(const Build& now) {
    // The shape in the body's frame.
    b2PolygonShape box;
    b2CircleShape round;
    const b2Shape* shape = &box;
    // The offset is scaled before it is turned: offset (1, 0) with scale (2, 1) and rotation 90
    // becomes (2, 0), then about (0, 2) from the origin.
    Vec2 centre = now.origin + Rotate({now.offset.x * now.scale.x, now.offset.y * now.scale.y}, now.rotation);
    switch (shape_) {
        case Shape::Box: {
            float hx = std::max(std::abs(now.size.x) * now.scale.x / 2, kMinEdge);
            float hy = std::max(std::abs(now.size.y) * now.scale.y / 2, kMinEdge);
            box.SetAsBox(hx, hy, b2Vec2(centre.x, centre.y), now.rotation * kRadians);
            break;
        }
        case Shape::Circle: {
            round.m_p.Set(centre.x, centre.y);
            // A circle stays round under uneven scale by taking the larger axis: radius 0.5 with
            // scale (1, 3) gives 1.5.
            round.m_radius = std::abs(now.size.x) * std::max(now.scale.x, now.scale.y);
            shape = &round;
            break;
        }
    }

    // Compares with the old built_, which is therefore replaced only at the end. The first build
    // and a change of trigger take the other path and make a new fixture.
    bool inPlace = fixtures_.size() == 1 && now.trigger == built_.trigger;
    if (inPlace) {
        // Same fixture, new geometry: its contacts go on (no spurious exit and enter).
        if (shape_ == Shape::Circle) *static_cast<b2CircleShape*>(fixtures_[0]->GetShape()) = round;
        else *static_cast<b2PolygonShape*>(fixtures_[0]->GetShape()) = box;
        fixtures_[0]->SetFriction(now.friction);
        fixtures_[0]->SetRestitution(now.bounciness);
        body_->SetTransform(body_->GetPosition(), body_->GetAngle());  // refreshes the bounding boxes
    } else {
        for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
        fixtures_.clear();
        b2FixtureDef def;
        def.shape = shape;
        def.density = 1;  // spreads the body's mass; Rigidbody2D scales it to its `mass`
        def.friction = now.friction;
        def.restitution = now.bounciness;
        def.isSensor = now.trigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        // CreateFixture copies the shape, so the local box or circle may go out of scope
        // afterwards.
        fixtures_.push_back(body_->CreateFixture(&def));
    }
    built_ = now;
    if (owner_) owner_->ApplyMass();
}

}  // namespace df
