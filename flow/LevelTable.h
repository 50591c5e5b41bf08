#pragma once
// The level designer table, scenes/levels/design.json: one row per level with its theme, its
// challenge entry, its dragons and their patrols, the food's spawn rectangle, the camera's reach,
// the sky zone, the obstacles and the tutorial. The build list makes every LEVEL{n} scene from it
// with the builder "Level"; the level controller's challenge list reads the rows' "challenge".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "flow/DesafiosTxt.h"
#include "platform/Fields.h"
#include "platform/Json.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

namespace df {

struct LevelDragon {
    int32_t slot = 0;     // 1..9, distinct within a level
    std::string colour;   // "", "Red" or "Purple": the template Dragon<slot><colour>
    Vec2 a, b;            // the patrol's ends, where the dragon's feet go; it starts on a
    float speed = 1;
    bool flies = false;           // keeps to its flying states: a patrol that rises and falls
    std::vector<float> sleeps;    // [awake, asleep] seconds of its rhythm of sleep, or [] for none
    DF_RECORD(slot, colour, a, b, speed, flies, sleeps)
};

struct LevelObstacle {
    std::string kind;     // "block" or "platform": the theme's art it shows
    Vec2 at, size;        // centre and size of its box
    DF_RECORD(kind, at, size)
};

struct LevelRow {
    int32_t level = 0;
    std::string theme;
    DesafiosTxt challenge;
    std::vector<LevelDragon> dragons;          // one or two
    std::array<float, 4> spawn{};              // left, bottom, right, top of the food's rectangle
    float camera = 0;                          // the camera's right bound (its left one is 0)
    float sky = 0;                             // height of the sky zone's centre
    std::vector<LevelObstacle> obstacles;
    bool tutorial = false;                     // shows the hand that teaches the throw
    std::vector<float> food;                   // [x, y] of a first food lying in the scene, or []
    DF_RECORD(level, theme, challenge, dragons, spawn, camera, sky, obstacles, tutorial, food)

    Json json;                                 // the row as written: built values keep its place
};

class LevelTable {
public:
    static constexpr int kLevels = 199;
    // Each theme is a folder of art under assets/themes/: the worlds of the journey, in its order.
    static constexpr const char* kThemes[] = {"meadow", "forest", "beach",  "desert", "volcano",
                                              "cave",   "snow",   "castle", "night",  "sky"};
    static constexpr float kFloorTop = -3.4f;     // the top of the floor's collider
    static constexpr float kSkyZoneHalf = 0.6f;   // half the sky zone's height
    static constexpr float kDragonHeight = 2.0f;  // feet to the top of the head
    // The box the dragon is drawn in, standing or walking (every sprite of its rig, legs and tail
    // swinging), about its feet. The tail reaches farther behind than the head ahead and a patrol
    // turns the dragon both ways, so the box is as wide either side. A flight lifts the rig 1.1
    // more for a few seconds; that is left out: keeping flights apart too would pin one dragon to
    // the floor and the other under the sky zone.
    static constexpr Vec2 kDragonSpriteSize{4.1f, 2.56f};
    static constexpr Vec2 kDragonSpriteOffset{0, 1.16f};  // the box's centre from the feet
    static constexpr float kDragonGap = 0.1f;     // two dragons' patrols keep this much apart
    static constexpr float kHoverBob = 0.12f;     // a flying dragon bobs this much above its patrol line
    // ... and with its wings beating is drawn up to this much above the box.
    static constexpr float kHoverReach = 0.4f;
    // A sleeper's rhythm: awake long enough for a throw, asleep short enough that a food in hand
    // (20 seconds to throw) outlasts a sleep and its yawn.
    static constexpr float kMinAwake = 3, kMaxAwake = 30, kMinAsleep = 1, kMaxAsleep = 10;
    static constexpr float kLeftLimit = -10;      // a food past a side limit is gone
    static constexpr float kReach = 10;           // the right limit, beyond the camera's right bound
    static constexpr float kMaxCamera = 18;       // the base's floor collider reaches past its limit
    // The floor's sprite reaches this far beyond the camera's bounds: past the sides of a 21:9 screen.
    static constexpr float kFloorDrawnBeyond = 12;
    static constexpr float kFoodRadius = 0.4f;

    // Reads and checks a whole table; a fault throws DataError "file:line: [row].member: what".
    // `file` names the table in messages and must outlive the table.
    static LevelTable Parse(std::string_view text, const std::string& file);
    // The same for a parsed table whose rows must be the levels from..to, one each, in order.
    static LevelTable Read(const Json& table, int from = 1, int to = kLevels);

    const std::vector<LevelRow>& rows() const { return rows_; }
    const LevelRow& Row(int level) const;  // level from..to

    // The scene document of a level: the level base with the row's dragons, theme, spawn,
    // camera, sky zone, obstacles, tutorial and first food.
    Json BuildScene(int level) const;

private:
    std::vector<LevelRow> rows_;
    int from_ = 1;
};

}  // namespace df
