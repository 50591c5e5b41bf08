#pragma once
// Draws a sprite in the world, centred on its object, `size` world units across (times the
// object's scale). Its material colour "_Color" tints it; alpha shows.
#include <string_view>

#include "platform/Assets.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace df {

class SpriteRenderer final : public Component {
public:
    Sprite sprite;
    Color color;             // the material's "_Color"
    Vec2 size{1, 1};         // world units at scale 1
    int sortingOrder = 0;    // higher draws later (on top); equal orders: higher z is farther
    bool flipX = false;

    // Only "_Color" exists; another name is reported once on stderr and ignored.
    Color GetColor(std::string_view property = "_Color") const;
    void SetColor(std::string_view property, Color c);

    // The world rectangle the sprite covers (size times world scale, turned with the object).
    Rect WorldBounds() const;

    // Visibility against the camera view, kept by Graphics; not visible until first seen.
    bool isVisible() const { return visible_; }

    DF_FIELDS(sprite, color, size, sortingOrder, flipX, enabled)

private:
    friend class Graphics;
    bool visible_ = false;
    Rect BoundsAt(const Transform::Pose& pose) const;
};

}  // namespace df
