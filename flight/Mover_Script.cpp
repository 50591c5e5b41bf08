#include "flight/Mover_Script.h"

#include <cmath>

namespace df {

DF_COMPONENT(Mover_Script);

Vec2 Mover_Script::At(double seconds) const {
    const Vec2 way = pointB - pointA;
    const double length = way.Length();
    if (length <= 0 || seconds <= 0) return pointA;
    // There and back is one lap; the distance into it folds back at the far end.
    double along = std::fmod(seconds * speed, 2 * length);
    if (along > length) along = 2 * length - along;
    return pointA + way * static_cast<float>(along / length);
}

void Mover_Script::FixedUpdate() {
    ++steps;
    transform().SetPosition({At(steps * static_cast<double>(fixedDeltaTime())), transform().position().z});
}

void Mover_Script::Update() {
    // Drawn between its last two steps, as the engine draws a flying food.
    const double shown = (steps - 1 + engine().betweenSteps()) * static_cast<double>(fixedDeltaTime());
    if (steps > 0) transform().SetPosition({At(shown), transform().position().z});
}

}  // namespace df
