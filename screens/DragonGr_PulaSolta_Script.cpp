/*
 * Checks at the start that the first five points and prefabs are set, then on each PulaSolta call
 * sets off the stone's animation and a routine that creates the foods.
 */
#include "screens/DragonGr_PulaSolta_Script.h"

#include <string>

#include "platform/Random.h"

namespace df {

DF_COMPONENT(DragonGr_PulaSolta_Script);

void DragonGr_PulaSolta_Script::Start() {
    size_t points = 0, foods = 0;
    for (size_t i = 0; i < kFoods; ++i) {
        // A missing entry counts like an empty one, so short lists end in the error below.
        points += i < pointsFood.size() && pointsFood[i];
        foods += i < foodsPrefab.size() && foodsPrefab[i];
    }
    if (points < kFoods || foods < kFoods)
        throw DataError("scene \"" + engine().activeSceneName() + "\", object \"" + gameObject().name +
                        "\": DragonGr_PulaSolta_Script needs five pointsFood and five foodsPrefab, got " +
                        std::to_string(points) + " and " + std::to_string(foods));
}

void DragonGr_PulaSolta_Script::PulaSolta() {
    StartRoutine(CriarRoutine());
    if (animStone) animStone->Play("Anim_PedraInicial");
}

Routine DragonGr_PulaSolta_Script::CriarRoutine() {
    for (size_t i = 0; i < kFoods; ++i) {
        // The waits add up: the fifth food comes after 0.05 to 1 s in all.
        co_await Wait(engine().random().Range(0.01f, 0.2f));
        // A point removed since the start drops nothing.
        if (i < pointsFood.size() && pointsFood[i] && i < foodsPrefab.size())
            Instantiate(foodsPrefab[i], pointsFood[i]->transform.position());
    }
}

}  // namespace df
