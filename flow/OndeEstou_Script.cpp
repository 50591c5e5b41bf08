#include "flow/OndeEstou_Script.h"

#include "platform/SingleInstance.h"

namespace df {

DF_COMPONENT(OndeEstou_Script);

void OndeEstou_Script::Awake() {
    if (!ClaimPersistentInstance(*this)) return;
    fase = engine().activeSceneIndex();
    engine().sceneLoaded.Subscribe(this, &OndeEstou_Script::VerificaFase);
}

void OndeEstou_Script::VerificaFase(Scene, LoadSceneMode) {
    fase = engine().activeSceneIndex();
    // A copy made while a binder or controller lives removes itself (single instance).
    if (fase == BuildIndex::kShop) {
        Instantiate(UiManagerGO, {});
    } else if (BuildIndex::IsLevel(fase)) {
        Instantiate(UiManagerGO, {});
        Instantiate(GameManagerGO, {});
    }
}

}  // namespace df
