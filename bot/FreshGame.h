#pragma once
// Set-up for a bot run, outside play: a fresh headless game with its settings in memory, the
// designers' challenge rows, and the owned foods a level needs. Class-wide fields outlive an
// engine: a run starts with ResetClassWideFields() (platform/Registry.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace df {

class Store;

EngineOptions FreshGameOptions(const std::string& dataDir, uint64_t seed);

// Fresh games from one data folder, one after another: the first reads the scene data, the ones
// after it share what it read (SceneLibrary::catalogue), so a run of many games reads it once.
// Each game is as fresh as one of its own: only what was read is shared.
class FreshGames {
public:
    explicit FreshGames(std::string dataDir) : dataDir_(std::move(dataDir)) {}
    std::unique_ptr<Engine> Start(uint64_t seed);

private:
    std::string dataDir_;
    std::shared_ptr<SceneCatalogue> scenes_;
};

struct ChallengeRow {
    int level = 0;
    int food1 = 0, food2 = 0;  // food ids; -1 for a name that is no food
    int count1 = 0, count2 = 0, throws = 0;
};

// The rows of the level controller's designer list, as the shipped data gives them (read from a
// controller brought to life in LEVEL1 of one of `games`). Throws DataError on broken data.
std::vector<ChallengeRow> ReadChallengeRows(FreshGames& games);
const ChallengeRow* RowOf(const std::vector<ChallengeRow>& rows, int level);
// The highest food id a level's row asks for (0 when it names none, or there is no row).
int LastFoodOf(const std::vector<ChallengeRow>& rows, int level);

// The food id of a copy's name: "Food(Clone)" 0, "Food<N>(Clone)" N, anything else -1.
int FoodId(const std::string& name);
// The stored settings of a player who owns foods 0..last.
void OwnFoods(Store& store, int last);

// The title first (it makes the managers that every scene needs), then the level; the level's
// first frame has run when this returns. False when there is no such level.
bool OpenLevel(Engine& engine, int level);

}  // namespace df
