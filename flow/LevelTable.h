#pragma once
// The level designer table, scenes/levels/design.json: one row per level with its theme, its
// challenge entry, its dragons and their patrols, the food's spawn rectangle, the camera's reach,
// the sky zone (a band, or a target to throw through), the obstacles, the tutorial and a hint. The build list makes every LEVEL{n} scene from it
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
    // "block" or "platform": a box the food lands on as on the floor, with the theme's art of that
    // name; "mover": one that slides between two points; "gate": one that opens and shuts;
    // "bumper": a bouncy wall the food flies on from; "ledge": one that breaks when hit.
    std::string kind;
    Vec2 at, size;        // centre and size of its box
    Vec2 to;              // a mover's far end: it slides from at to to and back
    float speed = 1;      // ... in units per second
    float open = 1.5f, shut = 1.5f;  // a gate's seconds open and shut in each cycle
    float phase = 0;      // ... how far into its cycle it starts
    DF_RECORD(kind, at, size, to, speed, open, shut, phase)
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
    float wind = 0;                            // the world's sideways pull, units/s^2, + to the right
    float gravity = kDefaultFall;              // the world's downward pull, units/s^2
    float skyX = 0;                            // the sky target's centre x, given with its width
    float skyWidth = 0;                        // the sky target's width; 0: a band the level's whole width
    std::string hint;                          // a hint's key: its panel shows as the level starts, or ""
    DF_RECORD(level, theme, challenge, dragons, spawn, camera, sky, obstacles, tutorial, food, wind, gravity, skyX, skyWidth,
              hint)

    static constexpr float kDefaultFall = 9.81f;
    bool hasWeather() const { return wind != 0 || gravity != kDefaultFall; }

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
    static constexpr float kMaxWind = 4;          // a wind pulls the food at most this hard sideways
    static constexpr float kMinGravity = 3;       // a world's pull: floaty down to here, no stronger than usual
    // A sky target: a gap the food (0.8 across) passes with room to spare; wider, its ring (drawn for
    // a target 2 wide) would stretch out of shape, and a band serves.
    static constexpr float kSkyTargetMinWidth = 1.2f, kSkyTargetMaxWidth = 4;
    // Its ring of stars is drawn this much beyond the zone's box on every side.
    static constexpr float kSkyTargetFrame = 0.35f;
    static constexpr float kViewTop = 5;  // the level camera (orthographic size 5, at y 0) shows up to here
    static constexpr size_t kMaxHintKey = 32;  // a hint's key names its picture, ui/hints/<key>.svg
    // A bumper's or a ledge's box is no thinner either way: its picture (a board, a shelf of rock)
    // reads as nothing below that, and a ledge's pieces burst from it.
    static constexpr float kMinSpringyOrBrittleSide = 0.3f;

    // Reads and checks a whole table; a fault throws DataError "file:line: [row].member: what".
    // `file` names the table in messages and must outlive the table.
    static LevelTable Parse(std::string_view text, const std::string& file);
    // The same for a parsed table whose rows must be the levels from..to, one each, in order.
    static LevelTable Read(const Json& table, int from = 1, int to = kLevels);

    const std::vector<LevelRow>& rows() const { return rows_; }
    const LevelRow& Row(int level) const;  // level from..to

    // The scene document of a level: the level base with the row's dragons, theme, spawn,
    // camera, sky zone, obstacles, tutorial, first food and weather (its gravity, a windsock and streaks
    // for a wind, drifting feathers for a light pull).
    Json BuildScene(int level) const;

private:
    static constexpr Vec2 kWindsockAt{-3.4f, kFloorTop};  // the pole's foot, right of the food
    static constexpr float kWindsockHeight = 2.2f;
    static constexpr float kSockLength = 1.4f;            // in a full gale
    static void AddWeather(const LevelRow& r, Json& scene);

    std::vector<LevelRow> rows_;
    int from_ = 1;
};

}  // namespace df
