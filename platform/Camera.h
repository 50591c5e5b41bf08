#pragma once
// The main camera: orthographic, `orthographicSize` = half the view height in world units.
// It maps the world onto the 1280x720 canvas (origin bottom-left, y up).
#include "platform/Component.h"
#include "platform/Math.h"

namespace df {

struct Rect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool Overlaps(const Rect& o) const { return xMin < o.xMax && o.xMin < xMax && yMin < o.yMax && o.yMin < yMax; }
    bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

class Camera final : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.45f, 0.7f, 0.95f, 1};

    Vec3 ScreenToWorldPoint(Vec2 canvas) const;  // canvas pixels to world (z = camera z)
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Rect ViewRect() const;                       // world rectangle the camera sees
    float PixelsPerUnit() const;                 // canvas pixels per world unit

    DF_FIELDS(orthographicSize, backgroundColor)
    void CheckFields(const FieldLimits& limits) const override;
};

}  // namespace df
