/*
 * Moves the popup a little each frame, scaled by frame time so that the speed does not depend on
 * the frame rate.
 */
#include "dragons/MovePontos_Script.h"

#include <cmath>
#include <numbers>

#include "platform/Random.h"

namespace df {

DF_COMPONENT(MovePontos_Script);

void MovePontos_Script::Start() { vel = engine().random().Range(2.0f, 5.0f); }

void MovePontos_Script::Update() {
    Transform& t = transform();
    float turn = t.rotation() * std::numbers::pi_v<float> / 180;
    float step = vel * deltaTime();
    // At 0 degrees this is (0, 1); at 90 it is (-1, 0).
    Vec3 up{-std::sin(turn), std::cos(turn), 0};
    t.SetPosition(t.position() + up * step);
}

void MovePontos_Script::DestroyPontosAnim() { Destroy(gameObject()); }

}  // namespace df
