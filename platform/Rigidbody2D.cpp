/*
 * Keeps a Box2D body and its object's Transform in step, in both directions. SyncBeforeStep pushes
 * changed fields, moves made by code and gathered force into the body; WriteBackAfterStep copies a
 * dynamic body's new pose out; ShowBetweenSteps puts a blended pose on the transform, which
 * BackToStepPose takes off again. The synced pose is what the transform last reported, the written
 * pose is where the body stood, and comparing against them tells a move by code from a write made
 * here. Transforms use degrees and Box2D radians.
 */
#include "platform/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

namespace df {

DF_COMPONENT(Rigidbody2D);

namespace {

// Multiply degrees by this for radians, divide radians by it for degrees: 90 * kRadians is about
// 1.571.
constexpr float kRadians = std::numbers::pi_v<float> / 180;
constexpr float kSmallestMass = 0.0001f;

// The two enums number their kinds differently (Static is 2 here, b2_staticBody is 0), so a plain
// cast would mix them up.
b2BodyType ToBox2D(BodyType type) {
    switch (type) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    DestroyBody();  // quietly: the object is going, so reports about it would reach no one
}

void Rigidbody2D::Awake() {
    physics_ = &engine().physics();
    const Transform& t = transform();
    syncedPosition_ = t.position().xy();
    syncedRotation_ = t.rotation();
    b2BodyDef def;
    // Dynamic at first whatever the field says: ApplyType below switches it if needed, and returns
    // early if not, which is why ApplyMass is also called on its own.
    def.type = b2_dynamicBody;
    def.position.Set(syncedPosition_.x, syncedPosition_.y);
    def.angle = syncedRotation_ * kRadians;
    def.enabled = false;  // until OnEnable
    // Each value is noted in applied_ as well, so the first sync sees no change.
    def.gravityScale = applied_.gravityScale = gravityScale;
    def.linearDamping = applied_.linearDrag = linearDrag;
    def.angularDamping = applied_.angularDrag = angularDrag;
    def.fixedRotation = applied_.fixedRotation = fixedRotation;
    body_ = physics_->world().CreateBody(&def);
    // All poses start equal, so nothing is written back or blended until the body moves.
    writtenPosition_ = previousPosition_ = syncedPosition_;
    writtenAngle_ = previousAngle_ = def.angle;
    ApplyType();
    ApplyMass();
    if (body_->GetType() == b2_dynamicBody)
        body_->SetLinearVelocity(b2Vec2(pendingVelocity_.x, pendingVelocity_.y));
    physics_->Add(*this);
    physics_->Reattach(gameObject());  // colliders already there join this body
    physics_->DeliverReports();
}

void Rigidbody2D::OnEnable() {
    if (!body_) return;
    body_->SetEnabled(true);
    SyncBeforeStep();  // it may have been moved or changed while inactive
    physics_->DeliverReports();
}

void Rigidbody2D::OnDisable() {
    if (!body_) return;
    body_->SetEnabled(false);
    physics_->DeliverReports();
}

void Rigidbody2D::OnDestroy() {
    if (!physics_) return;
    // DestroyBody clears physics_, which is still needed afterwards.
    Physics* physics = physics_;
    DestroyBody();
    // If only this component goes, the object's colliders must be attached anew without this body.
    if (!gameObject().destroyed()) physics->Reattach(gameObject());
    physics->DeliverReports();
}

void Rigidbody2D::DestroyBody() {
    // A second call does nothing, so the destructor may follow OnDestroy.
    if (!physics_) return;
    physics_->Remove(*this);  // detaches the colliders first
    if (body_) physics_->world().DestroyBody(body_);
    body_ = nullptr;
    physics_ = nullptr;
}

void Rigidbody2D::SetBodyType(BodyType type) {
    bodyType = type;
    // Before Awake only the field changes; Awake applies it.
    if (!body_) return;
    ApplyType();
    physics_->DeliverReports();
}

void Rigidbody2D::SetMass(float kilograms) {
    mass = kilograms;
    ApplyMass();
}

Vec2 Rigidbody2D::position() const {
    if (!body_) return transform().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return pendingVelocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!body_) {
        pendingVelocity_ = v;
        return;
    }
    ApplyType();  // a type written directly decides
    if (body_->GetType() == b2_dynamicBody) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
    physics_->DeliverReports();
}

// Calls add up: (1, 0) and (0, 2) make (1, 2). The sum waits while the body is missing or
// disabled, because SyncBeforeStep returns before clearing it.
void Rigidbody2D::AddForce(Vec2 force) { pendingForce_ = pendingForce_ + force; }

void Rigidbody2D::SyncBeforeStep() {
    if (!body_ || !body_->IsEnabled()) return;
    ApplyType();
    if (gravityScale != applied_.gravityScale) body_->SetGravityScale(applied_.gravityScale = gravityScale);
    if (linearDrag != applied_.linearDrag) body_->SetLinearDamping(applied_.linearDrag = linearDrag);
    if (angularDrag != applied_.angularDrag) body_->SetAngularDamping(applied_.angularDrag = angularDrag);
    if (fixedRotation != applied_.fixedRotation) {
        body_->SetFixedRotation(applied_.fixedRotation = fixedRotation);
        // Box2D recomputes the mass from the fixtures when fixed rotation changes, so the exact
        // mass must be set again.
        ApplyMass();
    }
    if (mass != applied_.mass) ApplyMass();

    const Transform& t = transform();
    Vec2 position = t.position().xy();
    float rotation = t.rotation();
    // WriteTransform updates the synced pose too, so a blended pose still on the transform does
    // not count as a move.
    if (position != syncedPosition_ || rotation != syncedRotation_) MoveBodyTo(position, rotation);

    if (pendingForce_ != Vec2{}) {
        // The flag wakes a sleeping body, which would otherwise ignore the force. For other types
        // the force is dropped, not saved up.
        if (body_->GetType() == b2_dynamicBody) body_->ApplyForceToCenter(b2Vec2(pendingForce_.x, pendingForce_.y), true);
        pendingForce_ = {};
    }
}

void Rigidbody2D::WriteBackAfterStep() {
    if (!body_ || !body_->IsEnabled() || body_->GetType() != b2_dynamicBody) return;
    b2Vec2 p = body_->GetPosition();
    Vec2 position{p.x, p.y};
    float angle = body_->GetAngle();
    if (position == writtenPosition_ && angle == writtenAngle_) return;
    WriteTransform(position, angle / kRadians);
    writtenPosition_ = position;
    writtenAngle_ = angle;
}

void Rigidbody2D::WriteTransform(Vec2 position, float degrees) {
    Transform& t = transform();
    if (position != t.position().xy()) t.SetPosition(Vec3(position, t.position().z));
    if (degrees != t.rotation()) {
        // localRotation is relative to the parent: for 90 degrees under a parent at 30, it becomes
        // 60.
        float parentRotation = t.parent() ? t.parent()->rotation() : 0;
        t.localRotation = degrees - parentRotation;
    }
    // Read back rather than copied from the arguments: rounding may change the last bits, and
    // later checks compare exactly.
    syncedPosition_ = t.position().xy();
    syncedRotation_ = t.rotation();
}

void Rigidbody2D::RememberPoseBeforeStep() {
    if (!body_) return;
    b2Vec2 p = body_->GetPosition();
    previousPosition_ = {p.x, p.y};
    previousAngle_ = body_->GetAngle();
}

// The transform goes back to where the last step left the body, unless code has moved it since
// it was shown between the steps: then the move stands, and the next step takes the body there.
void Rigidbody2D::BackToStepPose() {
    if (!betweenSteps_) return;
    betweenSteps_ = false;
    const Transform& t = transform();
    // The synced pose still equals the shown one here, so the next SyncBeforeStep notices the
    // move.
    if (t.position().xy() != shownPosition_ || t.rotation() != shownRotation_) return;
    WriteTransform(writtenPosition_, writtenAngle_ / kRadians);
}

void Rigidbody2D::ShowBetweenSteps(float alpha) {
    // The last blend comes off first; otherwise the check for moves below would compare against
    // it.
    BackToStepPose();
    if (!body_ || !body_->IsEnabled() || body_->GetType() != b2_dynamicBody) return;
    if (previousPosition_ == writtenPosition_ && previousAngle_ == writtenAngle_) return;
    const Transform& t = transform();
    if (t.position().xy() != syncedPosition_ || t.rotation() != syncedRotation_) return;  // moved by code
    // With x at 2 before the step, 3 after it and alpha 0.25, the object is shown at 2.25.
    Vec2 position = previousPosition_ + (writtenPosition_ - previousPosition_) * alpha;
    float angle = previousAngle_ + (writtenAngle_ - previousAngle_) * alpha;
    WriteTransform(position, angle / kRadians);
    betweenSteps_ = true;
    shownPosition_ = syncedPosition_;
    shownRotation_ = syncedRotation_;
}

// Needs a body; callers check for one or have just made it.
void Rigidbody2D::ApplyType() {
    int value = static_cast<int>(bodyType);
    // Scene data can hold any number. Resetting the field also keeps the message from repeating at
    // each sync.
    if (value < 0 || value > 2) {
        std::fprintf(stderr, "Rigidbody2D on \"%s\": bodyType %d is not 0 (Dynamic), 1 (Kinematic) or 2 (Static); using Dynamic\n",
                     gameObject().name.c_str(), value);
        bodyType = BodyType::Dynamic;
    }
    b2BodyType type = ToBox2D(bodyType);
    if (body_->GetType() == type) return;
    body_->SetType(type);
    // Box2D clears velocities itself only for static bodies; a kinematic one would keep drifting.
    if (type == b2_kinematicBody) {
        body_->SetLinearVelocity(b2Vec2_zero);
        body_->SetAngularVelocity(0);
    }
    ApplyMass();
    // It sits where its transform says from here on.
    const Transform& t = transform();
    MoveBodyTo(t.position().xy(), t.rotation());
}

void Rigidbody2D::ApplyMass() {
    // Written as a negation so that NaN, which fails every comparison, is caught too.
    if (!(mass >= kSmallestMass)) {
        std::fprintf(stderr, "Rigidbody2D on \"%s\": mass must be at least %g, got %g; using %g\n",
                     gameObject().name.c_str(), kSmallestMass, mass, kSmallestMass);
        mass = kSmallestMass;
    }
    applied_.mass = mass;
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Box2D spreads mass by the fixtures' areas; keep that spread (centre, inertia) but scale it
    // to exactly `mass`.
    body_->ResetMassData();
    b2MassData shaped;
    body_->GetMassData(&shaped);
    float centreSq = b2Dot(shaped.center, shaped.center);
    // Box2D gives inertia about the body's origin; the parallel axis theorem takes it to the
    // centre of mass, where it scales with mass.
    float inertiaAboutCentre = shaped.I - shaped.mass * centreSq;
    b2MassData data;
    data.mass = mass;
    data.center = shaped.center;
    // Scaled, then moved back to the origin. For shaped mass 2, centre (1, 0), inertia 3 and mass
    // 4: 3 - 2 * 1 = 1 about the centre, then 1 * (4 / 2) + 4 * 1 = 6. A shaped mass of zero skips
    // the division.
    data.I = (shaped.mass > 0 ? inertiaAboutCentre * (mass / shaped.mass) : 0) + mass * centreSq;
    body_->SetMassData(&data);
}

void Rigidbody2D::MoveBodyTo(Vec2 position, float degrees) {
    body_->SetTransform(b2Vec2(position.x, position.y), degrees * kRadians);
    syncedPosition_ = position;
    syncedRotation_ = degrees;
    // Previous and written become equal, so a jump is not blended across.
    writtenPosition_ = previousPosition_ = position;
    writtenAngle_ = previousAngle_ = body_->GetAngle();
    betweenSteps_ = false;
    // A body asleep on ground that moves away would otherwise stay hanging where it was.
    if (body_->GetType() == b2_staticBody) physics_->WakeBodiesTouching(*body_);
    else body_->SetAwake(true);
}

}  // namespace df
