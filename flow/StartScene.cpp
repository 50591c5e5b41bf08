#include "flow/StartScene.h"

#include "interface/UiManager_Script.h"
#include "platform/Engine.h"
#include "platform/SceneData.h"

namespace df {

namespace {

constexpr int kTitle = 0;     // the build list's first scene
constexpr int kLevelMap = 1;  // where the shop's Back goes when the shop was opened from it

}  // namespace

bool OpenStartScene(Engine& engine, int index) {
    if (!engine.LoadSceneNow(kTitle)) return false;
    if (index == kTitle) return true;
    engine.Frame(1.0f / 60);
    if (engine.scenes().NameOf(index) == "Loja") {
        UiManager_Script::varEstouLoja = true;
        UiManager_Script::varVimDe = kLevelMap;
    }
    return engine.LoadSceneNow(index);
}

}  // namespace df
