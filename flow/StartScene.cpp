/*
 * Makes two immediate loads with one frame between them, and returns false as soon as one fails.
 */
#include "flow/StartScene.h"

#include "flow/OndeEstou_Script.h"
#include "interface/UiManager_Script.h"
#include "platform/Engine.h"

namespace df {

bool OpenStartScene(Engine& engine, int index) {
    if (!engine.LoadSceneNow(BuildIndex::kTitle)) return false;
    if (index == BuildIndex::kTitle) return true;
    engine.Frame(1.0f / 60);
    if (index == BuildIndex::kShop) {
        // Set before the load, so the shop's first steps already find them.
        UiManager_Script::varEstouLoja = true;
        UiManager_Script::varVimDe = BuildIndex::kLevelMap;  // the shop's Back goes to the level map
    }
    return engine.LoadSceneNow(index);
}

}  // namespace df
