#pragma once
// Scene objects: name, tag, layer, active flag, transform, ordered children and components.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Registry.h"

namespace df {

// Layers are small numbers; this one is skipped by point queries (mouths, sky zones, effects).
inline constexpr int kIgnoreRaycastLayer = 2;

class Transform {
public:
    // Local values, relative to the parent (world values for a root object).
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;  // degrees about z

    Vec3 position() const;                 // world position
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;               // world scale
    float rotation() const;                // world rotation, degrees
    Vec3 TransformPoint(Vec3 local) const;  // local point to world
    // World position, scale and rotation together, for the price of one of them.
    struct Pose {
        Vec3 position, scale;
        float rotation = 0;
    };
    Pose world() const;
    // world(), remembered along the way up under `stamp`: good while no transform changes. Take
    // a new stamp from NewPoseStamp() whenever one may have.
    Pose world(uint64_t stamp) const;
    static uint64_t NewPoseStamp();
    Vec3 InverseTransformPoint(Vec3 world) const;

    GameObject& gameObject() const { return *object_; }
    Transform* parent() const;

private:
    friend class GameObject;
    GameObject* object_ = nullptr;
    mutable uint64_t poseStamp_ = 0;
    mutable Pose pose_;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform transform;

    Engine& engine() const { return *engine_; }

    // Active flag of this object alone; activeInHierarchy also needs every ancestor active.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* FindChild(std::string_view childName) const;  // direct child by name
    void SetParent(GameObject* newParent);  // keeps the local transform

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if constexpr (std::is_final_v<T>) {
                // Nothing derives from T: its own kind says it, without a dynamic cast.
                if (c->type_ == &TypeOf<T>()) return static_cast<T*>(c.get());
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    // First component of a kind in this object or its descendants, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (includeInactive || child->activeSelf())
                if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T& AddComponent() { return static_cast<T&>(Attach(std::make_unique<T>(), TypeOf<T>())); }
    Component& Attach(std::unique_ptr<Component> component, const ComponentType& type);

    // Removal requested (it takes effect at the end of the frame).
    bool destroyed() const { return destroyed_; }
    bool keptAcrossLoads() const;

    template <class T>
    Ref<T> RefTo(T* component) { return Ref<T>(component, weak_from_this()); }
    ::df::Ref<GameObject> Handle() { return ::df::Ref<GameObject>(this, weak_from_this()); }

private:
    friend class Engine;
    Engine* engine_;
    bool active_ = true;
    bool destroyed_ = false;
    bool removed_ = false;  // its removal hooks have run
    bool keep_ = false;
    bool awoken_ = false;
    bool alive_ = false;  // created in the world (not a template being built)
    uint64_t serial_ = 0;  // creation order
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    // activeInHierarchy as last worked out, good while no object's active flag or parent changed.
    mutable uint64_t activeEpoch_ = 0;
    mutable bool activeInHierarchy_ = true;
    std::vector<std::unique_ptr<Component>> components_;
};

inline Transform& Component::transform() const { return object_->transform; }
inline Engine& Component::engine() const { return object_->engine(); }

// A handle to a component, empty once its object is gone.
template <class T>
Ref<T> RefTo(T* component) {
    if (!component) return {};
    return component->gameObject().RefTo(component);
}

}  // namespace df
