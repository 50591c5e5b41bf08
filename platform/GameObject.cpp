#include "platform/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Engine.h"
#include "platform/Registry.h"

namespace df {

Transform* Transform::parent() const {
    return object_->parent() ? &object_->parent()->transform : nullptr;
}

namespace {
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * std::numbers::pi_v<float> / 180, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

using Pose = Transform::Pose;

// The world pose is worked out from the root down in one walk: the same arithmetic, in the same
// order, as asking each parent in turn.
Pose Child(const Pose& parent, const Transform& child) {
    Vec3 s = parent.scale;
    Vec3 scaled{child.localPosition.x * s.x, child.localPosition.y * s.y, child.localPosition.z * s.z};
    // Under a mirrored parent (one axis scaled negative) a turn goes the other way round.
    float turn = (s.x < 0) != (s.y < 0) ? -child.localRotation : child.localRotation;
    return {parent.position + Rotate(scaled, parent.rotation),
            {s.x * child.localScale.x, s.y * child.localScale.y, s.z * child.localScale.z},
            parent.rotation + turn};
}

Pose WorldPose(const Transform& t) {
    constexpr int kDepth = 32;
    const Transform* chain[kDepth];
    int n = 0;
    const Transform* top = &t;
    for (; top->parent() && n < kDepth; top = top->parent()) chain[n++] = top;
    // Deeper than the chain holds: the rest of the way up by recursion.
    Pose pose = top->parent() ? Child(WorldPose(*top->parent()), *top)
                              : Pose{top->localPosition, top->localScale, top->localRotation};
    while (n > 0) pose = Child(pose, *chain[--n]);
    return pose;
}
}  // namespace

Transform::Pose Transform::world() const { return WorldPose(*this); }

// The same walk from the root down as WorldPose, each step kept for the next caller.
Transform::Pose Transform::world(uint64_t stamp) const {
    if (poseStamp_ != stamp) {
        const Transform* up = parent();
        pose_ = up ? Child(up->world(stamp), *this) : Pose{localPosition, localScale, localRotation};
        poseStamp_ = stamp;
    }
    return pose_;
}

uint64_t Transform::NewPoseStamp() {
    static uint64_t last = 0;
    return ++last;
}


Vec3 Transform::TransformPoint(Vec3 local) const {
    Pose p = WorldPose(*this);
    Vec3 scaled{local.x * p.scale.x, local.y * p.scale.y, local.z * p.scale.z};
    return p.position + Rotate(scaled, p.rotation);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Pose p = WorldPose(*this);
    Vec3 s = p.scale;
    Vec3 d = Rotate(world - p.position, -p.rotation);
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

Vec3 Transform::position() const {
    if (!parent()) return localPosition;
    return WorldPose(*this).position;
}

void Transform::SetPosition(Vec3 world) {
    if (auto* p = parent()) localPosition = p->InverseTransformPoint(world);
    else localPosition = world;
}

Vec3 Transform::lossyScale() const {
    if (!parent()) return localScale;
    return WorldPose(*this).scale;
}

float Transform::rotation() const {
    if (!parent()) return localRotation;
    return WorldPose(*this).rotation;
}

GameObject::GameObject(Engine& engine, std::string name_) : name(std::move(name_)), engine_(&engine) {
    transform.object_ = this;
}

GameObject::~GameObject() = default;

namespace {
// Goes up whenever an object's active flag or parent changes: every remembered
// activeInHierarchy is then out of date. The frame loop asks it very often, changes are rare.
uint64_t hierarchyEpoch = 1;
}  // namespace

bool GameObject::activeInHierarchy() const {
    if (activeEpoch_ == hierarchyEpoch) return activeInHierarchy_;
    bool active = true;
    for (const GameObject* o = this; o && active; o = o->parent_) active = o->active_;
    activeEpoch_ = hierarchyEpoch;
    activeInHierarchy_ = active;
    return active;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    bool wasActive = activeInHierarchy();
    active_ = active;
    ++hierarchyEpoch;
    if (alive_ && !destroyed_ && wasActive != activeInHierarchy()) engine_->ActiveChanged(*this, active);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (auto* c : children_)
        if (c->name == childName && !c->destroyed_) return c;
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent) {
    if (parent_ == newParent) return;
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    ++hierarchyEpoch;
    if (parent_) parent_->children_.push_back(this);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
    Component& c = *component;
    c.object_ = this;
    c.type_ = &type;
    components_.push_back(std::move(component));
    if (alive_) engine_->ComponentAdded(*this, c);
    return c;
}

bool GameObject::keptAcrossLoads() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->keep_) return true;
    return false;
}

}  // namespace df
