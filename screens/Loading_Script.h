#pragma once
// A loading overlay: it keeps a button locked for six seconds, then unlocks it and goes.
#include "platform/Behaviour.h"

namespace df {

class Loading_Script : public Behaviour {
public:
    static constexpr float kSeconds = 6.0f;

    Ref<GameObject> btnPlay;   // carries the button to unlock; locked in the scene

    void Start() override;
    Routine EsperaLoading();

    DF_FIELDS(btnPlay)
};

}  // namespace df
