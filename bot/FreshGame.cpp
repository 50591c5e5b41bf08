/*
 * Sets up headless games for bot runs and reads from one of them what each level asks for. Start
 * builds an engine from in-memory settings and shares the scene data that the first game read.
 * OwnFoods fills that engine's store, then OpenLevel brings up the title and the level.
 * ReadChallengeRows goes the same way into LEVEL1 and copies the designer list into plain rows,
 * which RowOf and LastFoodOf search without an engine.
 */
#include "bot/FreshGame.h"

#include <algorithm>

#include "flow/DesafiosTxt.h"
#include "flow/GameManager_Script.h"
#include "flow/OndeEstou_Script.h"
#include "platform/Assets.h"
#include "platform/Registry.h"
#include "platform/SceneData.h"
#include "platform/Store.h"

namespace df {

EngineOptions FreshGameOptions(const std::string& dataDir, uint64_t seed) {
    EngineOptions o;
    o.dataDir = dataDir;
    o.madeDir = MadeDirFor(dataDir);
    o.savePath = ":memory:";
    o.seed = seed;
    o.headless = true;
    o.ads = "none";
    return o;
}

std::unique_ptr<Engine> FreshGames::Start(uint64_t seed) {
    EngineOptions options = FreshGameOptions(dataDir_, seed);
    options.scenes = scenes_;
    auto engine = std::make_unique<Engine>(std::move(options));
    // On the first call `scenes_` is still null, so that engine reads the data itself and its
    // catalogue is kept for the later ones.
    if (!scenes_) scenes_ = engine->scenes().catalogue();
    return engine;
}

int FoodId(const std::string& name) {
    const int32_t picture = FoodPictureNumber(name);
    return picture <= 52 ? picture : -1;  // 53 is the picture of anything that is no food
}

void OwnFoods(Store& store, int last) {
    store.Set("Bola0", 0);
    // The count includes food 0: with `last` 3 the keys are Bola0 to Bola3 and LIST_COUNT is 4.
    store.Set("LIST_COUNT", last + 1);
    for (int k = 1; k <= last; ++k) store.Set("Bola" + std::to_string(k), k);
}

bool OpenLevel(Engine& engine, int level) {
    if (!engine.LoadSceneNow(0)) return false;
    engine.Frame(1.0f / 60);
    if (engine.scenes().IndexOf("LEVEL" + std::to_string(level)) < 0) return false;
    if (!engine.LoadScene("LEVEL" + std::to_string(level))) return false;
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);
    return true;
}

std::vector<ChallengeRow> ReadChallengeRows(FreshGames& games) {
    ResetClassWideFields();
    std::vector<ChallengeRow> rows;
    {
        // The inner block destroys this game before the second reset, so the engine's teardown
        // cannot leave class-wide fields set for the next game.
        std::unique_ptr<Engine> game = games.Start(1);
        Engine& engine = *game;
        if (OpenLevel(engine, 1) && GameManager_Script::instance) {
            for (const DesafiosTxt& d : GameManager_Script::instance->desafiosList)
                rows.push_back({BuildIndex::LevelNumber(d.ondeEstou), FoodId(d.desafio1Simples),
                                FoodId(d.desafio2Especial), d.desafioInt1Qtd, d.desafioInt2Qtd, d.numeroJogadas});
        }
    }
    ResetClassWideFields();
    return rows;
}

const ChallengeRow* RowOf(const std::vector<ChallengeRow>& rows, int level) {
    for (const ChallengeRow& row : rows)
        if (row.level == level) return &row;
    return nullptr;
}

int LastFoodOf(const std::vector<ChallengeRow>& rows, int level) {
    const ChallengeRow* row = RowOf(rows, level);
    // The 0 in the max absorbs the -1 of a name that is no food: foods -1 and 7 give 7, -1 and -1
    // give 0.
    return row ? std::max({0, row->food1, row->food2}) : 0;
}

}  // namespace df
