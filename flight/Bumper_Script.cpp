/*
 * Answers a food's bounce with sound and squash, and ends one that bounces too often.
 */
#include "flight/Bumper_Script.h"

#include "flight/FoodMorte_Script.h"
#include "sound/AudioManager_Script.h"

namespace df {

DF_COMPONENT(Bumper_Script);

void Bumper_Script::OnCollisionEnter2D(GameObject& other) {
    if (other.tag != "FOOD" && other.tag != "FOOD_PREFAB") return;
    if (AudioManager_Script* sound = AudioManager_Script::instance.get()) sound->PlayFx(somBate);
    if (mola) mola->Pop();
    if (ultimaFood.get() != &other) {
        ultimaFood = other.Handle();
        pulos = 0;
    }
    // Bounces 1 to 7 pass; the 8th sets the flag that starts FoodMorte_Script's fade.
    if (++pulos >= kMaxBounces && other.GetComponent<FoodMorte_Script>()) FoodMorte_Script::tocouPiso = true;
}

}  // namespace df
