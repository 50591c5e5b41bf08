#include "platform/Physics.h"

namespace df {

Physics::Physics(Engine& engine) : engine_(engine) {}
Physics::~Physics() = default;
void Physics::Step(float) {}
bool Physics::OverlapPoint(Vec2) const { return false; }
void Physics::Reset() {}

}  // namespace df
