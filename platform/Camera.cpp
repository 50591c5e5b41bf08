#include "platform/Camera.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Registry.h"

namespace df {

DF_COMPONENT(Camera);

Vec3 Camera::ScreenToWorldPoint(Vec2 canvas) const {
    float unitsPerPixel = 2 * orthographicSize / kCanvasHeight;
    Vec3 c = transform().position();
    return {c.x + (canvas.x - kCanvasWidth / 2) * unitsPerPixel, c.y + (canvas.y - kCanvasHeight / 2) * unitsPerPixel, c.z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    float pixelsPerUnit = kCanvasHeight / (2 * orthographicSize);
    Vec3 c = transform().position();
    return {kCanvasWidth / 2 + (world.x - c.x) * pixelsPerUnit, kCanvasHeight / 2 + (world.y - c.y) * pixelsPerUnit};
}

Rect Camera::ViewRect() const {
    Vec3 c = transform().position();
    float halfH = orthographicSize, halfW = orthographicSize * kCanvasWidth / kCanvasHeight;
    return {c.x - halfW, c.y - halfH, c.x + halfW, c.y + halfH};
}

}  // namespace df
