#pragma once
// The off-screen pointer: an arrow that follows the food in play along x while the food is out of
// the camera's view.
#include "platform/Behaviour.h"

namespace df {

class SegueFood_Script : public Behaviour {
public:
    static inline bool alvoInvisivel = false;  // the food in play is outside the camera view

    DF_STATICS(alvoInvisivel)
};

}  // namespace df
