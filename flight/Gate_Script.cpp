/*
 * Switches a gate's collider on and off by a repeating cycle and draws it to match. The collider
 * follows whole physics steps through Keep, while Update takes the time between steps for the
 * shake and the warning. Update reads the collider to choose the sprite, so the picture agrees
 * with what a food would hit.
 */
#include "flight/Gate_Script.h"

#include <algorithm>
#include <cmath>

#include "platform/Collider2D.h"
#include "platform/SpriteRenderer.h"

namespace df {

DF_COMPONENT(Gate_Script);

namespace {
constexpr float kShake = 0.04f;      // scene units either side
constexpr float kShakeRate = 40.0f;  // radians a second
}  // namespace

double Gate_Script::IntoCycle(double seconds) const {
    const double cycle = static_cast<double>(open) + shut;
    if (cycle <= 0) return 0;
    // fmod keeps the sign of a negative phase: with a cycle of 3 and phase -1, time 0 gives -1,
    // lifted to 2.
    const double t = std::fmod(seconds + phase, cycle);
    return t < 0 ? t + cycle : t;
}

bool Gate_Script::OpenAt(double seconds) const { return IntoCycle(seconds) < open; }

bool Gate_Script::WarnsAt(double seconds) const {
    const double t = IntoCycle(seconds);
    // Open for 1.5 it warns from 0.9; open for 1, from 0.5.
    return t < open && t >= open - std::min(kWarning, open / 2);
}

void Gate_Script::Start() {
    // Taken first, since Keep and Update both place the gate by it.
    home_ = transform().position();
    Keep();
    Update();
}

void Gate_Script::FixedUpdate() {
    ++steps;
    Keep();
}

void Gate_Script::Keep() {
    auto* collider = gameObject().GetComponent<Collider2D>();
    const bool solid = !OpenAt(steps * static_cast<double>(fixedDeltaTime()));
    if (!collider || collider->enabled == solid) return;
    if (solid) transform().SetPosition(home_);  // a shake ends where it shuts
    collider->SetEnabled(solid);
}

void Gate_Script::Update() {
    const double now = (steps + engine().betweenSteps()) * static_cast<double>(fixedDeltaTime());
    const bool warns = WarnsAt(now);
    auto* collider = gameObject().GetComponent<Collider2D>();
    const bool solid = collider && collider->enabled;
    if (auto* look = gameObject().GetComponent<SpriteRenderer>()) look->sprite = solid ? shutLook : warns ? warnLook : openLook;
    // Only an open gate shakes: its collider is off, so the shake moves nothing a food can hit.
    if (collider && !solid)
        transform().SetPosition(home_ + Vec3{warns ? kShake * std::sin(kShakeRate * static_cast<float>(now)) : 0, 0, 0});
}

}  // namespace df
