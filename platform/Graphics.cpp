#include "platform/Graphics.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"

namespace df {

Graphics::Graphics(Engine& engine) : engine_(engine) {
    entries_.reserve(256);
    order_.reserve(256);
    sprites_.reserve(512);
}

void Graphics::ReportVisibility() {
    const Camera* camera = engine_.mainCamera();
    Rect view = camera ? camera->ViewRect() : Rect{};
    const ComponentType& kind = TypeOf<SpriteRenderer>();  // a final class: its kind says it
    if (spritesVersion_ != engine_.objectsVersion()) {
        spritesVersion_ = engine_.objectsVersion();
        sprites_.clear();
        for (const auto& object : engine_.objects())
            for (const auto& component : object->components())
                if (&component->type() == &kind) sprites_.push_back(static_cast<SpriteRenderer*>(component.get()));
    }
    // Hooks may create objects: those wait for the next frame (the list is not remade meanwhile).
    // Nothing is freed before the removal step, after this one.
    // World poses are shared along the way (many sprites hang from the same parents) until a
    // hook runs: it may move anything.
    uint64_t poses = Transform::NewPoseStamp();
    const GameObject* current = nullptr;
    bool skip = false;
    for (SpriteRenderer* renderer : sprites_) {
        GameObject& object = renderer->gameObject();
        if (&object != current) {
            current = &object;
            skip = object.destroyed() || !object.activeInHierarchy();
        }
        if (skip) continue;
        bool visible = camera && renderer->enabled && renderer->BoundsAt(object.transform.world(poses)).Overlaps(view);
        if (visible == renderer->visible_) continue;
        renderer->visible_ = visible;
        // Every component of a live, active object is awake: the engine wakes them all
        // before such an object takes part in a frame.
        const auto& components = object.components();
        for (size_t k = 0; k < components.size(); ++k) {
            if (visible) components[k]->OnBecameVisible();
            else components[k]->OnBecameInvisible();
        }
        poses = Transform::NewPoseStamp();
        if (object.destroyed() || !object.activeInHierarchy()) skip = true;
    }
}

const std::vector<SpriteRenderer*>& Graphics::DrawOrder() {
    entries_.clear();
    size_t sequence = 0;
    const ComponentType& sprites = TypeOf<SpriteRenderer>();
    for (const auto& object : engine_.objects()) {
        if (object->destroyed() || !object->activeInHierarchy()) continue;
        for (const auto& component : object->components())
            if (&component->type() == &sprites)
                if (auto* renderer = static_cast<SpriteRenderer*>(component.get()); renderer->enabled)
                    entries_.push_back({renderer->sortingOrder, object->transform.position().z, sequence++, renderer});
    }
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.z != b.z) return a.z > b.z;
        return a.sequence < b.sequence;
    });
    order_.clear();
    for (const Entry& e : entries_) order_.push_back(e.renderer);
    return order_;
}

}  // namespace df
