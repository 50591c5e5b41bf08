#pragma once
// A loading overlay: it keeps a button locked for six seconds, then unlocks it and goes. Once a
// run: a screen opened again later (the title, gone back to from the map) unlocks at once.
#include "platform/Behaviour.h"

namespace df {

class Loading_Script : public Behaviour {
public:
    static constexpr float kSeconds = 6.0f;

    Ref<GameObject> btnPlay;   // carries the button to unlock; locked in the scene
    static inline bool carregou = false;  // this run's loading is over

    void Start() override;
    Routine EsperaLoading();

    DF_FIELDS(btnPlay)
    DF_STATICS(carregou)

private:
    void Libera();  // unlocks the button, and the overlay goes
};

}  // namespace df
