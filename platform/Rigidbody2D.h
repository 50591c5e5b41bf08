#pragma once
// A 2D physics body: moves its object under gravity, forces and contacts (dynamic), follows the
// object's transform (kinematic), or stays where the transform puts it (static). The colliders on
// its object and on descendants without a nearer body make up its shape; its mass is `mass`
// whatever their size.
//
// Fields written directly (by scene data or code) take effect at the next physics step; the
// setters take effect at once.
//
// A dynamic body's transform holds its stepped pose during the fixed steps (FixedUpdate and the
// contact reports see where physics put it); between the steps, for Update, drawing and the dump,
// it shows the body between its last two steps, so motion is smooth whatever the frame rate.
// Moving the transform by code in either moment moves the body (at the next step).
#include "platform/Component.h"
#include "platform/Math.h"

class b2Body;

namespace df {

class Physics;
class Collider2D;

// In scene data: 0 Dynamic, 1 Kinematic, 2 Static.
enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
public:
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool fixedRotation = false;
    DF_FIELDS(bodyType, mass, gravityScale, linearDrag, angularDrag, fixedRotation)

    ~Rigidbody2D() override;

    // A kinematic or static body has no velocity and ignores gravity and contacts; switching to
    // one stops the body.
    void SetBodyType(BodyType type);
    void SetMass(float kilograms);

    // Where the last physics step left the body (its transform may show it between steps).
    Vec2 position() const;
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);  // ignored by kinematic and static bodies
    // A continuous force during the next physics step only: that step changes the velocity by
    // force × step ÷ mass (besides gravity).
    void AddForce(Vec2 force);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics;
    friend class Collider2D;

    // The values last given to the body, to notice fields written directly.
    struct Applied {
        float mass = 1, gravityScale = 1, linearDrag = 0, angularDrag = 0.05f;
        bool fixedRotation = false;
    };

    void DestroyBody();
    void SyncBeforeStep();
    void WriteBackAfterStep();
    void ApplyType();
    void ApplyMass();  // after every change of the body's fixtures or type
    void MoveBodyTo(Vec2 position, float degrees);
    void RememberPoseBeforeStep();
    void BackToStepPose();
    void ShowBetweenSteps(float alpha);  // 0: the pose before the last step, 1: after it
    void WriteTransform(Vec2 position, float degrees);

    Physics* physics_ = nullptr;
    b2Body* body_ = nullptr;
    Applied applied_;
    Vec2 pendingForce_;
    Vec2 pendingVelocity_;  // set before the body exists
    // The transform as of the last sync or write-back: a difference means code moved the object.
    Vec2 syncedPosition_;
    float syncedRotation_ = 0;
    // The body's pose as last written back, so a resting body costs no transform writes.
    Vec2 writtenPosition_;
    float writtenAngle_ = 0;
    // The pose before the last step (radians), and the pose shown between the steps, if any.
    Vec2 previousPosition_;
    float previousAngle_ = 0;
    bool betweenSteps_ = false;
    Vec2 shownPosition_;
    float shownRotation_ = 0;
};

}  // namespace df
