#include "flight/CameraSegue_Script.h"

#include "flow/GameManager_Script.h"

namespace df {

DF_COMPONENT(CameraSegue_Script);

void CameraSegue_Script::Update() {
    GameManager_Script* game = GameManager_Script::instance.get();
    if (!game || !game->jogoExecutando || !game->foodEmCena) return;
    if (!bola) {
        // The camera holds still in the frame it looks the new food up (and while none exists).
        if (GameObject* food = FindWithTag("FOOD")) bola = food->Handle();
        return;
    }
    float x = bola->transform.position().x;
    if (objE && x < objE->transform.position().x) x = objE->transform.position().x;
    else if (objD && x > objD->transform.position().x) x = objD->transform.position().x;
    Vec3 at = transform().position();
    transform().SetPosition({x, at.y, at.z});
}

}  // namespace df
