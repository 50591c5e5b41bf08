#pragma once
// Sprites and what the camera sees: visibility reports, and the draw list the renderer paints.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace df {

class Engine;
class SpriteRenderer;

class Graphics {
public:
    explicit Graphics(Engine& engine);
    // Sends became-visible / became-invisible to every component of an object whose sprite
    // crossed the main camera's view (an enabled renderer overlapping it is visible).
    void ReportVisibility();
    // Enabled sprites of active objects, back to front: sortingOrder, then farther first
    // (higher z), then creation order. Valid until the next call.
    const std::vector<SpriteRenderer*>& DrawOrder();

private:
    Engine& engine_;
    struct Entry {
        int sortingOrder;
        float z;
        size_t sequence;
        SpriteRenderer* renderer;
    };
    std::vector<Entry> entries_;
    std::vector<SpriteRenderer*> order_;
    // Every sprite, objects in creation order, good while the engine's objects version holds.
    std::vector<SpriteRenderer*> sprites_;
    uint64_t spritesVersion_ = 0;
};

}  // namespace df
