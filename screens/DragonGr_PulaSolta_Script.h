#pragma once
// The title screen's big dragon: when its animation says so, the stone hops and five foods drop
// one after another, each at its own point.
#include <vector>

#include "platform/Animator.h"
#include "platform/Behaviour.h"

namespace df {

class DragonGr_PulaSolta_Script : public Behaviour {
public:
    static constexpr size_t kFoods = 5;

    Ref<Animator> animStone;
    std::vector<Ref<GameObject>> pointsFood;   // where the foods appear; the first five are used
    std::vector<Template> foodsPrefab;         // entry i appears at pointsFood[i]

    void Start() override;

    void PulaSolta();        // an event of the dragon's animation
    Routine CriarRoutine();

    DF_FIELDS(animStone, pointsFood, foodsPrefab)
    DF_OPERATIONS(PulaSolta)
};

}  // namespace df
