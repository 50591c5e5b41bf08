#include "platform/Camera.h"

#include <algorithm>

#include "platform/FieldLimits.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Registry.h"

namespace df {

DF_COMPONENT(Camera);

namespace {
// A zero or negative size in data would divide by zero; the view just becomes tiny.
float HalfHeight(float orthographicSize) { return std::max(orthographicSize, 1e-4f); }
}  // namespace

// Half the view's height, as data may write it: a tinier view would make every sprite's raster
// enormous (the shipped scenes use 5).
constexpr float kMinOrthographicSize = 0.1f;
constexpr float kMaxOrthographicSize = 1000;

void Camera::CheckFields(const FieldLimits& limits) const {
    limits.Within("orthographicSize", orthographicSize, kMinOrthographicSize, kMaxOrthographicSize);
}

float Camera::PixelsPerUnit() const { return kCanvasHeight / (2 * HalfHeight(orthographicSize)); }

Vec3 Camera::ScreenToWorldPoint(Vec2 canvas) const {
    float unitsPerPixel = 1 / PixelsPerUnit();
    Vec3 c = transform().position();
    return {c.x + (canvas.x - kCanvasWidth / 2) * unitsPerPixel, c.y + (canvas.y - kCanvasHeight / 2) * unitsPerPixel, c.z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    float pixelsPerUnit = PixelsPerUnit();
    Vec3 c = transform().position();
    return {kCanvasWidth / 2 + (world.x - c.x) * pixelsPerUnit, kCanvasHeight / 2 + (world.y - c.y) * pixelsPerUnit};
}

Rect Camera::ViewRect() const {
    Vec3 c = transform().position();
    float halfH = HalfHeight(orthographicSize), halfW = halfH * kCanvasWidth / kCanvasHeight;
    return {c.x - halfW, c.y - halfH, c.x + halfW, c.y + halfH};
}

}  // namespace df
