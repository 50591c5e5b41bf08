/*
 * Reads and sets a sprite's colour by material property name, and works out the upright world
 * rectangle that encloses it from its size, scale and rotation.
 */
#include "platform/SpriteRenderer.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>
#include <string>

#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace df {

DF_COMPONENT(SpriteRenderer);

namespace {
bool IsColorProperty(const SpriteRenderer& renderer, std::string_view property) {
    if (property == "_Color") return true;
    // Shared by all sprites, so a wrong name is reported only for the first one that uses it.
    static std::set<std::string, std::less<>> reported;
    if (!reported.contains(property)) {
        reported.emplace(property);
        std::fprintf(stderr, "sprite of \"%s\": material property \"%.*s\" does not exist (only \"_Color\"); ignored\n",
                     renderer.gameObject().name.c_str(), static_cast<int>(property.size()), property.data());
    }
    return false;
}
}  // namespace

Color SpriteRenderer::GetColor(std::string_view property) const {
    // Called only for its report: an unknown name still gets the colour.
    IsColorProperty(*this, property);
    return color;
}

void SpriteRenderer::SetColor(std::string_view property, Color c) {
    if (IsColorProperty(*this, property)) color = c;
}

Rect SpriteRenderer::WorldBounds() const { return BoundsAt(transform().world()); }

Rect SpriteRenderer::BoundsAt(const Transform::Pose& pose) const {
    const Vec3 centre = pose.position, scale = pose.scale;
    // A negative scale would otherwise swap the rectangle's edges.
    float hw = std::abs(size.x * scale.x) / 2, hh = std::abs(size.y * scale.y) / 2;
    if (float degrees = pose.rotation; degrees != 0 && std::fmod(degrees, 360.0f) != 0) {
        float r = degrees * std::numbers::pi_v<float> / 180;
        float c = std::abs(std::cos(r)), s = std::abs(std::sin(r));
        // Half sizes of 2 by 1 turned by 90 degrees become about 1 by 2.
        float w = hw * c + hh * s, h = hw * s + hh * c;
        hw = w;
        hh = h;
    }
    return {centre.x - hw, centre.y - hh, centre.x + hw, centre.y + hh};
}

}  // namespace df
