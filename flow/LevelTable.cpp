/*
 * Turns a JSON table with one row per level into playable scenes. The "Level" builder registered
 * at the end reads the whole table through Read, which fills a LevelRow from each entry, keeps the
 * entry's JSON beside it and passes both to RowCheck. A broken rule throws a DataError that names
 * the place in the table and the values allowed. BuildScene later turns a row into changes to a
 * shared base scene plus added objects, and AddWeather adds wind and lighter gravity. The building
 * code leans on the checks for list sizes, known kinds and non-zero distances, so a rule loosened
 * in RowCheck must be followed through there.
 */
#include "flow/LevelTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <utility>

#include "flow/OndeEstou_Script.h"
#include "platform/FieldReader.h"
#include "platform/GameObject.h"
#include "platform/SceneData.h"

namespace df {

namespace {

// The colour ends the template's name in BuildScene: slot 3 with "Red" uses "Dragon3Red", and the
// empty colour uses plain "Dragon3".
const char* const kColours[] = {"", "Red", "Purple"};
// A kind is also the name of its picture, as ObstacleObject loads the theme's <kind>.svg. A new
// kind therefore needs a picture in each theme folder as well as its own checks.
const std::string kObstacleKinds[] = {"block", "platform", "mover", "gate", "bumper", "ledge"};
// Read looks for these in the JSON itself, since a filled LevelRow cannot show whether a value was
// written or is a default.
const char* const kRequired[] = {"level", "theme", "challenge", "dragons", "spawn", "camera", "sky"};
// A dragon turns round on reaching either end: with both ends in one place it would turn every
// frame (the shipped patrols are 1.2 long or more).
constexpr float kMinPatrol = 0.5f;
// Far above the shipped rows (two at most); each obstacle is a sprite and a static collider.
constexpr size_t kMaxObstacles = 16;
// From this level on a catch counts only for the challenge that names its food (before it, every
// catch counts for the first).
constexpr int kNamedFoodsLevel = 4;
const std::string kFirstFood = "Food(Clone)";  // every level starts with it in hand
// A mover slower than this looks stuck; one faster than this no eye can time.
constexpr float kMinMoverSpeed = 0.2f, kMaxMoverSpeed = 8;
// A gate's open or shut time: shorter than this flickers, too short to read or throw through.
constexpr float kMinGateTime = 0.5f, kMaxGateTime = 10;
constexpr float kTrackWidth = 0.36f;  // a mover's track, drawn under it along its way

// Does not return, so the checks below need no else after it. For a bad spawn in the third row the
// message is the place, then "[2].spawn: ", then what was expected. An empty path stands for the
// table as a whole.
[[noreturn]] void Fail(const Json& at, const std::string& path, const std::string& what) {
    throw DataError(at.Where() + ": " + (path.empty() ? "" : path + ": ") + what);
}

// A stream drops trailing zeros, so 0.5 is shown as "0.5" where std::to_string would give
// "0.500000".
std::string Shown(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
std::string Shown(Vec2 v) { return "[" + Shown(v.x) + ", " + Shown(v.y) + "]"; }

// A member, or where it would go: its object.
const Json& Member(const Json& object, const char* key) {
    const Json* v = object.Find(key);
    return v ? *v : object;
}

// Where one box, moving on a patrol line, can overlap another on its own line: the offsets from
// the second box's centre to the first's over every pair of places, a parallelogram.
struct Offsets {
    std::array<Vec2, 4> corners;  // in order round it

    // Neighbouring corners differ by one dragon moving from one end to the other: first the first
    // one, then the second, then each back. Span walks the edges in this order; swapping two
    // corners would turn edges into diagonals and give wrong ranges.
    Offsets(Vec2 a1, Vec2 b1, Vec2 a2, Vec2 b2) : corners{a1 - a2, b1 - a2, b1 - b2, a1 - b2} {}

    // The range of one coordinate (y, or x when `alongX`) over the offsets whose other one lies
    // within `half` either way; empty (low > high) when none does.
    std::pair<float, float> Span(bool alongX, float half) const {
        auto along = [&](Vec2 v) { return alongX ? v.x : v.y; };
        auto across = [&](Vec2 v) { return alongX ? v.y : v.x; };
        // With nothing taken, low stays at infinity and high at minus infinity, which is the empty
        // range that PatrolsApart's comparison reads as no overlap.
        float low = INFINITY, high = -INFINITY;
        auto take = [&](float v) {
            low = std::min(low, v);
            high = std::max(high, v);
        };
        // Cuts the parallelogram with the band and takes the corners of what remains: its own
        // corners inside the band and the points where an edge crosses a side. The lowest and
        // highest values lie at such points. For an edge from across 0, along 0 to across 4, along
        // 8 and a half of 1, the first corner gives 0 and the crossing gives 8 * 1 / 4 = 2. A
        // crossing needs ends strictly on both sides of the line, so the divisor is not zero; a
        // corner exactly on the line is taken by the corner test.
        for (size_t i = 0; i < corners.size(); ++i) {
            Vec2 p = corners[i], q = corners[(i + 1) % corners.size()];
            if (std::fabs(across(p)) <= half) take(along(p));
            for (float side : {-half, half})
                if ((across(p) - side) * (across(q) - side) < 0)
                    take(along(p) + (along(q) - along(p)) * (side - across(p)) / (across(q) - across(p)));
        }
        return {low, high};
    }
};

// What a row says, checked against the level it stands for.
class RowCheck {
public:
    RowCheck(const LevelRow& row, std::string path) : r_(row), path_(std::move(path)) {}

    // The first broken rule throws, so later checks may build on earlier ones. Limits settles the
    // camera and sky before places are measured against them, Spawn comes before the obstacles
    // that must keep clear of it, and Dragons has vouched for the list before the three checks of
    // flight, sleep and distance index into it.
    void All() {
        Theme();
        Challenge();
        FirstThrow();
        Limits();
        Spawn();
        Dragons();
        FlyingDragons();
        SleepingDragons();
        PatrolsApart();
        Obstacles();
        BumpersAndLedges();
        Food();
        Weather();
        SkyTarget();
        Hint();
    }

private:
    const Json& At(const char* key) const { return Member(r_.json, key); }
    std::string Path(const char* key) const { return path_ + "." + key; }
    // The same sum at which BuildScene puts Limite_Right; the two must change together.
    float rightLimit() const { return r_.camera + LevelTable::kReach; }
    float skyBottom() const { return r_.sky - LevelTable::kSkyZoneHalf; }
    // How high a box from x `left` to `right` may reach: below the sky zone where the zone (a band,
    // or a target and its ring) is over it; beside a target, up to the top of the view.
    float CeilingOver(float left, float right) const {
        // Without a skyWidth member the zone is a band over the whole level, so its bottom is the
        // ceiling everywhere. A target 4 wide at x 5 lowers the ceiling from x 3 to 7, widened by
        // the ring's frame on both sides. A box that just touches that edge counts as beside it.
        if (!r_.json.Find("skyWidth")) return skyBottom();
        const float half = r_.skyWidth / 2 + LevelTable::kSkyTargetFrame;
        const bool under = left < r_.skyX + half && right > r_.skyX - half;
        return under ? skyBottom() : LevelTable::kViewTop;
    }

    // The theme also names the folder "themes/<theme>/" for the art and the music file, so a theme
    // added to the list needs those files.
    void Theme() {
        for (const char* t : LevelTable::kThemes)
            if (r_.theme == t) return;
        std::string known;
        for (const char* t : LevelTable::kThemes) known += std::string(known.empty() ? "" : ", ") + QuoteJson(t);
        Fail(At("theme"), Path("theme"), "expected a theme, one of " + known + ", got " + QuoteJson(r_.theme));
    }

    void Challenge() {
        const DesafiosTxt& c = r_.challenge;
        const Json& j = At("challenge");
        std::string at = Path("challenge");
        auto field = [&](const char* key) -> const Json& { return Member(j, key); };
        // GameManager_Script::ListaAdd picks an entry by ondeEstou, so an index of another level
        // would attach this challenge to the wrong scene.
        if (c.ondeEstou != BuildIndex::OfLevel(r_.level))
            Fail(field("ondeEstou"), at + ".ondeEstou",
                 "expected the build index of level " + std::to_string(r_.level) + ", " +
                     std::to_string(BuildIndex::OfLevel(r_.level)) + ", got " + std::to_string(c.ondeEstou));
        // FoodPictureNumber answers 53 for text it does not recognise, which makes it the test for
        // a valid name here.
        for (auto [key, food] : {std::pair{"desafio1Simples", &c.desafio1Simples},
                                 std::pair{"desafio2Especial", &c.desafio2Especial}})
            if (FoodPictureNumber(*food) == 53)
                Fail(field(key), at + "." + key,
                     "expected a food as its copies are named, \"Food(Clone)\" or \"Food1(Clone)\" to "
                     "\"Food52(Clone)\", got " + QuoteJson(*food));
        for (auto [key, count] : {std::pair{"desafioInt1Qtd", c.desafioInt1Qtd},
                                  std::pair{"desafioInt2Qtd", c.desafioInt2Qtd}})
            if (count < 0)
                Fail(field(key), at + "." + key, "expected 0 or more catches, got " + std::to_string(count));
        // From level 4 a food named by both challenges counts for the first only.
        if (r_.level >= kNamedFoodsLevel && c.desafio1Simples == c.desafio2Especial && c.desafioInt2Qtd > 0)
            Fail(field("desafio2Especial"), at + ".desafio2Especial",
                 "expected a food other than challenge 1's: from level 4 its catches count for challenge 1 "
                 "only, so challenge 2 could never be met, got " + QuoteJson(c.desafio2Especial));
        // Added in 64 bits: two counts of 2000000000 would overflow an int32_t. A row may have as
        // many throws as catches, which asks the player for a perfect game.
        int64_t needed = int64_t{c.desafioInt1Qtd} + c.desafioInt2Qtd;
        if (c.numeroJogadas < 1 || c.numeroJogadas < needed)
            Fail(field("numeroJogadas"), at + ".numeroJogadas",
                 "expected at least 1 throw and at least the catches needed (" + std::to_string(needed) +
                     "), got " + std::to_string(c.numeroJogadas));
    }

    // The first food is in hand before the selector can be touched: where no challenge wants it,
    // that throw is spent, and the level gives one throw more than its catches.
    void FirstThrow() {
        const DesafiosTxt& c = r_.challenge;
        // Naming the first food is not enough: with a count of 0 its catch helps nobody and the
        // throw is still spent.
        const bool wanted = r_.level < kNamedFoodsLevel || (c.desafio1Simples == kFirstFood && c.desafioInt1Qtd > 0) ||
                            (c.desafio2Especial == kFirstFood && c.desafioInt2Qtd > 0);
        // If level 6 asks for 2 and 1 catches of other foods, this gives 2 + 1 + 1 = 4, so a row
        // with 3 throws passes Challenge but fails here.
        const int64_t needed = int64_t{c.desafioInt1Qtd} + c.desafioInt2Qtd + 1;
        if (!wanted && c.numeroJogadas < needed)
            Fail(Member(At("challenge"), "numeroJogadas"), Path("challenge") + ".numeroJogadas",
                 "expected at least " + std::to_string(needed) + " throws: no challenge names the first food, " +
                     QuoteJson(kFirstFood) + ", so its throw is spent, besides the " + std::to_string(needed - 1) +
                     " catches; got " + std::to_string(c.numeroJogadas));
    }

    void Limits() {
        // The ranges here are written as "not inside" rather than "outside": comparisons with a
        // NaN are false, so a NaN is refused too.
        if (!(r_.camera >= 0 && r_.camera <= LevelTable::kMaxCamera))
            Fail(At("camera"), Path("camera"),
                 "expected the camera's right bound from 0 to " + Shown(LevelTable::kMaxCamera) + ", got " +
                     Shown(r_.camera));
        // At this height the bottom of the zone lies exactly one dragon's height above the floor,
        // so a dragon standing on the floor just fits. Any lower and Dragons could accept no
        // patrol point at all.
        float lowest = LevelTable::kFloorTop + LevelTable::kDragonHeight + LevelTable::kSkyZoneHalf;
        if (!(r_.sky >= lowest && r_.sky <= 20))
            Fail(At("sky"), Path("sky"),
                 "expected the sky zone's height from " + Shown(lowest) + " (a dragon's height above the "
                 "floor) to 20, got " + Shown(r_.sky));
    }

    void Spawn() {
        auto [left, bottom, right, top] = r_.spawn;
        const Json& j = At("spawn");
        // The row's field holds four numbers whatever was written, so the count has to come from
        // the JSON list.
        if (j.items().size() != 4)
            Fail(j, Path("spawn"), "expected [left, bottom, right, top], got " + j.Describe());
        // Collects the first rule broken, so the message gives one reason. The order matters: the
        // side and height tests assume left is not after right and bottom is not above top.
        std::string what;
        if (!(left <= right && bottom <= top))
            what = "left after right or bottom above top";
        else if (!(left >= -8.4f && right <= 0))
            what = "not in the left half of the starting view (x from -8.4 to 0)";
        else if (!(bottom - LevelTable::kFoodRadius >= LevelTable::kFloorTop &&
                   top + LevelTable::kFoodRadius <= skyBottom()))
            what = "a food there would touch the floor or the sky zone (y from " +
                   Shown(LevelTable::kFloorTop + LevelTable::kFoodRadius) + " to " +
                   Shown(skyBottom() - LevelTable::kFoodRadius) + ")";
        if (!what.empty())
            Fail(j, Path("spawn"), "expected the food's spawn rectangle [left, bottom, right, top]; " + what +
                                       ", got [" + Shown(left) + ", " + Shown(bottom) + ", " + Shown(right) + ", " +
                                       Shown(top) + "]");
    }

    void Dragons() {
        const Json& list = At("dragons");
        // BuildScene reads the first dragon without asking and hands the level controller two slot
        // numbers, so neither an empty list nor a third dragon can be expressed in the scene.
        if (r_.dragons.empty() || r_.dragons.size() > 2)
            Fail(list, Path("dragons"), "expected one or two dragons, got " + list.Describe());
        for (size_t i = 0; i < r_.dragons.size(); ++i) {
            const LevelDragon& d = r_.dragons[i];
            const Json& j = list.items()[i];
            std::string at = Path("dragons") + "[" + std::to_string(i) + "]";
            if (d.slot < 1 || d.slot > 9)
                Fail(Member(j, "slot"), at + ".slot", "expected a dragon slot 1 to 9, got " + std::to_string(d.slot));
            // The slot names a dragon's patrol points, object and patrol class. Two dragons on
            // slot 3 would both ask for "PointA3" and "DragonAnimation3_Script".
            if (i == 1 && d.slot == r_.dragons[0].slot)
                Fail(Member(j, "slot"), at + ".slot",
                     "expected a slot other than the first dragon's, got " + std::to_string(d.slot));
            if (std::find_if(std::begin(kColours), std::end(kColours), [&](const char* c) { return d.colour == c; }) ==
                std::end(kColours))
                Fail(Member(j, "colour"), at + ".colour",
                     "expected a colour \"\", \"Red\" or \"Purple\", got " + QuoteJson(d.colour));
            // A patrol point is where the feet are, so the height of the dragon is added before
            // comparing with the sky zone. Both ends are tested, and the straight way between them
            // stays within the same bounds.
            for (auto [key, point] : {std::pair{"a", d.a}, std::pair{"b", d.b}})
                if (!(point.x >= LevelTable::kLeftLimit && point.x <= rightLimit() &&
                      point.y >= LevelTable::kFloorTop && point.y + LevelTable::kDragonHeight <= skyBottom()))
                    Fail(Member(j, key), at + "." + key,
                         "expected a patrol point between the limits (x from " + Shown(LevelTable::kLeftLimit) +
                             " to " + Shown(rightLimit()) + "), on or above the floor top (y from " +
                             Shown(LevelTable::kFloorTop) + ") with the dragon below the sky zone (y up to " +
                             Shown(skyBottom() - LevelTable::kDragonHeight) + "), got " + Shown(point));
            if (!((d.b - d.a).Length() >= kMinPatrol))
                Fail(Member(j, "b"), at + ".b",
                     "expected a patrol point at least " + Shown(kMinPatrol) + " from a " + Shown(d.a) + ", got " +
                         Shown(d.b));
            if (!(d.speed > 0 && d.speed <= 20))
                Fail(Member(j, "speed"), at + ".speed", "expected a speed above 0, up to 20, got " + Shown(d.speed));
        }
    }

    // A flying dragon is timed by its height: its patrol rises at least as much as it runs, and
    // its bobbing keeps it below the sky zone.
    void FlyingDragons() {
        const Json& list = At("dragons");
        for (size_t i = 0; i < r_.dragons.size(); ++i) {
            const LevelDragon& d = r_.dragons[i];
            if (!d.flies) continue;
            const Json& j = list.items()[i];
            std::string at = Path("dragons") + "[" + std::to_string(i) + "]";
            const Vec2 run = d.b - d.a;
            // From [2, 0] to [3, 2] the dragon rises 2 and runs 1, which passes; to [5, 2] it
            // would run 3 and fail. The absolute values let the patrol go down or to the left as
            // well.
            if (!(std::fabs(run.y) >= std::fabs(run.x)))
                Fail(Member(j, "flies"), at + ".flies",
                     "expected a flying dragon's patrol to rise at least as much as it runs, got a " + Shown(d.a) +
                         " to b " + Shown(d.b));
            const float highest = skyBottom() - LevelTable::kDragonHeight - LevelTable::kHoverBob;
            for (auto [key, point] : {std::pair{"a", d.a}, std::pair{"b", d.b}})
                if (!(point.y <= highest))
                    Fail(Member(j, key), at + "." + key,
                         "expected a flying dragon's patrol point low enough that its bobbing stays below the sky "
                         "zone (y up to " + Shown(highest) + "), got " + Shown(point));
        }
    }

    void SleepingDragons() {
        const Json& list = At("dragons");
        for (size_t i = 0; i < r_.dragons.size(); ++i) {
            const LevelDragon& d = r_.dragons[i];
            const Json& j = list.items()[i];
            std::string at = Path("dragons") + "[" + std::to_string(i) + "].sleeps";
            // Asks the JSON, not the field, so that an empty list written in the row is refused
            // rather than taken as a dragon that stays awake.
            if (!j.Find("sleeps")) continue;
            if (d.flies)
                Fail(Member(j, "sleeps"), at, "expected no sleep for a flying dragon: it would sleep in the air");
            const bool paired = d.sleeps.size() == 2;
            // The pair is tested first; the short circuit keeps the two reads after it from going
            // past the end of a list that is too short.
            if (!paired || !(d.sleeps[0] >= LevelTable::kMinAwake && d.sleeps[0] <= LevelTable::kMaxAwake) ||
                !(d.sleeps[1] >= LevelTable::kMinAsleep && d.sleeps[1] <= LevelTable::kMaxAsleep))
                Fail(Member(j, "sleeps"), at,
                     "expected [awake, asleep] seconds, awake from " + Shown(LevelTable::kMinAwake) + " to " +
                         Shown(LevelTable::kMaxAwake) + " and asleep from " + Shown(LevelTable::kMinAsleep) + " to " +
                         Shown(LevelTable::kMaxAsleep) + ", got " +
                         (paired ? "[" + Shown(d.sleeps[0]) + ", " + Shown(d.sleeps[1]) + "]" : Member(j, "sleeps").Describe()));
        }
    }

    // Two dragons drawn over each other read as one blot: each one's box, swept along its
    // patrol, keeps clear of the other's, side by side or one above the other.
    void PatrolsApart() {
        if (r_.dragons.size() != 2) return;
        const LevelDragon &first = r_.dragons[0], &second = r_.dragons[1];
        // Patrol points lie at the feet, so the sprite's offset is added to get the centres of the
        // drawn boxes, which is what the distances below are measured between.
        const Vec2 size = LevelTable::kDragonSpriteSize, centre = LevelTable::kDragonSpriteOffset;
        // A flier's box reaches higher, by its beating wings: its centre rises by half of that.
        auto above = [](const LevelDragon& d) { return d.flies ? LevelTable::kHoverReach : 0.0f; };
        const Vec2 centre1 = centre + Vec2{0, above(first) / 2}, centre2 = centre + Vec2{0, above(second) / 2};
        // Two boxes are clear when their centres are this far apart in x or in y: half of each
        // box, which for equal boxes makes one full size, plus the gap. A flier's extra height
        // counts by half, since half of it lies on the side of its centre that faces the other.
        const Vec2 reach = size + Vec2{LevelTable::kDragonGap,
                                       LevelTable::kDragonGap + (above(first) + above(second)) / 2};  // centre to centre
        // Takes in each pair of places the two can be in, whatever their speeds or starting
        // moments, so changing a speed cannot bring an accepted pair together.
        const Offsets offsets(first.a + centre1, first.b + centre1, second.a + centre2, second.b + centre2);
        constexpr float kTouch = 1e-4f;  // boxes that only touch, to within rounding, are apart
        // First the heights the first dragon can have over the second while their columns overlap.
        // They clash if that range reaches inside plus or minus reach.y. With a reach of 2, a
        // range from 2.5 to 4 is clear, and one from 1 to 4 is not. An empty range fails the
        // comparison, which is right for dragons that do not meet sideways.
        auto [lowY, highY] = offsets.Span(false, reach.x - kTouch);
        if (!(lowY < reach.y - kTouch && highY > kTouch - reach.y)) return;
        // Needed for the message alone: the same range sideways, among the places where the
        // heights overlap.
        auto [lowX, highX] = offsets.Span(true, reach.y - kTouch);
        // How far the second patrol would have to move, in hundredths as the table writes them.
        auto shift = [](float v) { return Shown(std::ceil(v * 100 - 0.01f) / 100); };
        // Moving the second dragon up lowers the offsets. With heights from 0 to 1 and a reach of
        // 2 it clears the first by going 1 + 2 = 3 higher or 2 - 0 = 2 lower.
        Fail(At("dragons").items()[1], Path("dragons") + "[1]",
             "expected a patrol apart from the first dragon's: each dragon is drawn " + Shown(size.x) + " by " +
                 Shown(size.y) + " from " + Shown(size.y / 2 - centre.y) + " below its feet, and the two boxes, " +
                 "swept from a to b, keep " + Shown(LevelTable::kDragonGap) + " apart; this one would clear it " +
                 shift(highY + reach.y) + " higher or " + shift(reach.y - lowY) + " lower, or " +
                 shift(highX + reach.x) + " farther right or " + shift(reach.x - lowX) + " farther left");
    }

    void Obstacles() {
        const Json& list = At("obstacles");
        if (r_.obstacles.size() > kMaxObstacles)
            Fail(list, Path("obstacles"),
                 "expected at most " + std::to_string(kMaxObstacles) + " obstacles, got " +
                     std::to_string(r_.obstacles.size()));
        for (size_t i = 0; i < r_.obstacles.size(); ++i) {
            const LevelObstacle& o = r_.obstacles[i];
            const Json& j = list.items()[i];
            std::string at = ObstaclePath(i);
            if (std::find(std::begin(kObstacleKinds), std::end(kObstacleKinds), o.kind) == std::end(kObstacleKinds))
                Fail(Member(j, "kind"), at + ".kind",
                     "expected \"block\", \"platform\", \"mover\", \"gate\", \"bumper\" or \"ledge\", got " +
                         QuoteJson(o.kind));
            if (!(o.size.x > 0 && o.size.y > 0 && o.size.x <= 20 && o.size.y <= 20))
                Fail(Member(j, "size"), at + ".size",
                     "expected a width and a height above 0, up to 20, got " + Shown(o.size));
            // The row gives the centre, so [4, 0] with size [2, 1] covers [3, -0.5] to [5, 0.5].
            // The size is checked just before, as a negative one would swap these corners and slip
            // through the limit tests.
            Vec2 low = o.at - o.size * 0.5f, high = o.at + o.size * 0.5f;
            BoxInLimits(Member(j, "at"), at + ".at", low, high);
            BoxClearOfSpawn(Member(j, "at"), at + ".at", low, high);
        }
        // These two go through the list again once the kind, size and starting place of each
        // obstacle are known to be good.
        Movers();
        Gates();
    }

    // Counts from 0 like the JSON list, while the scene's names count from 1: obstacles[0] becomes
    // "Obstacle1".
    std::string ObstaclePath(size_t i) const { return Path("obstacles") + "[" + std::to_string(i) + "]"; }

    void BoxInLimits(const Json& where, const std::string& path, Vec2 low, Vec2 high) const {
        // The ceiling depends on the box's own width and place, so a box beside a sky target may
        // stand higher than one under it. The small slack at the floor lets a box resting exactly
        // on it pass, though centre minus half the height may round to just below.
        const float ceiling = CeilingOver(low.x, high.x);
        if (!(low.x >= LevelTable::kLeftLimit && high.x <= rightLimit() && low.y >= LevelTable::kFloorTop - 1e-4f &&
              high.y <= ceiling))
            Fail(where, path,
                 "expected the box between the limits (x from " + Shown(LevelTable::kLeftLimit) + " to " +
                     Shown(rightLimit()) + "), on or above the floor top (y from " + Shown(LevelTable::kFloorTop) +
                     ") and below the sky zone (y up to " + Shown(ceiling) + "), got " + Shown(low) + " to " +
                     Shown(high));
    }

    void BoxClearOfSpawn(const Json& where, const std::string& path, Vec2 low, Vec2 high) const {
        auto [left, bottom, right, top] = r_.spawn;
        float r = LevelTable::kFoodRadius;
        // The rectangle is grown by the food's radius on the four sides, since it bounds the
        // food's centre. The comparisons are strict, so a box that only touches the grown
        // rectangle is accepted.
        if (low.x < right + r && high.x > left - r && low.y < top + r && high.y > bottom - r)
            Fail(where, path, "expected the box clear of the food's spawn rectangle, got " + Shown(low) + " to " +
                                  Shown(high));
    }

    // Members that only one kind reads: on another they would be a slip that silently does nothing.
    void OnlyFor(const Json& j, const std::string& at, const LevelObstacle& o, const char* kind,
                 std::initializer_list<const char*> keys) const {
        // The failure is placed at the stray member's own value, and the first one found ends the
        // check.
        for (const char* key : keys)
            if (const Json* v = j.Find(key))
                Fail(*v, at + "." + key, std::string("expected no \"") + key + "\" on a " + QuoteJson(o.kind) +
                                             ": only a \"" + kind + "\" has one");
    }

    // A mover slides its box from at to to and back: all of that way lies within the limits and
    // clear of where the food is made.
    void Movers() {
        const Json& list = At("obstacles");
        for (size_t i = 0; i < r_.obstacles.size(); ++i) {
            const LevelObstacle& o = r_.obstacles[i];
            const Json& j = list.items()[i];
            const std::string at = ObstaclePath(i);
            if (o.kind != "mover") {
                OnlyFor(j, at, o, "mover", {"to", "speed"});
                continue;
            }
            // Asked for by name, because a row without it would leave the field at its default,
            // which would then be judged as if it had been written.
            if (!j.Find("to")) Fail(j, at, "expected a \"to\" member: the far end of the mover's way");
            const Json& to = Member(j, "to");
            // Besides keeping the mover from turning on the spot, this keeps the way's length
            // above zero, which TrackObject divides by.
            if (!((o.to - o.at).Length() >= kMinPatrol))
                Fail(to, at + ".to",
                     "expected a far end at least " + Shown(kMinPatrol) + " from at " + Shown(o.at) + ", got " +
                         Shown(o.to));
            const Vec2 half = o.size * 0.5f;
            BoxInLimits(to, at + ".to", o.to - half, o.to + half);
            // The box round both ends. From [2, 0] to [4, 2] with size [1, 1] it is [1.5, -0.5] to
            // [4.5, 2.5]. On a slanting way it also holds corners the mover does not sweep, so the
            // test is on the strict side.
            const Vec2 low{std::min(o.at.x, o.to.x) - half.x, std::min(o.at.y, o.to.y) - half.y};
            const Vec2 high{std::max(o.at.x, o.to.x) + half.x, std::max(o.at.y, o.to.y) + half.y};
            BoxClearOfSpawn(to, at + ".to", low, high);
            if (!(o.speed >= kMinMoverSpeed && o.speed <= kMaxMoverSpeed))
                Fail(Member(j, "speed"), at + ".speed",
                     "expected a speed from " + Shown(kMinMoverSpeed) + " to " + Shown(kMaxMoverSpeed) +
                         " units a second, got " + Shown(o.speed));
        }
    }

    // A gate's rhythm: open and shut each long enough to read and to throw through.
    void Gates() {
        const Json& list = At("obstacles");
        for (size_t i = 0; i < r_.obstacles.size(); ++i) {
            const LevelObstacle& o = r_.obstacles[i];
            const Json& j = list.items()[i];
            const std::string at = ObstaclePath(i);
            if (o.kind != "gate") {
                OnlyFor(j, at, o, "gate", {"open", "shut", "phase"});
                continue;
            }
            for (auto [key, seconds] : {std::pair{"open", o.open}, std::pair{"shut", o.shut}})
                if (!(seconds >= kMinGateTime && seconds <= kMaxGateTime))
                    Fail(Member(j, key), at + "." + key,
                         std::string("expected the seconds ") + (key[0] == 'o' ? "open" : "shut") + " in each cycle, from " +
                             Shown(kMinGateTime) + " to " + Shown(kMaxGateTime) + ", got " + Shown(seconds));
            // A phase equal to the full cycle would be the same moment as 0. With open 2 and shut
            // 1.5 the phase may be from 0 to just under 3.5. Both times have passed their own test
            // by now, so the sum is positive and 0 is accepted.
            if (!(o.phase >= 0 && o.phase < o.open + o.shut))
                Fail(Member(j, "phase"), at + ".phase",
                     "expected the seconds into its cycle it starts at, from 0 to below open + shut (" +
                         Shown(o.open + o.shut) + "), got " + Shown(o.phase));
        }
    }

    void BumpersAndLedges() {
        const Json& list = At("obstacles");
        for (size_t i = 0; i < r_.obstacles.size(); ++i) {
            const LevelObstacle& o = r_.obstacles[i];
            // The other kinds need no more than the size above 0 that Obstacles has asked for.
            if (o.kind != "bumper" && o.kind != "ledge") continue;
            const float least = LevelTable::kMinSpringyOrBrittleSide;
            if (!(o.size.x >= least && o.size.y >= least))
                Fail(Member(list.items()[i], "size"), Path("obstacles") + "[" + std::to_string(i) + "].size",
                     "expected a " + o.kind + " at least " + Shown(least) + " wide and high, got " + Shown(o.size));
        }
    }

    void Food() {
        const Json& j = At("food");
        bool first = r_.level == 1;  // the game makes the first food of every later level itself
        // BuildScene places the food whenever the list holds two numbers, so this pair of tests is
        // what keeps a second food out of the later levels.
        if (first && r_.food.size() != 2)
            Fail(j, Path("food"), "expected [x, y]: the first level's first food lies in its scene");
        if (!first && !r_.food.empty())
            Fail(j, Path("food"),
                 "expected no food: only the first level's lies in its scene, the game makes the others");
        if (first) {
            auto [left, bottom, right, top] = r_.spawn;
            // Reached by level 1 alone, and after its list was found to hold two numbers, so both
            // reads are within it.
            Vec2 f{r_.food[0], r_.food[1]};
            if (!(f.x >= left && f.x <= right && f.y >= bottom && f.y <= top))
                Fail(j, Path("food"), "expected a point of the spawn rectangle, got " + Shown(f));
        }
    }

    void Weather() {
        if (!(std::fabs(r_.wind) <= LevelTable::kMaxWind))
            Fail(At("wind"), Path("wind"),
                 "expected a wind from " + Shown(-LevelTable::kMaxWind) + " (to the left) to " +
                     Shown(LevelTable::kMaxWind) + " (to the right) units/s^2, got " + Shown(r_.wind));
        // The upper end is the default pull itself: a row can make the world lighter, not heavier.
        if (!(r_.gravity >= LevelTable::kMinGravity && r_.gravity <= LevelRow::kDefaultFall))
            Fail(At("gravity"), Path("gravity"),
                 "expected a downward pull from " + Shown(LevelTable::kMinGravity) + " to " +
                     Shown(LevelRow::kDefaultFall) + " units/s^2, got " + Shown(r_.gravity));
    }

    void SkyTarget() {
        const Json *x = r_.json.Find("skyX"), *width = r_.json.Find("skyWidth");
        // Each side is true when its member is absent, so they differ when exactly one of the pair
        // is written. The failure points at the one that is there.
        if (!x != !width)
            Fail(x ? *x : *width, Path(x ? "skyX" : "skyWidth"),
                 "expected skyX and skyWidth together, the sky target's centre x and its width");
        if (!x) return;
        const float w = r_.skyWidth;
        if (!(w >= LevelTable::kSkyTargetMinWidth && w <= LevelTable::kSkyTargetMaxWidth))
            Fail(*width, Path("skyWidth"),
                 "expected the sky target's width from " + Shown(LevelTable::kSkyTargetMinWidth) + " (the food is " +
                     Shown(2 * LevelTable::kFoodRadius) + " across) to " + Shown(LevelTable::kSkyTargetMaxWidth) +
                     ", got " + Shown(w));
        // A ring cut by the top of the view reads as no target at all.
        const float highest = LevelTable::kViewTop - LevelTable::kSkyZoneHalf - LevelTable::kSkyTargetFrame;
        // Only rows with a target come this far. They need a lower zone than the 20 that Limits
        // accepts, because the ring reaches above it.
        if (r_.sky > highest)
            Fail(At("sky"), Path("sky"),
                 "expected the sky zone up to " + Shown(highest) + " with a sky target, whose ring is drawn to " +
                     Shown(LevelTable::kSkyZoneHalf + LevelTable::kSkyTargetFrame) + " above it and must stay in "
                     "view (up to " + Shown(LevelTable::kViewTop) + "), got " + Shown(r_.sky));
        // The target itself has to lie inside the limits; its ring may stick out. One 4 wide at x
        // 5 needs the limits to hold x 3 to 7.
        if (!(r_.skyX - w / 2 >= LevelTable::kLeftLimit && r_.skyX + w / 2 <= rightLimit()))
            Fail(*x, Path("skyX"),
                 "expected the sky target between the limits (x from " + Shown(LevelTable::kLeftLimit + w / 2) +
                     " to " + Shown(rightLimit() - w / 2) + " for its width " + Shown(w) + "), got " + Shown(r_.skyX));
    }

    void Hint() {
        const std::string& key = r_.hint;
        if (!r_.json.Find("hint")) return;
        // A hint that is written but empty fails, while a row without one has returned above. The
        // key becomes part of a file name, so dots, slashes and capitals are refused; the plain
        // ranges also leave the locale out of it.
        const bool named = !key.empty() && key.size() <= LevelTable::kMaxHintKey &&
                           std::all_of(key.begin(), key.end(), [](char c) {
                               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
                           });
        if (!named)
            Fail(At("hint"), Path("hint"),
                 "expected a hint's key, 1 to " + std::to_string(LevelTable::kMaxHintKey) +
                     " of a-z, 0-9 and _ (its picture is ui/hints/<key>.svg), got " + QuoteJson(key));
    }

    // A reference, so the row must outlive the check, as it does in Read, where the row is moved
    // into the table after All has returned.
    const LevelRow& r_;
    std::string path_;
};

// Json values made up at the place of `at`.
class Maker {
public:
    using Members = std::initializer_list<std::pair<const char*, Json>>;

    // Keeps a reference to the Json it is given, which must therefore outlive the Maker. The
    // values made take their place from it, so trouble with a generated scene can be traced to the
    // table's row.
    explicit Maker(const Json& at) : at_(at) {}
    Json Str(const std::string& s) const { return Json::String(s, at_); }
    // Rounds to five decimals, which removes the noise of widening a float: 0.36f is about
    // 0.3600000143 as a double, becomes 36000 after scaling and rounding, and is written as 0.36.
    Json Num(double v) const { return Json::Number(std::round(v * 1e5) / 1e5, at_); }
    Json Vec(Vec2 v) const { return List({Num(v.x), Num(v.y)}); }
    Json List(std::initializer_list<Json> items) const {
        Json list = Json::Array(at_);
        for (const Json& item : items) list.items().push_back(item);
        return list;
    }
    Json Obj(Members members) const {
        Json o = Json::Object(at_);
        for (const auto& [key, value] : members) o.Set(key, value);
        return o;
    }
    Json Component(const char* type, Members fields) const {
        Json c = Obj({{"type", Str(type)}});
        for (const auto& [key, value] : fields) c.Set(key, value);
        return c;
    }
    // An object, a placement or a change of one: its members, then its components.
    Json Object(Members members, std::initializer_list<Json> components = {}) const {
        Json o = Obj(members);
        // With no components the member is left out, so a change such as Left's holds a position
        // and nothing else.
        if (components.size() > 0) o.Set("components", List(components));
        return o;
    }

private:
    const Json& at_;
};

// One obstacle of a row: its box, its art and what it does to a food.
Json ObstacleObject(const LevelObstacle& o, const Json& place, const std::string& art, size_t number) {
    Maker at(place);
    const std::string name = "Obstacle" + std::to_string(number);
    // The picture takes the same size as the collider, so what the player sees is what the food
    // hits.
    const Json look = at.Component("SpriteRenderer", {{"sprite", at.Str(art + o.kind + ".svg")}, {"size", at.Vec(o.size)}});
    if (o.kind == "bumper") {
        // Not tagged as the floor: the food flies on, all its speed given back and none lost to
        // rubbing. Its picture is a child, so that the squash leaves the collider as it is.
        Json bumper = at.Object(
            {{"name", at.Str(name)}, {"layer", at.Num(kIgnoreRaycastLayer)}, {"position", at.Vec(o.at)}},
            {at.Component("BoxCollider2D", {{"size", at.Vec(o.size)}, {"friction", at.Num(0)}, {"bounciness", at.Num(1)}}),
             at.Component("Bumper_Script",
                          {{"somBate", at.Str("sound/bounce.wav")}, {"mola", at.Str(name + "/Look")}})});
        Json spring = at.Component("Pulse", {{"peak", at.Vec({0.85f, 1.12f})}, {"duration", at.Num(0.25)}});
        // The child must keep the name "Look": the bumper's mola points to it by path,
        // "Obstacle2/Look" for the second obstacle.
        bumper.Set("children", at.List({at.Object({{"name", at.Str("Look")}}, {look, spring})}));
        return bumper;
    }
    // Tagged as the floor: a food that lands on it is spent, rather than resting there for ever.
    // Like the floor, it leaves the pointer alone: a drag may begin or end over it.
    Json box = at.Object({{"name", at.Str(name)},
                          {"tag", at.Str("PISO")},
                          {"layer", at.Num(kIgnoreRaycastLayer)},
                          {"position", at.Vec(o.at)}},
                         {look, at.Component("BoxCollider2D", {{"size", at.Vec(o.size)}}),
                          at.Component("AudioPiso_Script", {})});
    if (o.kind == "ledge") {
        // Its pieces: the ledge's own picture in small bits, falling out of its box.
        const float across = std::min(o.size.x, o.size.y);
        // The pieces scale with the ledge's shorter side, within bounds. A side of 0.5 gives
        // pieces of 0.3 shrinking to 0.2; a side of 2 would give 1.2 and 0.8 and is held to 0.6
        // and 0.4.
        Json burst = at.Obj({{"sprites", at.List({at.Str(art + "ledge_piece.svg")})},
                             {"count", at.Num(14)},
                             {"life", at.Num(0.9)},
                             {"lifeSpread", at.Num(0.2)},
                             {"speed", at.Num(3)},
                             {"speedSpread", at.Num(1.5)},
                             {"spread", at.Num(140)},
                             {"gravity", at.Num(14)},
                             {"size", at.Num(std::clamp(across * 0.6f, 0.25f, 0.6f))},
                             {"endSize", at.Num(std::clamp(across * 0.4f, 0.15f, 0.4f))},
                             {"spin", at.Num(360)},
                             {"area", at.Vec(o.size)}});
        // The emitter does not fire at the start. Ledge_Script is given this same object's name as
        // pedacos, so it can find the emitter here.
        box.Find("components")->items().push_back(
            at.Component("ParticleEmitter", {{"burst", burst}, {"emitOnStart", Json::Bool(false, place)}}));
        box.Find("components")->items().push_back(
            at.Component("Ledge_Script", {{"somQuebra", at.Str("sound/crack.wav")}, {"pedacos", at.Str(name)}}));
    }
    // A reference, so that the parts added below land in the box itself; a copy would be lost.
    Json& components = *box.Find("components");
    if (o.kind == "mover") {
        components.items().push_back(at.Component("Rigidbody2D", {{"bodyType", at.Num(1)}}));
        // The two ends are the ones Movers has checked, and the starting position equals pointA.
        components.items().push_back(at.Component(
            "Mover_Script", {{"pointA", at.Vec(o.at)}, {"pointB", at.Vec(o.to)}, {"speed", at.Num(o.speed)}}));
    } else if (o.kind == "gate") {
        // The shut picture is the one the sprite already has, since the kind is "gate"; the other
        // two have names of their own and must exist in the theme's folder too.
        components.items().push_back(at.Component("Gate_Script", {{"open", at.Num(o.open)},
                                                                  {"shut", at.Num(o.shut)},
                                                                  {"phase", at.Num(o.phase)},
                                                                  {"shutLook", at.Str(art + "gate.svg")},
                                                                  {"openLook", at.Str(art + "gate_open.svg")},
                                                                  {"warnLook", at.Str(art + "gate_warn.svg")}}));
    }
    return box;
}

// A mover's track, under it: the whole way its box sweeps.
Json TrackObject(const LevelObstacle& o, const Json& place, const std::string& art, size_t number) {
    Maker at(place);
    const Vec2 way = o.to - o.at;
    const float length = way.Length();
    const Vec2 along = way / length;
    // How much of the box lies along the way, half of it sticking out past each end. A box [2,
    // 0.5] adds 2 on a level way and 0.5 on an upright one, so a level way of 4 gets a track of 6.
    const float reach = std::abs(along.x) * o.size.x + std::abs(along.y) * o.size.y;
    // Centred halfway between the ends and turned to the way's angle in degrees: a mover going
    // straight up gives 90. The order of -1 draws it under the obstacle.
    return at.Object({{"name", at.Str("Obstacle" + std::to_string(number) + "Track")},
                      {"layer", at.Num(kIgnoreRaycastLayer)},
                      {"position", at.Vec((o.at + o.to) * 0.5f)},
                      {"rotation", at.Num(std::atan2(way.y, way.x) * 180 / 3.14159265358979)}},
                     {at.Component("SpriteRenderer", {{"sprite", at.Str(art + "track.svg")},
                                                      {"size", at.Vec({length + reach, kTrackWidth})},
                                                      {"sortingOrder", at.Num(-1)}})});
}

}  // namespace

LevelTable LevelTable::Parse(std::string_view text, const std::string& file) {
    return Read(Json::Parse(text, file));
}

LevelTable LevelTable::Read(const Json& table, int from, int to) {
    if (!table.isArray()) Fail(table, "", "expected a table: a list of level rows, got " + table.Describe());
    LevelTable t;
    t.from_ = from;
    DataNames names;
    // Levels 1 to 10 want 10 rows. A range that ends before it starts is held at 0 before the
    // cast, as a negative number would turn into a huge size and let each extra row through.
    size_t wanted = static_cast<size_t>(std::max(0, to - from + 1));
    for (size_t i = 0; i < table.items().size(); ++i) {
        const Json& j = table.items()[i];
        std::string path = "[" + std::to_string(i) + "]";
        int level = from + static_cast<int>(i);
        if (i >= wanted) Fail(j, path, "expected no row after level " + std::to_string(to));
        if (!j.isObject()) Fail(j, path, "expected a level row {\"level\": ..., ...}, got " + j.Describe());
        LevelRow row;
        // Comes before the search for required members, so a value that cannot be read is reported
        // ahead of one that is absent.
        FieldReader(j, path, names).Read(row);
        for (const char* key : kRequired)
            if (!j.Find(key)) Fail(j, path, "expected a \"" + std::string(key) + "\" member");
        // Row finds a level by its position alone, so a row out of order would serve the wrong
        // level. With from at 1, the third row must say level 3.
        if (row.level != level)
            Fail(*j.Find("level"), path + ".level",
                 "expected level " + std::to_string(level) + " here (one row per level, in order), got " +
                     std::to_string(row.level));
        // Set before the check, because RowCheck looks for members in this JSON to tell what was
        // written and to place its messages; BuildScene uses it later for the same purpose.
        row.json = j;
        RowCheck(row, path).All();
        t.rows_.push_back(std::move(row));
    }
    // Too many rows were refused inside the loop, so here the table can only be short. Eight rows
    // from level 1 give "ends after level 8".
    if (t.rows_.size() < wanted)
        Fail(table, "",
             "expected one row per level from " + std::to_string(from) + " to " + std::to_string(to) +
                 "; the table ends after level " + std::to_string(from - 1 + static_cast<int>(t.rows_.size())));
    return t;
}

const LevelRow& LevelTable::Row(int level) const {
    // A level below from_ would wrap round to a huge index; the test below refuses it by comparing
    // the levels themselves. The reference returned is good for as long as the table lives.
    size_t i = static_cast<size_t>(level - from_);
    if (level < from_ || i >= rows_.size())
        throw DataError("the level table has no row for level " + std::to_string(level));
    return rows_[i];
}

// Returns a scene that extends the base level. Overrides change objects the base already has,
// found by name or by path, and objects are added to it. The row is used as it stands, without
// testing it again.
Json LevelTable::BuildScene(int level) const {
    const LevelRow& r = Row(level);
    const Json& row = r.json;
    // Each value is placed at the member it comes from.
    Maker m(row), theme(Member(row, "theme")), camera(Member(row, "camera")), sky(Member(row, "sky")),
        spawn(Member(row, "spawn"));
    const std::string art = "themes/" + r.theme + "/";
    const auto [left, bottom, right, top] = r.spawn;
    const float middle = r.camera / 2;  // the floor and the sky zone span the level from there

    Json overrides = Json::Object(row);
    // A level with one dragon passes 0 for the second, a number StartDragonSlot refuses, so no
    // second dragon starts.
    const int32_t second = r.dragons.size() > 1 ? r.dragons[1].slot : 0;
    overrides.Set("LevelController", m.Object({}, {m.Component("ControllerLevel_Script",
                                                               {{"numDragonScript", m.Num(r.dragons[0].slot)},
                                                                {"numDragonScript2", m.Num(second)}})}));
    overrides.Set("Main Camera/Sky",
                  theme.Object({}, {theme.Component("SpriteRenderer", {{"sprite", theme.Str(art + "sky.svg")}})}));
    // The camera's range runs from 0 to r.camera, so this centre and width cover it with
    // kFloorDrawnBeyond to spare at both ends. A short level still gets a floor 36 wide.
    overrides.Set("Piso", theme.Object({{"position", camera.Vec({middle, -4})}},
                                       {theme.Component("SpriteRenderer",
                                                        {{"sprite", theme.Str(art + "floor.svg")},
                                                         {"size", camera.Vec({std::max(36.0f, r.camera + 2 * kFloorDrawnBeyond), 2})}})}));
    const float zoneHeight = 2 * kSkyZoneHalf;
    if (r.skyWidth > 0) {
        // A target to throw through, framed by the world's ring of stars.
        Maker at(Member(row, "skyX"));
        const float frame = 2 * kSkyTargetFrame;
        // The collider has the target's own size while the picture is larger by the frame on each
        // side, so the ring is seen but does not count as a hit.
        overrides.Set("SkyZone",
                      at.Object({{"position", sky.Vec({r.skyX, r.sky})}},
                                {at.Component("BoxCollider2D", {{"size", at.Vec({r.skyWidth, zoneHeight})}}),
                                 at.Component("SpriteRenderer", {{"sprite", theme.Str(art + "skytarget.svg")},
                                                                 {"size", at.Vec({r.skyWidth + frame, zoneHeight + frame})}})}));
    } else {
        // The band reaches 12 beyond both ends of the camera's range: with a camera bound of 10 it
        // is 34 wide round x 5, from -12 to 22. The sprite itself is not changed, only its size.
        overrides.Set("SkyZone",
                      sky.Object({{"position", sky.Vec({middle, r.sky})}},
                                 {sky.Component("BoxCollider2D", {{"size", camera.Vec({r.camera + 24, zoneHeight})}}),
                                  sky.Component("SpriteRenderer", {{"size", camera.Vec({r.camera + 24, zoneHeight})}})}));
    }
    if (!r.hint.empty()) {
        Maker at(Member(row, "hint"));
        overrides.Set("Hint", at.Object({}, {at.Component("LevelHint", {{"key", at.Str(r.hint)}})}));
    }
    overrides.Set("WorldMusic", theme.Object({}, {theme.Component("WorldTrack",
                                                                  {{"musica", theme.Str("sound/music/" + r.theme + ".ogg")}})}));
    // The spawn rectangle goes out as four markers, with x on Right and Left and y on Top and
    // Bottom. GameManager_Script::NascFood draws its random point between two x bounds and two y
    // bounds in the same way.
    overrides.Set("Right", spawn.Object({{"position", spawn.Vec({right, 0})}}));
    overrides.Set("Left", spawn.Object({{"position", spawn.Vec({left, 0})}}));
    overrides.Set("Top", spawn.Object({{"position", spawn.Vec({0, top})}}));
    overrides.Set("Bottom", spawn.Object({{"position", spawn.Vec({0, bottom})}}));
    overrides.Set("CameraRight", camera.Object({{"position", camera.Vec({r.camera, 0})}}));
    overrides.Set("Limite_Right", camera.Object({{"position", camera.Vec({r.camera + kReach, 0})}}));

    Json objects = Json::Array(row);
    const Json& dragons = Member(row, "dragons");
    for (size_t i = 0; i < r.dragons.size(); ++i) {
        const LevelDragon& d = r.dragons[i];
        Maker at(dragons.items()[i]);
        std::string slot = std::to_string(d.slot);
        // The dragon templates look their patrol points up by these names.
        objects.items().push_back(at.Object({{"name", at.Str("PointA" + slot)}, {"position", at.Vec(d.a)}}));
        objects.items().push_back(at.Object({{"name", at.Str("PointB" + slot)}, {"position", at.Vec(d.b)}}));
        // The template has the colour in its name and the object does not: a red dragon in slot 3
        // is made from "Dragon3Red" and called "Dragon3". It starts at its patrol's first end.
        Json dragon = at.Object({{"template", at.Str("Dragon" + slot + d.colour)},
                                 {"name", at.Str("Dragon" + slot)},
                                 {"position", at.Vec(d.a)}},
                                {at.Component(("DragonAnimation" + slot + "_Script").c_str(), {{"speed", at.Num(d.speed)}})});
        // Refers to the patrol component, the first in the list. The push for a flying dragon may
        // move the list's storage, so a flier's patrol has to be changed before it.
        Json& patrol = dragon.Find("components")->items()[0];
        if (d.flies) {
            patrol.Set("voa", Json::Bool(true, dragons.items()[i]));
            // Before the countdown ends it already hangs in the air.
            dragon.Find("components")->items().push_back(at.Component("Animator", {{"defaultState", at.Str("Voar_Fechado")}}));
        }
        // SleepingDragons refuses a flier that sleeps, so no component has been added when this
        // runs and patrol still refers to the right one.
        if (d.sleeps.size() == 2) {
            patrol.Set("tempoAcordado", at.Num(d.sleeps[0]));
            patrol.Set("tempoDormindo", at.Num(d.sleeps[1]));
        }
        objects.items().push_back(dragon);
    }
    // When the row has no obstacles this is the row itself, which does no harm: the loop runs over
    // the parsed list, which is then empty.
    const Json& obstacles = Member(row, "obstacles");
    for (size_t i = 0; i < r.obstacles.size(); ++i) {
        // The track shares its obstacle's number: "Obstacle2Track" goes with "Obstacle2".
        if (r.obstacles[i].kind == "mover")
            objects.items().push_back(TrackObject(r.obstacles[i], obstacles.items()[i], art, i + 1));
        objects.items().push_back(ObstacleObject(r.obstacles[i], obstacles.items()[i], art, i + 1));
    }
    // The object bears the name a copy made during play would have, so challenges that name
    // "Food(Clone)" count it as well.
    if (r.food.size() == 2) {
        Maker at(Member(row, "food"));
        objects.items().push_back(at.Object({{"template", at.Str("Food")},
                                             {"name", at.Str("Food(Clone)")},
                                             {"position", at.Vec({r.food[0], r.food[1]})}}));
    }
    if (r.tutorial) {
        Maker at(Member(row, "tutorial"));
        objects.items().push_back(at.Object({{"template", at.Str("Tutorial")}}));
    }
    Json scene = m.Object({{"extends", m.Str("levels/base.json")}, {"overrides", overrides}, {"objects", objects}});
    // Comes last because AddWeather edits the finished scene: it adds to the objects member, which
    // must already be there.
    if (r.hasWeather()) AddWeather(r, scene);
    return scene;
}

void LevelTable::AddWeather(const LevelRow& r, Json& scene) {
    // The wind becomes a steady sideways pull. A wind of -1.5 with a gravity of 9 gives [-1.5,
    // -9].
    Maker m(r.json), wind(Member(r.json, "wind")), fall(Member(r.json, "gravity"));
    // The world's pull, which the flight, the dots and the bot's aim all read.
    scene.Set("settings", m.Obj({{"gravity", m.Vec({r.wind, -r.gravity})}}));
    Json& objects = *scene.Find("objects");
    const std::string art = "themes/" + r.theme + "/";
    const float middle = r.camera / 2;
    // Shared by streaks and feathers. Life and speed vary by a quarter of their value, so a life
    // of 2.2 gets a spread of 0.55. A particle without spin is turned along its path, as the
    // streaks are; the spinning feathers are not. The end size equals the size, leaving the fade
    // to end it.
    auto burst = [&](const Maker& at, const char* sprite, float life, float speed, float direction, float spread,
                     float size, float spin, Vec2 area) {
        return at.Obj({{"sprites", at.List({at.Str(art + sprite)})}, {"count", at.Num(1)}, {"life", at.Num(life)},
                       {"lifeSpread", at.Num(life * 0.25f)}, {"speed", at.Num(speed)},
                       {"speedSpread", at.Num(speed * 0.25f)}, {"direction", at.Num(direction)},
                       {"spread", at.Num(spread)}, {"size", at.Num(size)}, {"endSize", at.Num(size)},
                       {"spin", at.Num(spin)}, {"fadeAfter", at.Num(0.6)}, {"area", at.Vec(area)},
                       {"alongPath", Json::Bool(spin == 0, r.json)}});
    };
    if (r.wind != 0) {
        // Weather has held the wind within kMaxWind, so strength lies above 0 and up to 1. It also
        // drives the streaks below: their interval is 0.12 / (0.4 + strength), 0.2 at a strength
        // of 0.2 and about 0.086 at full strength, and their speed is 7 for a wind of 2.
        const float side = r.wind > 0 ? 1.0f : -1.0f, strength = std::fabs(r.wind) / kMaxWind;
        // The sock hangs from the pole's top, droops in a breeze and stands out in a gale, its
        // length growing with the wind.
        const float kPi = 3.14159265f, droop = (1 - strength) * 55 * kPi / 180, length = 0.55f + 0.45f * strength;
        // Measured from the middle of the pole, because the sock is a child of the windsock, whose
        // picture is centred on its position.
        const Vec2 top{0, kWindsockHeight / 2 - 0.1f};
        // Half the sock's drawn length from the pole's top, so that its near end stays fixed there
        // while it droops or stretches. At half strength the droop is 27.5 degrees and the length
        // 0.775 of full.
        const Vec2 centre = top + Vec2{side * std::cos(droop), -std::sin(droop)} * (kSockLength * length / 2);
        // For a wind to the left the negative scale mirrors the sock and the angle changes sign
        // with it, so it hangs down on that side too. Changing one without the other would point
        // it upwards.
        Json sock = wind.Object({{"name", wind.Str("Sock")},
                                 {"position", wind.Vec(centre)},
                                 {"scale", wind.List({wind.Num(side * length), wind.Num(1), wind.Num(1)})},
                                 {"rotation", wind.Num(-side * droop * 180 / kPi)}},
                                {wind.Component("SpriteRenderer", {{"sprite", wind.Str(art + "sock.svg")},
                                                                   {"size", wind.Vec({kSockLength, 0.5f})},
                                                                   {"sortingOrder", wind.Num(-1)}})});
        // Raised by half its height, which puts the pole's foot at kWindsockAt.
        Json windsock = wind.Object({{"name", wind.Str("Windsock")},
                                     {"position", wind.Vec(kWindsockAt + Vec2{0, kWindsockHeight / 2})}},
                                    {wind.Component("SpriteRenderer", {{"sprite", wind.Str(art + "windsock.svg")},
                                                                       {"size", wind.Vec({0.3f, kWindsockHeight})},
                                                                       {"sortingOrder", wind.Num(-1)}})});
        windsock.Set("children", wind.List({sock}));
        objects.items().push_back(windsock);
        // Streaks blow across the whole level, faster in a stronger wind.
        objects.items().push_back(wind.Object(
            {{"name", wind.Str("WindStreaks")}, {"position", wind.Vec({middle, 0.6f})}},
            {wind.Component("ParticleEmitter",
                            {{"burst", burst(wind, "streak.svg", 2.2f, 2 + 2.5f * std::fabs(r.wind), side > 0 ? 0 : 180, 4,
                                             1.1f, 0, {r.camera + 24, 7})},
                             {"every", wind.Num(0.12f / (0.4f + strength))}})}));
    }
    // An exact comparison, so the smallest difference from the default brings feathers. A pull of
    // 4 makes them drift at 0.25 * 4 = 1, and a wind of 2 turns their direction from 270 to 286,
    // leaning with the wind.
    if (r.gravity != LevelRow::kDefaultFall) {
        // Feathers drift down from the top, the slower the lighter the pull.
        objects.items().push_back(fall.Object(
            {{"name", fall.Str("Feathers")}, {"position", fall.Vec({middle, 4.6f})}},
            {fall.Component("ParticleEmitter",
                            {{"burst", burst(fall, "feather.svg", 7, 0.25f * r.gravity, 270 + r.wind * 8, 30, 0.7f, 50,
                                             {r.camera + 24, 1})},
                             {"every", fall.Num(0.35f)}})}));
    }
}

namespace {

// The table is read and checked once, here, so a bad row fails before a scene is asked for. The
// function returned shares ownership of it, which keeps the rows alive after this one returns.
SceneMaker MakeLevels(const Json& table, int from, int to) {
    auto levels = std::make_shared<LevelTable>(LevelTable::Read(table, from, to));
    return [levels](int n) { return levels->BuildScene(n); };
}

}  // namespace

DF_SCENE_BUILDER("Level", MakeLevels);

}  // namespace df
