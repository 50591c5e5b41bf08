/*
 * Checks its references once, then spawns effects for as long as its routine runs. Each turn
 * spawns first and waits afterwards, and the marker positions are read anew every time, so moving
 * a marker moves the rectangle.
 */
#include "screens/TelaEndController_Script.h"

#include "platform/Random.h"

namespace df {

DF_COMPONENT(TelaEndController_Script);

void TelaEndController_Script::Start() {
    // Thrown before the routine starts, naming scene and object so the bad data can be found.
    if (!effectPrefab || !posDireita || !posEsquerda || !posCima || !posBaixo)
        throw DataError("scene \"" + engine().activeSceneName() + "\", object \"" + gameObject().name +
                        "\": TelaEndController_Script needs effectPrefab and the four markers posDireita, "
                        "posEsquerda, posCima and posBaixo");
    StartRoutine(CreateEffects());
}

Routine TelaEndController_Script::CreateEffects() {
    for (;;) {
        NascEffects();
        co_await Wait(kInterval);
    }
}

void TelaEndController_Script::NascEffects() {
    // A marker removed since the start leaves nothing to bound the rectangle: no effect.
    if (!posDireita || !posEsquerda || !posCima || !posBaixo) return;
    Random& random = engine().random();
    // Two separate draws, x first, give a point in the rectangle; z stays 0.
    float x = random.Range(posEsquerda->transform.position().x, posDireita->transform.position().x);
    float y = random.Range(posCima->transform.position().y, posBaixo->transform.position().y);
    Instantiate(effectPrefab, {x, y, 0});
}

}  // namespace df
