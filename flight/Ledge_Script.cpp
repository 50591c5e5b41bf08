#include "flight/Ledge_Script.h"

#include "platform/Collider2D.h"
#include "sound/AudioManager_Script.h"

namespace df {

DF_COMPONENT(Ledge_Script);

void Ledge_Script::OnCollisionEnter2D(GameObject& other) {
    if (quebrou || (other.tag != "FOOD" && other.tag != "FOOD_PREFAB")) return;
    quebrou = true;
    if (AudioManager_Script* sound = AudioManager_Script::instance.get()) sound->PlayFx(somQuebra);
    if (pedacos) pedacos->Emit();
    // Off at once: a food still in flight behind this one must not hit a ledge that is gone.
    if (auto* box = gameObject().GetComponent<Collider2D>()) box->SetEnabled(false);
    Destroy(gameObject());
}

}  // namespace df
