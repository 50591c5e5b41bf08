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
}

void Graphics::ReportVisibility() {
    const Camera* camera = engine_.mainCamera();
    Rect view = camera ? camera->ViewRect() : Rect{};
    // Hooks may create objects (the list grows, never shrinks, until the removal step).
    const auto& objects = engine_.objects();
    const size_t count = objects.size();
    const ComponentType& sprites = TypeOf<SpriteRenderer>();  // a final class: its kind says it
    for (size_t i = 0; i < count; ++i) {
        GameObject& object = *objects[i];
        if (object.destroyed() || !object.activeInHierarchy()) continue;
        const auto& components = object.components();
        for (size_t j = 0; j < components.size(); ++j) {
            if (&components[j]->type() != &sprites) continue;
            auto* renderer = static_cast<SpriteRenderer*>(components[j].get());
            bool visible = camera && renderer->enabled && renderer->WorldBounds().Overlaps(view);
            if (visible == renderer->visible_) continue;
            renderer->visible_ = visible;
            // Every component of a live, active object is awake: the engine wakes them all
            // before such an object takes part in a frame.
            for (size_t k = 0; k < components.size(); ++k) {
                if (visible) components[k]->OnBecameVisible();
                else components[k]->OnBecameInvisible();
            }
            if (object.destroyed() || !object.activeInHierarchy()) break;
        }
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
