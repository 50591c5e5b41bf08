#include "platform/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Engine.h"
#include "platform/Registry.h"

namespace df {

namespace {
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * std::numbers::pi_v<float> / 180, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Transform* Transform::parent() const {
    return object_->parent() ? &object_->parent()->transform : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 s = lossyScale();
    Vec3 scaled{local.x * s.x, local.y * s.y, local.z * s.z};
    return position() + Rotate(scaled, rotation());
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 d = Rotate(world - position(), -rotation());
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

Vec3 Transform::position() const {
    if (auto* p = parent()) return p->TransformPoint(localPosition);
    return localPosition;
}

void Transform::SetPosition(Vec3 world) {
    if (auto* p = parent()) localPosition = p->InverseTransformPoint(world);
    else localPosition = world;
}

Vec3 Transform::lossyScale() const {
    if (auto* p = parent()) {
        Vec3 ps = p->lossyScale();
        return {ps.x * localScale.x, ps.y * localScale.y, ps.z * localScale.z};
    }
    return localScale;
}

float Transform::rotation() const {
    if (!parent()) return localRotation;
    // Under a mirrored parent (one axis scaled negative) a turn goes the other way round.
    Vec3 s = parent()->lossyScale();
    return parent()->rotation() + ((s.x < 0) != (s.y < 0) ? -localRotation : localRotation);
}

GameObject::GameObject(Engine& engine, std::string name_) : name(std::move(name_)), engine_(&engine) {
    transform.object_ = this;
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    bool wasActive = activeInHierarchy();
    active_ = active;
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
