#include "interface/ControllerTutorial_Script.h"

#include "flow/GameManager_Script.h"
#include "platform/Input.h"

namespace df {

DF_COMPONENT(ControllerTutorial_Script);

void ControllerTutorial_Script::Start() { desligaTutorial = false; }

void ControllerTutorial_Script::Update() {
    if (desligaTutorial) return;
    const auto& game = GameManager_Script::instance;
    // Held, not just pressed: a finger already down when play begins removes the hint at once.
    if (!game || !game->jogoExecutando || !engine().pointer().held) return;
    if (maoTutorial) Destroy(*maoTutorial);
    if (bolinhasTutorial) Destroy(*bolinhasTutorial);
    desligaTutorial = true;
}

}  // namespace df
