#include "flight/SegueFood_Script.h"

#include "flow/ControllerLevel_Script.h"
#include "flow/GameManager_Script.h"
#include "flow/OndeEstou_Script.h"

namespace df {

DF_COMPONENT(SegueFood_Script);

void SegueFood_Script::Start() {
    // The first level has its first food placed in the scene; every later one makes it here.
    if (OndeEstou_Script::Current() > BuildIndex::kFirstLevel && GameManager_Script::instance)
        GameManager_Script::instance->NascFood();
    if (GameObject* food = FindWithTag("FOOD")) alvo = food->Handle();
}

void SegueFood_Script::Update() {
    GameManager_Script* game = GameManager_Script::instance.get();
    if (game && game->foodEmCena && !alvo) {
        GameObject* food = FindWithTag("FOOD");
        if (!food) {
            // A food should be in play and there is none: the level cannot go on.
            if (ControllerLevel_Script::instance) ControllerLevel_Script::instance->VaiJogoParaLoja();
            return;
        }
        alvo = food->Handle();
    }
    if (alvoInvisivel) Segue();
    VisualizaSeta(alvoInvisivel);
}

void SegueFood_Script::Segue() {
    if (!alvo || !seta) return;
    Transform& arrow = seta->transform();
    arrow.SetPosition({alvo->transform.position().x, arrow.position().y, 0});
}

void SegueFood_Script::VisualizaSeta(bool condicao) {
    if (!seta) return;
    GameManager_Script* game = GameManager_Script::instance.get();
    seta->enabled = game && game->jogoExecutando && condicao;
}

}  // namespace df
