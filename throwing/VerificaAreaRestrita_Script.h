#pragma once
// Marks a restricted area: a scene object whose collider keeps the pointer from aiming a food.
// The collider does the work; this marker only names the object's role.
#include "platform/Behaviour.h"

namespace df {

class VerificaAreaRestrita_Script : public Behaviour {};

}  // namespace df
