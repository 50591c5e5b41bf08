// Throwing: the throw timer, aiming by drag through the pointer, the launch, catches turned into
// challenge progress, the sky bonus and the dotted flight preview, in the shipped levels.
#include <gtest/gtest.h>

#include "tests/GameFixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "flight/CameraSegue_Script.h"
#include "flight/FoodMorte_Script.h"
#include "flight/SegueFood_Script.h"
#include "flow/GameManager_Script.h"
#include "interface/UiManager_Script.h"
#include "platform/Behaviour.h"
#include "platform/Camera.h"
#include "platform/Collider2D.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "sound/AudioManager_Script.h"
#include "throwing/Shoot_Script.h"
#include "throwing/VerificaAreaRestrita_Script.h"

namespace df {
namespace {

constexpr float kStep = 0.02f;  // the engine's fixed step: one physics step per frame below
// Expected launch velocities below add `kGravity * kStep`, because gravity already acts during the
// step that launches the food.
constexpr Vec2 kGravity = Physics::kDefaultGravity;

// The tolerance holds for each axis by itself, not for the distance.
void ExpectNear(Vec2 actual, Vec2 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A shipped level in play, without its own foods, arrow, camera follower and trigger areas
// (mouths), so that each test alone decides what is in the level.
struct ThrowingTest : GameFixture {
    // Frames of one fixed step each: the aim advances once per call.
    void Steps(int n = 1) { Frames(n, kStep); }
    void Load(const std::string& scene, bool play = true) {
        GameFixture::Load(scene);
        for (auto& o : engine.objects()) {
            if (auto* arrow = o->GetComponent<SegueFood_Script>()) arrow->enabled = false;
            if (auto* follow = o->GetComponent<CameraSegue_Script>()) follow->enabled = false;
            if (auto* collider = o->GetComponent<Collider2D>(); collider && collider->isTrigger) o->SetActive(false);
        }
        RemoveFoods();
        if (play) StartPlay();
    }
    void RemoveFoods() {
        for (auto& o : engine.objects())
            if (o->tag == "FOOD" || o->tag == "FOOD_PREFAB") engine.Destroy(*o);
        Frames(1);
        ResetClassWideFields();
    }
    void StartPlay() {
        TapAwayHint();
        ASSERT_TRUE(Tap("BTN_ENTENDI"));
        Wait(3.5);
        ASSERT_TRUE(Game().jogoExecutando);
    }
    GameManager_Script& Game() { return *GameManager_Script::instance; }
    UiManager_Script& Binder() { return *UiManager_Script::instance; }

    // A copy of a food template, set up (resting) by the frame this runs.
    Shoot_Script& NewFood(Vec3 at, const char* tpl = "Food") {
        Template t = engine.scenes().FindTemplate(tpl);
        EXPECT_TRUE(t) << tpl;
        GameObject& food = engine.Instantiate(t, at);
        Shoot_Script* shoot = food.GetComponent<Shoot_Script>();
        // A template may come without the script, and then the copy gets one here.
        if (!shoot) shoot = &food.AddComponent<Shoot_Script>();
        // The script sets itself up in this step and clears the waiting catch flags as it does.
        // Tests therefore set those flags, and change the food's timer, mass or offsets, after
        // `NewFood` returns.
        Steps();
        return *shoot;
    }
    static Rigidbody2D& Body(Shoot_Script& s) { return *s.myRBody; }
    static Vec2 Where(const Shoot_Script& s) { return s.transform().position().xy(); }
    // Dynamic but still, so that a catch can be counted without the food going anywhere.
    static void Still(Shoot_Script& s) {
        // Gravity goes first, so that the body never counts as dynamic with its weight on.
        Body(s).gravityScale = 0;
        Body(s).SetBodyType(BodyType::Dynamic);
    }

    // The pointer, in canvas pixels.
    void Hold(Vec2 at) {
        engine.pointer().deviceHeld = true;
        engine.pointer().devicePosition = at;
    }
    void Release(Vec2 at) {
        engine.pointer().deviceHeld = false;
        engine.pointer().devicePosition = at;
    }
    Vec2 Screen(Vec2 world) const { return engine.mainCamera()->WorldToScreenPoint({world, 0}); }
    // Presses at `press` and drags to `release`, each held for a step: where the preview's dots lie.
    std::vector<Vec2> AimAndReadDots(Shoot_Script& food, Vec2 press, Vec2 release) {
        Hold(press);
        Steps();
        Hold(release);
        Steps();
        std::vector<Vec2> dots;
        for (const auto& dot : food.caminho) dots.push_back(dot->transform.position().xy());
        return dots;
    }
    // Lets go at `release` and follows the food: each dot is 0.05 s further along, 2.5 steps, so
    // even dots fall on whole steps. The physics integrates in steps: it falls behind the exact
    // arc by g x step x t / 2.
    void ExpectFlightOnDots(Shoot_Script& food, Vec2 release, const std::vector<Vec2>& dots) {
        Release(release);
        int stepsFlown = 0;
        for (size_t i = 2; i < dots.size(); i += 2) {
            int due = static_cast<int>(i) * 5 / 2;
            Steps(due - stepsFlown);
            stepsFlown = due;
            SCOPED_TRACE(i);
            ExpectNear(Where(food), dots[i], 0.12f);
        }
    }

    // A restricted area: a solid collider with the marker, 2 x 2 world units around `at`.
    GameObject& Restricted(Vec2 at) {
        GameObject& area = engine.CreateObject("AreaRestrita");
        area.transform.localPosition = {at, 0};
        area.AddComponent<BoxCollider2D>().size = {2, 2};
        area.AddComponent<VerificaAreaRestrita_Script>();
        Steps();
        return area;
    }
    // A trigger, unlike a restricted area. Create it after `Load`, which switches off the triggers
    // it finds. No step runs here, so a food made next starts with the zone already around it.
    GameObject& Zone(const std::string& tag, Vec2 at, Vec2 size) {
        GameObject& zone = engine.CreateObject("Zone");
        zone.tag = tag;
        zone.transform.localPosition = {at, 0};
        auto& box = zone.AddComponent<BoxCollider2D>();
        box.size = size;
        box.isTrigger = true;
        return zone;
    }

    static bool Shown(const Ref<GameObject>& dot) { return dot->GetComponent<SpriteRenderer>()->enabled; }
    static size_t DotsShown(const Shoot_Script& s) {
        size_t n = 0;
        // Adds 1 for each dot that is shown, as a bool counts as 0 or 1.
        for (const auto& dot : s.caminho) n += Shown(dot);
        return n;
    }
    // The level's dots, whichever food (if any) is left.
    size_t LevelDotsShown() const {
        size_t n = 0;
        // Goes through the level's DOTS object instead of a food's `caminho`, which can't be asked
        // once the food is destroyed.
        for (GameObject* dot : engine.FindWithTag("DOTS")->children()) n += dot->GetComponent<SpriteRenderer>()->enabled;
        return n;
    }
    // Is the canvas point over the box collider of the named object?
    bool Over(const char* name, Vec2 canvas) const {
        GameObject* o = engine.Find(name);
        auto* box = o ? o->GetComponent<BoxCollider2D>() : nullptr;
        // A missing object or box gives false, so asserting `Over` also proves that the object
        // exists.
        if (!box) return false;
        // The point relative to the object's position. Comparing it with half the size suits a box
        // that is centred on its object and neither scaled nor turned: 2 wide at x = 3 covers 2 to
        // 4.
        Vec2 p = engine.mainCamera()->ScreenToWorldPoint(canvas).xy() - o->transform.position().xy();
        return std::abs(p.x) <= box->size.x / 2 && std::abs(p.y) <= box->size.y / 2;
    }
    // Steps until the object is gone, for at most `seconds`.
    void StepsUntilGone(const Ref<GameObject>& object, float seconds) {
        // The handle turns false once the object is destroyed. Running out of time isn't reported,
        // so callers assert the handle afterwards; 5 seconds are about 250 steps.
        for (int i = 0; object && i < static_cast<int>(seconds / kStep); ++i) Steps();
    }
};

const Vec2 kFree{400, 420};    // canvas points where nothing solid lies in the shipped levels
const Vec2 kFree2{520, 470};
const Vec3 kFoodSpot{-5.8f, -1, 0};  // where the first levels' food rests

// ---- throw timer ----

TEST_F(ThrowingTest, TimerShowsWholeSecondsRoundingHalvesUp) {
    struct Case { float before, dt; const char* shown; };
    // What is shown is the time left after the frame. 3 - 0.5 = 2.5 shows 3, where rounding halves
    // to even would give 2; 1.75 - 0.5 = 1.25 shows 1. The last case goes to -0.25 and must show
    // "0", without a minus sign. All the values are exact in binary, so the halves really are
    // halves.
    const Case cases[] = {{3.0f, 0.5f, "3"}, {2.0f, 0.5f, "2"}, {1.75f, 0.5f, "1"}, {1.25f, 0.5f, "1"},
                          {20.0f, 0.25f, "20"}, {0.25f, 0.5f, "0"}};
    Load("LEVEL2");
    Shoot_Script& food = NewFood({-5, 1, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        food.tempoJogar = c.before;
        Frames(1, c.dt);
        EXPECT_FLOAT_EQ(food.tempoJogar, c.before - c.dt);
        EXPECT_EQ(Binder().txtTempoJogar->text, c.shown);
    }
}

TEST_F(ThrowingTest, FoodRestsUntilItsTimeIsUpThenDropsAndCanStillBeThrown) {
    Load("LEVEL2");
    Shoot_Script& food = NewFood({-5, 1, 0});
    // Half a second is 25 steps: after 20 the food must still rest, and the 8 that follow take it
    // past the end.
    food.tempoJogar = 0.5f;
    Steps(20);  // 0.4 s
    EXPECT_EQ(Body(food).bodyType, BodyType::Kinematic);
    // A resting food has its collider off, so nothing can touch it before it drops or is thrown.
    EXPECT_FALSE(food.myCollider->enabled);
    ExpectNear(Where(food), {-5, 1}, 1e-6f);
    Steps(8);
    EXPECT_EQ(food.tempoJogar, 0);
    // The text becomes a single space, not an empty string and not "0".
    EXPECT_EQ(Binder().txtTempoJogar->text, " ");
    EXPECT_EQ(Body(food).bodyType, BodyType::Dynamic);
    EXPECT_TRUE(food.myCollider->enabled);
    EXPECT_FALSE(food.tiro);
    float fallen = Where(food).y;
    EXPECT_LT(fallen, 1.0f);

    // Dragging down throws up, even from a fall.
    Hold(kFree);
    Steps();
    // A pull of 100 down adds 100 × 2 × 0.02 = 4 units a second upwards. The velocity checked
    // below is positive only if that outweighs the speed of the fall so far.
    Hold(kFree - Vec2{0, 100});
    Steps();
    Release(kFree - Vec2{0, 100});
    Steps();
    EXPECT_TRUE(food.tiro);
    EXPECT_GT(Body(food).velocity().y, 0);
    EXPECT_EQ(Binder().txtTempoJogar->text, " ");
}

// The level's ring round a resting food in its last seconds: its frame (1 a sliver .. 20 whole,
// 0 hidden) and whether it sits on the food.
struct RingSeen { int frame; bool onFood; };
RingSeen Ring(Engine& engine, const Shoot_Script& food) {
    GameObject* ring = engine.FindWithTag("ANEL_TEMPO");
    if (!ring) return {-1, false};
    const auto* renderer = ring->GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->enabled) return {0, false};
    const std::string& path = renderer->sprite.path();
    const size_t digits = path.find_first_of("0123456789");
    const Vec2 apart = ring->transform.position().xy() - food.transform().position().xy();
    return {digits == std::string::npos ? -1 : std::stoi(path.substr(digits)),
            std::abs(apart.x) < 1e-4f && std::abs(apart.y) < 1e-4f};
}

int Ticks(Engine& engine) {
    int n = 0;
    for (const auto& p : engine.audio().TakePlayed()) n += p.clip.find("tick") != std::string::npos;
    return n;
}

TEST_F(ThrowingTest, TheLastFiveSecondsShowARingThatEmptiesAndTheLastThreeTick) {
    Load("LEVEL2");
    Shoot_Script& food = NewFood({-5, 1, 0});
    food.tempoJogar = 6;
    Ticks(engine);
    struct Case { float left; int frame; int ticksSoFar; };
    const Case cases[] = {{5.5f, 0, 0},  {5.0f, 20, 0}, {4.75f, 19, 0}, {3.25f, 13, 0}, {3.0f, 12, 1},
                          {2.5f, 10, 1}, {2.0f, 8, 2},  {1.0f, 4, 3},   {0.25f, 1, 3},  {0.0f, 0, 3}};
    int ticks = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        while (food.tempoJogar > c.left + 1e-3f) Frames(1, 0.125f);
        ticks += Ticks(engine);
        const RingSeen ring = Ring(engine, food);
        EXPECT_EQ(ring.frame, c.frame);
        EXPECT_EQ(ring.onFood, c.frame > 0);
        EXPECT_EQ(ticks, c.ticksSoFar);
    }
    Frames(1, 0.125f);  // time is up: the food drops, without the ring
    EXPECT_EQ(Body(food).bodyType, BodyType::Dynamic);
    EXPECT_EQ(Ring(engine, food).frame, 0);
    Frames(10);
    EXPECT_EQ(Ring(engine, food).frame, 0);
    EXPECT_EQ(Ticks(engine), 0);
}

TEST_F(ThrowingTest, TheRingGoesWithAThrowAndWithTheFood) {
    Load("LEVEL2");
    Shoot_Script& food = NewFood({-5, 1, 0});
    food.tempoJogar = 4;
    Frames(1);
    ASSERT_GT(Ring(engine, food).frame, 0);
    Hold(kFree);
    Steps();
    Hold(kFree - Vec2{60, 60});
    Steps();
    EXPECT_GT(Ring(engine, food).frame, 0) << "still resting while aimed";
    Release(kFree - Vec2{60, 60});
    Steps(2);
    ASSERT_TRUE(food.tiro);
    EXPECT_EQ(Ring(engine, food).frame, 0);

    Shoot_Script& next = NewFood({-5, 1, 0});
    next.tempoJogar = 2;
    Frames(1);
    ASSERT_GT(Ring(engine, next).frame, 0);
    engine.Destroy(next.gameObject());
    Frames(1);
    GameObject* ring = engine.FindWithTag("ANEL_TEMPO");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->GetComponent<SpriteRenderer>()->enabled);
}

TEST_F(ThrowingTest, NoRingIsLeftShownOnceTheLevelIsOver) {
    Load("LEVEL2");
    Shoot_Script& food = NewFood({-5, 1, 0});
    food.tempoJogar = 4.5f;
    Frames(1);
    ASSERT_GT(Ring(engine, food).frame, 0);
    Game().desafioNum1 = 0;  // what the last catch of the level leaves
    Game().desafioNum2 = 0;
    Wait(1.5);
    ASSERT_FALSE(Game().jogoExecutando);
    ASSERT_TRUE(engine.FindWithTag("TELA_WL")->activeInHierarchy());
    EXPECT_EQ(Ring(engine, food).frame, 0);
}

TEST_F(ThrowingTest, TheTicksFollowTheEffectsSwitch) {
    Load("LEVEL2");
    AudioManager_Script::instance->SetFxOn(false);
    Shoot_Script& food = NewFood({-5, 1, 0});
    food.tempoJogar = 3.5f;
    Ticks(engine);
    while (food.tempoJogar > 0) Frames(1, 0.125f);
    EXPECT_EQ(Ticks(engine), 0);
}

// ---- aiming ----

TEST_F(ThrowingTest, PressOverARestrictedAreaAimsOnlyOnceTheHeldPointerLeavesIt) {
    Load("LEVEL2");
    Restricted({3, 0});
    Shoot_Script& food = NewFood({-5, 1, 0});
    Hold(Screen({3, 0}));
    Steps(3);
    EXPECT_FALSE(food.mirando);
    EXPECT_EQ(DotsShown(food), 0u);
    Hold(kFree);
    Steps();
    EXPECT_TRUE(food.mirando);
    // The aim starts where the held pointer is first found free, not where it was pressed.
    EXPECT_EQ(food.startPos, kFree);
    EXPECT_EQ(DotsShown(food), food.caminho.size());
}

TEST_F(ThrowingTest, TheLevelsSelectorButtonsAreRestrictedAreas) {
    Load("LEVEL2");
    Shoot_Script& food = NewFood({-5, 1, 0});
    for (const char* tag : {"BTN_CIMA", "BTN_BAIXO"}) {
        SCOPED_TRACE(tag);
        Vec2 at;
        // Asks the interface where the button can be clicked, so the test doesn't depend on its
        // place in the layout.
        ASSERT_TRUE(engine.ui().ClickPointOf(*engine.FindWithTag(tag), at));
        Hold(at);
        Steps(2);
        Release(at);
        Steps(2);
        EXPECT_FALSE(food.mirando);
        EXPECT_FALSE(food.tiro);
    }
}

// A restricted area keeps a press from starting an aim, nothing more: an aim dragged over one
// keeps its dots following the pointer, and lifting there throws at once.
TEST_F(ThrowingTest, AnAimDraggedOverARestrictedAreaFollowsItAndThrowsWhereItLifts) {
    Load("LEVEL2");
    Restricted({3, 0});
    Shoot_Script& food = NewFood({-5, 1, 0});
    const Vec2 area = Screen({3, 0});
    Hold(kFree);
    Steps();
    const Vec3 dotBefore = food.caminho[5]->transform.position();
    Hold(area);
    Steps();
    EXPECT_TRUE(food.mirando);
    EXPECT_EQ(DotsShown(food), food.caminho.size());
    EXPECT_NE(food.caminho[5]->transform.position(), dotBefore) << "the dots follow over the area";
    Release(area);
    Steps();
    EXPECT_TRUE(food.tiro);
    EXPECT_FALSE(food.mirando);
    EXPECT_EQ(DotsShown(food), 0u);
    ExpectNear(Body(food).velocity(), (kFree - area) * (2 * kStep) + kGravity * kStep, 1e-3f);
}

// Once thrown, a food is out of the pointer's hands: a later press and drag over or off a
// restricted area changes nothing of its flight.
TEST_F(ThrowingTest, APressAfterAReleaseOverARestrictedAreaNeverAimsTheThrownFood) {
    Load("LEVEL2");
    Restricted({3, 0});
    Shoot_Script& food = NewFood({-5, 1, 0});
    Hold(kFree);
    Steps();
    Release(Screen({3, 0}));
    Steps();
    ASSERT_TRUE(food.tiro);
    const Vec2 launched = Body(food).velocity();
    Hold(kFree2);
    Steps();
    EXPECT_FALSE(food.mirando);
    EXPECT_EQ(DotsShown(food), 0u);
    Release(kFree2 - Vec2{200, 200});
    Steps();
    ExpectNear(Body(food).velocity(), launched + kGravity * (2 * kStep), 1e-3f);
}

// Pulled from the middle of the screen and let go over the level's own controls (the food
// selector's column, Pause, Shop) or beside them: each lift throws, with the force of the lift.
TEST_F(ThrowingTest, ALiftOverTheLevelsControlsThrowsAtOnce) {
    const Vec2 press{500, 300};
    const Vec2 lifts[] = {{25, 222}, {60, 210}, {100, 222}, {60, 135}, {60, 60},
                          {1049, 52}, {1190, 50}, {120, 120}, {200, 100}};
    Load("LEVEL1");
    for (const Vec2 lift : lifts) {
        SCOPED_TRACE(testing::Message() << "lifted at " << lift.x << "," << lift.y);
        RemoveFoods();
        Shoot_Script& food = NewFood(kFoodSpot);
        Hold(press);
        Steps();
        ASSERT_TRUE(food.mirando);
        Hold(lift);
        Steps();
        Release(lift);
        Steps();
        EXPECT_TRUE(food.tiro);
        EXPECT_FALSE(food.mirando);
        EXPECT_FALSE(engine.gamePaused());
        EXPECT_EQ(engine.activeSceneName(), "LEVEL1");
        ExpectNear(Body(food).velocity(), (press - lift) * (2 * kStep) + kGravity * kStep, 1e-3f);
    }
}

// Frames quicker than the fixed step run none in some frames: a lift seen only in such a frame
// still ends the aim, at the next step and with the force where it lifted, though a new press has
// come by then.
TEST_F(ThrowingTest, ALiftBetweenTwoStepsThrowsThoughTheNextPressCameFirst) {
    struct StepCounter : Behaviour {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    Load("LEVEL2");
    Shoot_Script& food = NewFood({-5, 1, 0});
    auto& counter = engine.CreateObject("Steps").AddComponent<StepCounter>();
    Hold(kFree);
    // Quarter-step frames till one steps: the next one does not.
    for (int before = counter.steps; counter.steps == before;) Frames(1, kStep / 4);
    ASSERT_TRUE(food.mirando);
    const Vec2 lift = kFree - Vec2{100, 60};
    Release(lift);
    const int steps = counter.steps;
    Frames(1, kStep / 4);
    ASSERT_EQ(counter.steps, steps) << "a frame with no fixed step";
    ASSERT_FALSE(food.tiro);
    Hold(kFree2);
    Frames(1, kStep);
    EXPECT_TRUE(food.tiro);
    EXPECT_FALSE(food.mirando);
    ExpectNear(Body(food).velocity(), (kFree - lift) * (2 * kStep) + kGravity * kStep, 1e-3f);
}

// A finger still down when the next food appears was pressed for the last one: it neither aims
// nor throws the new food until it is lifted and pressed again.
TEST_F(ThrowingTest, AFingerHeldAcrossAFoodsEndDoesNotAimTheNextOne) {
    Load("LEVEL1");
    Shoot_Script& first = NewFood(kFoodSpot);
    // `first` refers to an object that will be destroyed, so from then on only this handle may be
    // asked about it.
    Ref<GameObject> gone = first.gameObject().Handle();
    Hold(kFree);  // let go where pressed: it drops onto the ground
    Steps();
    Release(kFree);
    Steps();
    ASSERT_TRUE(first.tiro);
    // Pressed while the thrown food is still there and kept down until the next one has appeared.
    Hold(kFree2);
    StepsUntilGone(gone, 5);
    ASSERT_FALSE(gone);
    // Read once the first food is gone, so that its own throw is already taken off and any further
    // change would come from the held finger.
    const int32_t throws = Game().numJogadas;
    Steps(10);
    // This food comes from the level itself, not from `NewFood`.
    GameObject* next = RestingFood(engine);
    ASSERT_NE(next, nullptr);
    Shoot_Script& food = *next->GetComponent<Shoot_Script>();
    const Vec2 appeared = Where(food);
    EXPECT_FALSE(food.mirando);
    EXPECT_EQ(DotsShown(food), 0u);
    // Moving and letting go the old finger would be a complete throw if the press had counted for
    // this food.
    Hold(kFree2 - Vec2{60, 60});
    Steps(5);
    Release(kFree2 - Vec2{60, 60});
    Steps(10);
    EXPECT_EQ(Game().numJogadas, throws);
    EXPECT_FALSE(food.tiro);
    EXPECT_EQ(Body(food).bodyType, BodyType::Kinematic);
    EXPECT_EQ(Where(food), appeared);

    // The same kind of drag with a fresh press does throw: 100 × 0.04 = 4 units a second on each
    // axis.
    Hold(kFree);
    Steps();
    Hold(kFree - Vec2{100, 100});
    Steps();
    Release(kFree - Vec2{100, 100});
    Steps();
    EXPECT_TRUE(food.tiro);
    ExpectNear(Body(food).velocity(), Vec2{100, 100} * (2 * kStep) + kGravity * kStep, 1e-3f);
}

// The pull-back down and to the left naturally ends over the ground strip at the bottom of the
// screen; the ground and the obstacles stop foods, never the pointer.
TEST_F(ThrowingTest, ADragMayBeginOrEndOverTheGroundOrAnObstacle) {
    // A null name means that the point isn't checked against any object; the drag is tested all
    // the same.
    struct Case { const char* level; Vec2 press; const char* pressOver; Vec2 release; const char* releaseOver; };
    const Case cases[] = {
        {"LEVEL1", {300, 330}, nullptr, {150, 60}, "Piso"},
        {"LEVEL1", {300, 330}, nullptr, {150, 100}, "Piso"},
        {"LEVEL1", {300, 330}, nullptr, {150, 140}, nullptr},
        {"LEVEL1", {300, 60}, "Piso", {180, 30}, "Piso"},
        {"LEVEL7", {300, 330}, nullptr, {460, 200}, "Obstacle1"},
        {"LEVEL7", {460, 200}, "Obstacle1", {380, 150}, nullptr},
    };
    std::string loaded;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " press " << c.press.x << "," << c.press.y << " release "
                                        << c.release.x << "," << c.release.y);
        // Loads only when the level changes, so rows of one level are best kept together. The
        // foods are cleared for every row either way.
        if (loaded != c.level) {
            Load(c.level);
            loaded = c.level;
        }
        RemoveFoods();
        if (c.pressOver) {
            // Guards the table: if the level's layout moved, the row would otherwise pass without
            // testing the overlap it names.
            ASSERT_TRUE(Over(c.pressOver, c.press));
        }
        if (c.releaseOver) {
            ASSERT_TRUE(Over(c.releaseOver, c.release));
        }
        Shoot_Script& food = NewFood(kFoodSpot);
        Hold(c.press);
        Steps();
        EXPECT_TRUE(food.mirando);
        EXPECT_EQ(food.startPos, c.press);
        Hold(c.release);
        Steps();
        Release(c.release);
        Steps();
        EXPECT_TRUE(food.tiro);
        EXPECT_EQ(Body(food).bodyType, BodyType::Dynamic);
        // The first row drags by (300 - 150, 330 - 60) = (150, 270), so the launch is (6, 10.8)
        // plus one step of gravity.
        ExpectNear(Body(food).velocity(), (c.press - c.release) * (2 * kStep) + kGravity * kStep, 1e-3f);
        EXPECT_EQ(DotsShown(food), 0u);
    }
}

// Out of the pointer's way, still in the food's: a throw released over the ground or an obstacle
// comes down on top of it and is spent there.
TEST_F(ThrowingTest, AThrowReleasedOverTheGroundOrAnObstacleLandsOnItAndIsSpent) {
    struct Case { const char* object; Vec2 release; float x; };  // x: where on it the food comes down
    const Case cases[] = {{"Piso", {150, 60}, -4.5f}, {"Obstacle1", {460, 200}, -2.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        Load("LEVEL7");
        GameObject* ground = engine.Find(c.object);
        ASSERT_NE(ground, nullptr);
        ASSERT_TRUE(Over(c.object, c.release));
        EXPECT_EQ(ground->tag, "PISO");
        // The upper edge of the box: its centre plus half its height.
        const float top = ground->transform.position().y + ground->GetComponent<BoxCollider2D>()->size.y / 2;
        const float radius = 0.4f;
        Shoot_Script& food = NewFood(kFoodSpot);
        // The landing height checked below is worked out from this radius, so a changed food has
        // to fail here first.
        ASSERT_EQ(food.gameObject().GetComponent<CircleCollider2D>()->radius, radius);
        // Taken before the throw, so that the end of the test can show it cost exactly one.
        const int32_t throws = Game().numJogadas;
        Ref<GameObject> handle = food.gameObject().Handle();
        // `DragFor` gives the pull as press minus release, so adding it to the fixed release point
        // yields the press. The target is the centre of the food when it touches, one radius above
        // the top.
        const Vec2 press = c.release + DragFor(engine, kFoodSpot, {c.x, top + radius, 0}, 0.5f);
        Hold(press);
        Steps();
        Hold(c.release);
        Steps();
        Release(c.release);
        Steps();
        ASSERT_TRUE(food.tiro);
        // Stops at the first reported contact, so that the place is measured before the food can
        // bounce or roll. The flag is class-wide and must be false when the flight begins, or the
        // loop would end at once. 100 steps are 2 seconds.
        for (int i = 0; !FoodMorte_Script::tocouPiso && i < 100; ++i) Steps();
        ASSERT_TRUE(FoodMorte_Script::tocouPiso) << "no contact reported";
        EXPECT_NEAR(Where(food).y, top + radius, 0.05f);
        EXPECT_NEAR(Where(food).x, c.x, 0.1f);
        // From here on `food` may be destroyed; only the handle is used.
        StepsUntilGone(handle, 5);
        EXPECT_FALSE(handle);
        EXPECT_EQ(Game().numJogadas, throws - 1);
    }
}

// The launch is a force for one step: F = 2 × (press + aim offset − release), Δv = F × step ÷ mass.
TEST_F(ThrowingTest, LaunchVelocityFollowsTheDragTheOffsetAndTheMass) {
    struct Case { Vec2 drag; float valorX, valorY, mass; Vec2 launch; };
    // The drag is release minus press, so its sign turns round. For (-100, -50) at mass 1 the
    // launch is (100, 50) × 2 × 0.02 = (4, 2), and mass 2 halves it. An offset of 30 alone gives
    // 30 × 0.04 = 1.2. In the last row the offset cancels the drag.
    const Case cases[] = {
        {{0, 0}, 0, 0, 1, {0, 0}},             // thrown, and simply drops
        {{-100, -50}, 0, 0, 1, {4, 2}},        // down and left throws up and right
        {{-100, -50}, 0, 0, 2, {2, 1}},
        {{120, 80}, 0, 0, 1, {-4.8f, -3.2f}},
        {{0, 0}, 30, -10, 1, {1.2f, -0.4f}},
        {{-50, 0}, -50, 0, 1, {0, 0}},
    };
    Load("LEVEL2");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drag.x << "," << c.drag.y << " offset " << c.valorX << ","
                                        << c.valorY << " mass " << c.mass);
        // A food can be thrown once, so each row needs its own.
        RemoveFoods();
        Shoot_Script& food = NewFood({-5, 1, 0});
        food.valorX = c.valorX;
        food.valorY = c.valorY;
        Body(food).mass = c.mass;
        Hold(kFree);
        Steps();
        Hold(kFree + c.drag);
        Steps();
        Release(kFree + c.drag);
        Steps();
        EXPECT_TRUE(food.tiro);
        EXPECT_FALSE(food.mirando);
        EXPECT_TRUE(food.myCollider->enabled);
        EXPECT_EQ(Body(food).bodyType, BodyType::Dynamic);
        // Gravity is added unscaled: the mass divides the launch force but leaves the fall as it
        // is.
        ExpectNear(Body(food).velocity(), c.launch + kGravity * kStep, 1e-3f);
        EXPECT_EQ(DotsShown(food), 0u);
        // One throw per food: a second drag does nothing.
        Hold(kFree);
        Steps();
        EXPECT_FALSE(food.mirando);
        Release(kFree);
        Steps();
    }
}

TEST_F(ThrowingTest, AFoodTaggedFoodPrefabNeverAims) {
    Load("LEVEL2");
    Shoot_Script& food = NewFood({-5, 1, 0});
    // Changed after the set-up, on a food that could otherwise be aimed. This shows that the tag
    // is looked at during play and not just at the start.
    food.gameObject().tag = "FOOD_PREFAB";
    Hold(kFree);
    Steps();
    Hold(kFree - Vec2{80, 80});
    Steps();
    Release(kFree - Vec2{80, 80});
    Steps();
    EXPECT_FALSE(food.mirando);
    EXPECT_FALSE(food.tiro);
    EXPECT_EQ(DotsShown(food), 0u);
    EXPECT_EQ(Body(food).bodyType, BodyType::Kinematic);
}

TEST_F(ThrowingTest, NothingRunsWhileThePlayIsStopped) {
    Load("LEVEL2", false);
    ASSERT_FALSE(Game().jogoExecutando);
    Shoot_Script& food = NewFood({-5, 1, 0});
    food.tempoJogar = 5;
    // The "x" marks a text as untouched: whatever the scripts write in its place would show.
    Binder().txtTempoJogar->text = "x";
    Binder().desafio1->text = "x";
    Game().desafioNum1 = 3;
    Game().travaPontos = true;
    Hold(kFree);
    Steps();
    Hold(kFree - Vec2{80, 80});
    Steps();
    Release(kFree - Vec2{80, 80});
    Steps();
    // Only now, after the drag has been tried on a resting food. A resting body counts no catch
    // anyway, so without this the waiting catch below would prove nothing about the stopped play.
    Still(food);
    Shoot_Script::fezPonto = true;
    // 0.4 s, longer than the 0.3 s after which a counted catch would have cleared `travaPontos`.
    Steps(20);
    EXPECT_EQ(food.tempoJogar, 5);
    EXPECT_EQ(Binder().txtTempoJogar->text, "x");
    EXPECT_FALSE(food.mirando);
    EXPECT_FALSE(food.tiro);
    EXPECT_TRUE(Shoot_Script::fezPonto);
    EXPECT_EQ(Game().desafioNum1, 3);
    EXPECT_EQ(Binder().desafio1->text, "x");
    EXPECT_TRUE(Game().travaPontos);
}

// ---- catches ----

TEST_F(ThrowingTest, CatchesCountForTheChallengesOfTheLevel) {
    // `special`: fezEspecialPonto (challenge-2 food), `simple`: fezEspecialPonto3 (challenge-1 food).
    struct Case {
        const char* level;
        bool caught, special, simple;
        int32_t d1, d2;              // remaining counts before
        int32_t d1After, d2After;
        const char* shown1; const char* shown2;  // texts after; "x" when left alone
        bool specialAfter, simpleAfter;
    };
    // In LEVEL1 and LEVEL3 every catch takes one off the first count, and a special one takes one
    // off the second too. In LEVEL4 the simple flag is needed for the first count. With both flags
    // set there, only the simple one is used up: 4, 3 becomes 3, 3 and the special flag stays.
    // Counts may fall below zero, but then the text is left alone. A plain catch in LEVEL4 counts
    // for nothing, yet writes "4" again.
    const Case cases[] = {
        {"LEVEL3", true, false, false, 4, 3, 3, 3, "3", "x", false, false},
        {"LEVEL3", true, true, false, 4, 3, 3, 2, "3", "2", false, false},
        {"LEVEL3", true, false, true, 4, 3, 3, 3, "3", "x", false, true},  // the simple flag is not theirs
        {"LEVEL3", true, true, false, 0, 3, -1, 2, "x", "2", false, false},
        {"LEVEL3", false, true, true, 4, 3, 4, 3, "x", "x", true, true},
        {"LEVEL1", true, true, false, 4, 3, 3, 2, "3", "2", false, false},
        {"LEVEL4", true, false, true, 4, 3, 3, 3, "3", "x", false, false},
        {"LEVEL4", true, false, false, 4, 3, 4, 3, "4", "x", false, false},
        {"LEVEL4", true, true, false, 4, 3, 4, 2, "x", "2", false, false},
        {"LEVEL4", true, true, true, 4, 3, 3, 3, "3", "x", true, false},
        {"LEVEL4", true, false, true, -1, 3, -2, 3, "x", "x", false, false},
        {"LEVEL4", true, true, false, 4, 0, 4, -1, "x", "x", false, false},
        {"LEVEL4", false, true, false, 4, 3, 4, 3, "x", "x", true, false},
    };
    std::string loaded;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " caught " << c.caught << " special " << c.special
                                        << " simple " << c.simple << " counts " << c.d1 << "," << c.d2);
        if (loaded != c.level) {
            Load(c.level);
            loaded = c.level;
        }
        RemoveFoods();
        Shoot_Script& food = NewFood({-5, 1, 0});
        // A resting food would leave the catch waiting, so the body is made dynamic first.
        Still(food);
        Game().desafioNum1 = c.d1;
        Game().desafioNum2 = c.d2;
        Game().travaPontos = true;
        Binder().desafio1->text = "x";
        Binder().desafio2->text = "x";
        // Set after `NewFood`, whose set-up would clear all three.
        Shoot_Script::fezPonto = c.caught;
        Shoot_Script::fezEspecialPonto = c.special;
        Shoot_Script::fezEspecialPonto3 = c.simple;
        Steps();
        EXPECT_FALSE(Shoot_Script::fezPonto);
        EXPECT_EQ(Shoot_Script::fezEspecialPonto, c.specialAfter);
        EXPECT_EQ(Shoot_Script::fezEspecialPonto3, c.simpleAfter);
        EXPECT_EQ(Game().desafioNum1, c.d1After);
        EXPECT_EQ(Game().desafioNum2, c.d2After);
        EXPECT_EQ(Binder().desafio1->text, c.shown1);
        EXPECT_EQ(Binder().desafio2->text, c.shown2);
        // The mouths re-open 0.3 s after a counted catch, even when the food is gone by then.
        engine.Destroy(food.gameObject());
        Steps();
        // Two steps after the catch, 0.04 s, the mouths must still be shut.
        EXPECT_TRUE(Game().travaPontos);
        Wait(0.35);
        // Without a catch nothing opens them again, so the value set above stays true.
        EXPECT_EQ(Game().travaPontos, !c.caught);
    }
}

TEST_F(ThrowingTest, ACountedCatchTicksTheChallengeThatIsMet) {
    Load("LEVEL4");
    Shoot_Script& food = NewFood({-5, 1, 0});
    Still(food);
    Game().desafioNum1 = 1;
    Game().desafioNum2 = 3;
    // Turned off first, so that finding it on shows that this catch did it.
    Binder().desafio1T->isOn = false;
    Shoot_Script::fezPonto = true;
    // LEVEL4 counts a catch for the first challenge only with this flag.
    Shoot_Script::fezEspecialPonto3 = true;
    Steps();
    EXPECT_EQ(Game().desafioNum1, 0);
    EXPECT_TRUE(Binder().desafio1T->isOn);
    EXPECT_EQ(Binder().desafio1->text, "0");
}

TEST_F(ThrowingTest, ARestingFoodCountsNoCatch) {
    Load("LEVEL3");
    Shoot_Script& food = NewFood({-5, 1, 0});
    Game().desafioNum1 = 4;
    Shoot_Script::fezPonto = true;
    Steps(3);
    EXPECT_EQ(Body(food).bodyType, BodyType::Kinematic);
    // The catch isn't thrown away: it keeps waiting while the food rests.
    EXPECT_TRUE(Shoot_Script::fezPonto);
    EXPECT_EQ(Game().desafioNum1, 4);
}

TEST_F(ThrowingTest, ANewFoodClearsAWaitingCatch) {
    Load("LEVEL3");
    // Set between `Load`, which resets the class-wide fields, and the new food, so that only the
    // food's set-up can have cleared them.
    Shoot_Script::fezPonto = true;
    Shoot_Script::fezEspecialPonto = true;
    Shoot_Script::fezEspecialPonto3 = true;
    NewFood({-5, 1, 0});
    EXPECT_FALSE(Shoot_Script::fezPonto);
    EXPECT_FALSE(Shoot_Script::fezEspecialPonto);
    EXPECT_FALSE(Shoot_Script::fezEspecialPonto3);
}

// ---- sky bonus ----

TEST_F(ThrowingTest, ACatchAfterLeavingASkyZoneEarnsTheSkyBonus) {
    struct Case { const char* zoneTag; bool leaves; bool bonus; };
    // The three rows part the two conditions: the right tag and leaving, the right tag without
    // leaving, and leaving a zone with another tag.
    const Case cases[] = {{"SKY", true, true}, {"SKY", false, false}, {"Untagged", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoneTag << " leaves " << c.leaves);
        // Stored before the level loads, because the game takes its coin count from the store
        // while loading; the check below confirms it.
        engine.store().Set("MOEDAS", 7);
        Load("LEVEL4");
        ASSERT_EQ(Game().moedasIntSave, 7);
        const Vec2 at{-5, 2};
        // Around y = 2 a height of 1 spans 1.5 to 2.5, which the falling food soon leaves. A
        // height of 8 reaches down to -2 and still holds it when the catch comes.
        Zone(c.zoneTag, at, c.leaves ? Vec2{3, 1} : Vec2{3, 8});
        Shoot_Script& food = NewFood({at, 0});
        ASSERT_TRUE(food.efeitoFxCeu);
        // A copy made at run time carries its template's name with "(Clone)" behind it, and that
        // is how the effect is looked up after the catch.
        const std::string effectName = food.efeitoFxCeu.name() + "(Clone)";
        Binder().moedasUI->color = Color{1, 1, 1, 1};
        Binder().moedasUI->text = "x";
        // Let go where it was pressed: it drops out of the zone.
        Hold(kFree);
        Steps();
        Release(kFree);
        Steps(30);
        EXPECT_EQ(food.liberaSky, c.bonus);
        // The drop has made the body dynamic, so this catch is counted without `Still`.
        Shoot_Script::fezPonto = true;
        Steps();
        // The catch uses the bonus up, so the same exit can't pay twice.
        EXPECT_FALSE(food.liberaSky);
        GameObject* effect = engine.Find(effectName);
        EXPECT_EQ(effect != nullptr, c.bonus);
        if (effect) {
            // The effect appears at a fixed place, not where the food is.
            EXPECT_EQ(effect->transform.position(), (Vec3{0, 1, 0}));
        }
        EXPECT_EQ(Game().estrelasEspecial, c.bonus ? 1 : 0);
        EXPECT_EQ(Game().moedasIntSave, c.bonus ? 17 : 7);
        // The 10 coins must reach the store as well as the running count: 7 becomes 17 in both.
        EXPECT_EQ(engine.store().Get("MOEDAS"), 7 + (c.bonus ? 10 : 0));
        EXPECT_EQ(Binder().moedasUI->text, c.bonus ? "17" : "x");
        EXPECT_EQ(Binder().moedasUI->color, (c.bonus ? Color{0, 1, 0, 1} : Color{1, 1, 1, 1}));
        if (c.bonus) {
            EXPECT_EQ(food.moedasExtrasCeu, 17);
        }
    }
}

// The food wears the armed bonus from the step it leaves the zone until its catch: a glow that
// rides with it, lit with a burst of sparkles and the sky's chime, then a burst of stars.
TEST_F(ThrowingTest, LeavingASkyZoneLightsTheFoodUntilTheCatchThatBurstsIntoStars) {
    struct Case { const char* zoneTag; bool armed; };
    for (const Case c : {Case{"SKY", true}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.zoneTag);
        Load("LEVEL4");
        const Vec2 at{-5, 2};
        Zone(c.zoneTag, at, {3, 1});
        Shoot_Script& food = NewFood({at, 0});
        ASSERT_TRUE(food.brilhoCeu && food.estrelasCeu);
        auto* glow = food.brilhoCeu->GetComponent<SpriteRenderer>();
        ASSERT_NE(glow, nullptr);
        EXPECT_FALSE(glow->enabled) << "a food in hand wears no glow";
        engine.audio().TakePlayed();
        const size_t before = engine.particles().live();
        Hold(kFree);
        Steps();
        Release(kFree);
        int chimes = 0;
        bool litOnLeaving = false;
        for (int i = 0; i < 30; ++i) {
            const bool wasArmed = food.liberaSky;
            Steps();
            if (!wasArmed && food.liberaSky) litOnLeaving = glow->enabled && engine.particles().live() > before;
            for (const auto& p : engine.audio().TakePlayed()) chimes += p.clip == "skystar";
        }
        EXPECT_EQ(food.liberaSky, c.armed);
        EXPECT_EQ(litOnLeaving, c.armed) << "the glow and its sparkles come in the step the food leaves";
        EXPECT_EQ(glow->enabled, c.armed) << "the glow stays on the food in flight";
        EXPECT_EQ(chimes, c.armed ? 1 : 0);
        EXPECT_EQ(food.brilhoCeu->transform.position(), food.transform().position()) << "it rides with the food";
        // The catch pays the bonus: the glow goes, stars burst where the food is.
        engine.particles().Clear();
        Shoot_Script::fezPonto = true;
        Steps();
        EXPECT_FALSE(glow->enabled);
        EXPECT_EQ(engine.particles().live() > 0, c.armed);
    }
}

// ---- visibility ----

TEST_F(ThrowingTest, TheFoodTellsTheArrowWhetherItIsInView) {
    Load("LEVEL2");
    Shoot_Script& food = NewFood({-5, 1, 0});
    EXPECT_FALSE(SegueFood_Script::alvoInvisivel);
    food.transform().SetPosition({-5, 12, 0});  // above the view, within the side limits
    // The flag is brought up to date by a step, not by the move itself.
    Steps();
    EXPECT_TRUE(SegueFood_Script::alvoInvisivel);
    food.transform().SetPosition({-5, 1, 0});
    Steps();
    EXPECT_FALSE(SegueFood_Script::alvoInvisivel);
}

// ---- flight preview ----

TEST_F(ThrowingTest, DotsAreHiddenUntilAnAimAndHangFromTheFoodAtZeroDrag) {
    Load("LEVEL2");
    GameObject* dots = engine.FindWithTag("DOTS");
    ASSERT_NE(dots, nullptr);
    ASSERT_FALSE(dots->children().empty());
    // Shown on purpose, so that finding them hidden later proves the food's set-up hid them.
    for (GameObject* dot : dots->children()) dot->GetComponent<SpriteRenderer>()->enabled = true;
    // The depth of -3 is there to show that the dots keep their own depth of 1 and don't take the
    // food's.
    Shoot_Script& food = NewFood({-5, 1, -3});
    ASSERT_EQ(food.caminho.size(), dots->children().size());
    // The order matters as well as the number: a dot's index sets its time along the flight.
    for (size_t i = 0; i < food.caminho.size(); ++i) EXPECT_EQ(food.caminho[i].get(), dots->children()[i]);
    EXPECT_EQ(DotsShown(food), 0u);

    Hold(kFree);
    Steps();
    EXPECT_EQ(DotsShown(food), food.caminho.size());
    for (size_t i = 0; i < food.caminho.size(); ++i) {
        SCOPED_TRACE(i);
        // Dots are 1/20 s apart. With no drag there is no launch speed, so dot 2, at t = 0.1,
        // hangs 0.5 × 0.01 = 0.005 times gravity from the food.
        float t = static_cast<float>(i) / 20;
        Vec3 p = food.caminho[i]->transform.position();
        EXPECT_EQ(p.z, 1.0f);
        ExpectNear(p.xy(), Vec2{-5, 1} + kGravity * (0.5f * t * t), 1e-5f);
    }
    EXPECT_EQ(food.caminho[0]->transform.position().xy(), (Vec2{-5, 1}));
    Release(kFree);
    Steps();
    EXPECT_EQ(DotsShown(food), 0u);
}

TEST_F(ThrowingTest, DotsStartFromAFallingFoodAtEveryStep) {
    Load("LEVEL2");
    Shoot_Script& food = NewFood({-5, 2, 0});
    // Less than one step, so the food is already falling after two.
    food.tempoJogar = 0.01f;
    Steps(2);
    ASSERT_EQ(Body(food).bodyType, BodyType::Dynamic);
    Hold(kFree);
    // The aim runs in the fixed step, where the food is where physics has it.
    for (int i = 0; i < 5; ++i) {
        // Taken before the step, because the dots are placed before the physics moves the food on.
        // They match this position exactly and not the one after it.
        Vec2 before = Body(food).position();
        Steps();
        EXPECT_EQ(food.caminho[0]->transform.position().xy(), before);
        EXPECT_LT(Body(food).position().y, before.y);
    }
}

TEST_F(ThrowingTest, TheFlightFollowsTheDots) {
    for (float mass : {1.0f, 2.0f}) {
        SCOPED_TRACE(mass);
        Load("LEVEL2");
        Shoot_Script& food = NewFood({-4, 1, 0});
        Body(food).mass = mass;
        const Vec2 release = kFree - Vec2{100, 100};
        const std::vector<Vec2> dots = AimAndReadDots(food, kFree, release);
        ASSERT_GE(dots.size(), 3u);
        ExpectFlightOnDots(food, release, dots);
        // A doubled mass halves the launch.
        EXPECT_NEAR(dots[2].x - dots[0].x, 0.1f * 200 * kStep / mass, 1e-4f);
    }
}

// The shipped foods of each nature, in the worlds of each weather: the same drag launches a light
// food faster and a heavy one slower, a wind bends the dots sideways, a light pull drops them
// less, and the food flies along them all the same.
TEST_F(ThrowingTest, TheFlightFollowsTheDotsForEveryFoodAndWeather) {
    struct Case { const char* level; const char* food; float mass; };
    const Case cases[] = {{"LEVEL2", "Food", 1},      {"LEVEL2", "Food7", 0.6f},  {"LEVEL2", "Food6", 1.6f},
                          {"LEVEL161", "Food", 1},    {"LEVEL175", "Food6", 1.6f}, {"LEVEL181", "Food7", 0.6f},
                          {"LEVEL199", "Food", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.food);
        Load(c.level);
        const Vec2 g = engine.physics().gravity();
        Shoot_Script& food = NewFood({-4, 1, 0}, c.food);
        const Vec2 release = kFree - Vec2{100, 60};
        const std::vector<Vec2> dots = AimAndReadDots(food, kFree, release);
        ASSERT_GE(dots.size(), 9u);
        // The drag's launch, divided by the food's own mass; the dots bend with the world's pull.
        const Vec2 launch = (dots[2] - dots[0] - g * (0.5f * 0.1f * 0.1f)) * 10.0f;
        EXPECT_NEAR(launch.x, 200 * kStep / c.mass, 1e-3f);
        const Vec2 bend = dots[8] - dots[4] * 2 + dots[0];
        ExpectNear(bend, g * (0.2f * 0.2f), 1e-3f);
        ExpectFlightOnDots(food, release, dots);
    }
}

// An aim that can no longer end in a throw leaves no dots behind the end panel: the last food
// dropping at its time-up lands while aimed, or the level is won mid-aim.
TEST_F(ThrowingTest, NoDotsAreLeftShownOnceTheLevelIsOver) {
    struct Case { bool lastFoodLands; const char* result; };
    const Case cases[] = {{true, "NOT COMPLETED"}, {false, "YOU WIN - GO NEXT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        Load("LEVEL1");
        // Leaves a single throw, so that losing this food ends the level.
        Game().numJogadas = 1;
        Shoot_Script& food = NewFood(kFoodSpot);
        Ref<GameObject> handle = food.gameObject().Handle();
        Hold(kFree);
        Steps();
        Hold(kFree - Vec2{40, 40});
        Steps();
        // The dots must be on at this point, or finding none at the end would prove nothing.
        ASSERT_EQ(LevelDotsShown(), food.caminho.size());
        if (c.lastFoodLands) {
            // The time runs out with the pointer still held, so the food drops while aimed and is
            // spent on landing.
            food.tempoJogar = 0.1f;
            StepsUntilGone(handle, 5);
            ASSERT_FALSE(handle);
        } else {
            Game().desafioNum1 = 0;  // what the last catch of the level leaves
            Game().desafioNum2 = 0;
        }
        Wait(1.5);  // the finger still down
        ASSERT_FALSE(Game().jogoExecutando);
        ASSERT_TRUE(engine.FindWithTag("TELA_WL")->activeInHierarchy());
        EXPECT_EQ(Binder().txtWL->text, c.result);
        EXPECT_EQ(LevelDotsShown(), 0u);
        Release(kFree - Vec2{40, 40});
        // Lifting the finger after the end must neither throw nor bring the dots back.
        Steps(3);
        EXPECT_EQ(LevelDotsShown(), 0u);
        // In the first case the food is destroyed and `food` must not be touched; in the second it
        // is still there and can be asked.
        if (handle) {
            EXPECT_FALSE(food.tiro);
        }
    }
}

TEST_F(ThrowingTest, AimingAndThrowingNeedNoDots) {
    // Covers both ways of having no dots: an empty DOTS object and none at all.
    for (bool noDotsObject : {false, true}) {
        SCOPED_TRACE(noDotsObject);
        Load("LEVEL2");
        GameObject* dots = engine.FindWithTag("DOTS");
        ASSERT_NE(dots, nullptr);
        if (noDotsObject) {
            engine.Destroy(*dots);
        } else {
            for (GameObject* dot : dots->children()) engine.Destroy(*dot);
        }
        // Lets the destruction take effect before the new food looks for its dots.
        Steps();
        Shoot_Script& food = NewFood({-5, 1, 0});
        EXPECT_TRUE(food.caminho.empty());
        EXPECT_EQ(static_cast<bool>(food.dotsGO), !noDotsObject);
        Hold(kFree);
        Steps();
        EXPECT_TRUE(food.mirando);
        // No held step at this point: the release position alone ends the drag, and 50 × 2 × 0.02
        // gives 2 units a second on each axis.
        Release(kFree - Vec2{50, 50});
        Steps();
        EXPECT_TRUE(food.tiro);
        ExpectNear(Body(food).velocity(), Vec2{100, 100} * kStep + kGravity * kStep, 1e-3f);
    }
}

}  // namespace
}  // namespace df
