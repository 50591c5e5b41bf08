#pragma once
// Always knows the build index of the running scene, and makes sure the interface binder and the
// level controller exist from the first shop or level visit on.
#include "flow/LevelTable.h"
#include "platform/Behaviour.h"

namespace df {

// Where a scene sits in the build list (scenes/build.json): the title, the level map and the
// shop, then LEVEL1 to LEVEL199 in order. The game names scenes by these indices (the running
// scene, the challenge rows, the shop's way back); which ones are levels is said here only.
struct BuildIndex {
    static constexpr int kTitle = 0;
    static constexpr int kLevelMap = 1;
    static constexpr int kShop = 2;
    static constexpr int kFirstLevel = 3;                                     // LEVEL1
    static constexpr int kPastLastLevel = kFirstLevel + LevelTable::kLevels;  // one past LEVEL199

    // Every index from the first level's on: the next-level button holds one past the last for
    // as long as it takes to go round to LEVEL1.
    static constexpr bool IsLevel(int index) { return index >= kFirstLevel; }
    static constexpr int LevelNumber(int index) { return index - kFirstLevel + 1; }  // LEVEL<n>
    static constexpr int OfLevel(int number) { return number + kFirstLevel - 1; }
};

class OndeEstou_Script : public Behaviour {
public:
    static inline Ref<OndeEstou_Script> instance;

    int fase = -1;           // build index of the active scene (BuildIndex)
    Template UiManagerGO;    // the interface binder's template
    Template GameManagerGO;  // the level controller's template

    // The running scene's build index as the holder knows it; -1 without one (a game started
    // past the title, a test's bare scene).
    static int Current() { return instance ? instance->fase : -1; }

    void Awake() override;
    void VerificaFase(Scene cena, LoadSceneMode modo);

    DF_FIELDS(fase, UiManagerGO, GameManagerGO)
    DF_STATICS(instance)
};

}  // namespace df
