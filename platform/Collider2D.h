#pragma once
// Colliders: the shape of an object for 2D physics. A collider belongs to the Rigidbody2D on its
// object or its nearest ancestor; without one it is a static shape at its object's transform.
// The object's world scale scales the shape (sizes taken positive); `offset` is in the object's
// own units.
//
// A trigger reports overlaps (OnTriggerEnter2D / OnTriggerExit2D) and pushes nothing. A disabled
// collider touches nothing and is not found by point queries; its contacts end at once. Fields
// written directly (`enabled` by scene data or an animation, sizes by code) take effect at the
// next physics step; SetEnabled at once.
//
// Where two colliders touch, the contact slides with the geometric mean of their `friction`s
// (so a frictionless one makes it glide) and bounces with the larger `bounciness` (0 stops dead,
// 1 gives back all the speed along the contact's normal).
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class b2Body;
class b2Fixture;

namespace df {

class Physics;
class Rigidbody2D;

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset;
    float friction = 0.4f;    // 0 to 1
    float bounciness = 0;     // 0 to 1
    DF_FIELDS(isTrigger, offset, enabled, friction, bounciness)
    void CheckFields(const FieldLimits& limits) const override;

    ~Collider2D() override;

    void SetEnabled(bool on);
    Rigidbody2D* attachedRigidbody() const { return owner_; }  // null: a static shape of its own

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    enum class Shape { Box, Circle };
    explicit Collider2D(Shape shape) : shape_(shape) {}

private:
    friend class Physics;
    friend class Rigidbody2D;

    // What the fixtures were built from, to notice changes.
    struct Build {
        Vec2 origin;        // of the collider's object in the body's frame
        float rotation = 0;  // of the collider's object relative to the body, degrees
        Vec2 scale;
        Vec2 offset;
        Vec2 size;           // a box's size; a circle's radius in x
        bool trigger = false;
        float friction = 0, bounciness = 0;
        bool operator==(const Build&) const = default;
    };

    bool wanted() const { return physics_ && active_ && enabled; }
    bool attached() const { return body_ != nullptr; }
    Rigidbody2D* NearestRigidbody() const;
    bool InSubtree(const GameObject& root) const;
    void Attach();
    void Detach();
    void Reattach();  // to the nearest body, when that changed
    void SyncBeforeStep();
    void SyncPose();  // a collider without a body follows its object's transform
    Build Current(const Rigidbody2D* owner) const;
    bool ShapeChanged(const Build& now) const;
    void Rebuild(const Build& now);

    const Shape shape_;
    Physics* physics_ = nullptr;  // set while registered
    bool active_ = false;         // between OnEnable and OnDisable
    Rigidbody2D* owner_ = nullptr;
    b2Body* body_ = nullptr;       // the owner's body or one of its own
    std::vector<b2Fixture*> fixtures_;
    Build built_;
    Vec2 syncedPosition_;  // of its own body's object
    float syncedRotation_ = 0;
};

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() : Collider2D(Shape::Box) {}
    Vec2 size{1, 1};
    DF_FIELDS_BASE(Collider2D, size)
    void CheckFields(const FieldLimits& limits) const override;
};

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() : Collider2D(Shape::Circle) {}
    float radius = 0.5f;
    DF_FIELDS_BASE(Collider2D, radius)
    void CheckFields(const FieldLimits& limits) const override;
};

}  // namespace df
