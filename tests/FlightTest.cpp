// Food in flight: the fade and removal of a food, the throws it charges, the next food, contact
// sounds, the off-screen arrow and the camera that follows the food.
#include <gtest/gtest.h>

#include "tests/GameFixture.h"

#include <string>

#include "flight/AudioGo_Script.h"
#include "flight/AudioPiso_Script.h"
#include "flight/Bumper_Script.h"
#include "flight/CameraSegue_Script.h"
#include "flight/DestroyObjetosTempo_Script.h"
#include "flight/FoodInicialMorte_Script.h"
#include "flight/FoodMorte_Script.h"
#include "flight/Ledge_Script.h"
#include "flight/SegueFood_Script.h"
#include "flow/GameManager_Script.h"
#include "flow/OndeEstou_Script.h"
#include "interface/UiManager_Script.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Collider2D.h"
#include "platform/Particles.h"
#include "platform/Pulse.h"
#include "platform/Registry.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/Widgets.h"
#include "sound/AudioManager_Script.h"

namespace df {
namespace {

// A level of the shipped game with its managers, cleared of its own foods, arrow and camera
// follower so that each test decides which of them exist.
struct FlightTest : GameFixture {
    // Leaves the level with its managers but no food, and with its own arrow and camera scripts
    // disabled, so that the ones a test adds are the only ones at work. The scripts are switched
    // off rather than removed, so their objects can still be found. Call it before Game(),
    // Binder() or LimitX(), which dereference what the level supplies without a null check.
    void Load(const std::string& scene) {
        GameFixture::Load(scene);
        for (auto& o : engine.objects()) {
            if (auto* arrow = o->GetComponent<SegueFood_Script>()) arrow->enabled = false;
            if (auto* follow = o->GetComponent<CameraSegue_Script>()) follow->enabled = false;
        }
        RemoveFoods();
        // Side limits well outside the view, unless the level has its own.
        if (!engine.Find("Limite_Right")) engine.CreateObject("Limite_Right").transform.localPosition = {9, 0};
        if (!engine.Find("Limite_Left")) engine.CreateObject("Limite_Left").transform.localPosition = {-9, 0};
    }
    // Destroy only marks an object, so the loop can walk the object list without changing it, and
    // the frame after it carries the removal out. The reset comes last on purpose: whatever the
    // leaving foods wrote into class-wide flags during that frame is wiped too. The managers'
    // instance references survive, because a reset keeps references to live objects.
    void RemoveFoods() {
        for (auto& o : engine.objects())
            if (o->tag == "FOOD" || o->tag == "FOOD_PREFAB") engine.Destroy(*o);
        Frames(1);
        ResetClassWideFields();
    }
    // Counts the tag FOOD alone; a FOOD_PREFAB is outside this count even while it is on screen.
    size_t FoodsInPlay() const { return engine.FindAllWithTag("FOOD").size(); }
    float LimitX(const char* name) const { return engine.Find(name)->transform.position().x; }
    GameManager_Script& Game() { return *GameManager_Script::instance; }
    UiManager_Script& Binder() { return *UiManager_Script::instance; }

    // A food as the templates make it: a sprite of its own colour, and its life if asked for.
    GameObject& Food(const std::string& tag, Vec3 at, Color color = {}) {
        // Without a life script this food neither fades nor charges a throw, which suits tests
        // that only need a target to follow or a body to drop.
        GameObject& food = engine.CreateObject("Food(Clone)");
        food.tag = tag;
        food.transform.localPosition = at;
        food.AddComponent<SpriteRenderer>().color = color;
        return food;
    }
    GameObject& LiveFood(const std::string& tag, Vec3 at, Color color = {}) {
        GameObject& food = Food(tag, at, color);
        food.AddComponent<FoodMorte_Script>();
        return food;
    }
    // The radius of 0.4 is relied on elsewhere: the bumper test adds it to half the box width to
    // tell when a food has come clear.
    static void GiveBody(GameObject& food) {
        food.AddComponent<Rigidbody2D>();
        food.AddComponent<CircleCollider2D>().radius = 0.4f;
    }
    // A slab at y 1 has its top at 1.25. A food with a body at y 2 has its underside at 1.6, so it
    // drops 0.35 before it touches.
    GameObject& Slab(const std::string& tag, Vec3 at) {
        GameObject& slab = engine.CreateObject("Slab");
        slab.tag = tag;
        slab.transform.localPosition = at;
        slab.AddComponent<BoxCollider2D>().size = {4, 0.5f};
        return slab;
    }
    // Needs a SpriteRenderer on the food, which Food() adds. It reads the colour under the
    // "_Color" key, the value the fade is judged by.
    static Color ColorOf(const GameObject& food) { return food.GetComponent<SpriteRenderer>()->GetColor("_Color"); }
};

// ---- food life ----

TEST_F(FlightTest, FadeSetsTheAlphaFromTheLifeLeftThenTheFoodGoes) {
    Load("LEVEL2");
    Game().numJogadas = 5;
    // The alpha of 0.5 lies below the first expected 0.75. A fade that multiplied the food's own
    // alpha would give 0.375 here, so the test tells the two apart.
    const Color own{0.2f, 0.4f, 0.6f, 0.5f};
    Ref<GameObject> food = LiveFood("FOOD", {0, 0}, own).Handle();
    // A new food clears the touch flags when it begins, so it needs a frame of its own before the
    // flag is set. Set earlier, the flag would be lost and no fade would start.
    Frames(1);
    FoodMorte_Script::tocouPiso = true;
    // Quarter-second frames keep the arithmetic exact; a half-transparent food turns nearly
    // opaque at the first step, since the alpha is the life left.
    for (float alpha : {0.75f, 0.5f, 0.25f}) {
        Frames(1, 0.25f);
        ASSERT_TRUE(food);
        EXPECT_EQ(ColorOf(*food), (Color{own.r, own.g, own.b, alpha}));
    }
    // The fade itself costs nothing; the throw is charged when the food goes, one quarter-second
    // frame later, as the life reaches 0.
    EXPECT_EQ(Game().numJogadas, 5);
    Frames(1, 0.25f);
    EXPECT_FALSE(food);
    EXPECT_EQ(Game().numJogadas, 4);
    EXPECT_EQ(FoodsInPlay(), 1u);  // the next one
}

// Runs each way out from a chosen number of throws and checks the count, the label, the next food
// and the in-scene flag together. The label shows one less than the throws left and stops at 0:
// from 3, the count becomes 2 and the label "1"; from 1, both end at 0. A next food comes only if
// a throw was charged and one remains.
TEST_F(FlightTest, EachWayOutChargesTheThrowsOfAFoodInPlay) {
    enum class Way { Floor, Caught, PastRight, PastLeft };
    struct Case { const char* tag; Way way; int32_t before, after; const char* shown; bool next; };
    const Case cases[] = {
        {"FOOD", Way::Floor, 3, 2, "1", true},           {"FOOD", Way::Caught, 2, 1, "0", true},
        {"FOOD", Way::PastRight, 1, 0, "0", false},      {"FOOD", Way::PastLeft, 4, 3, "2", true},
        {"FOOD", Way::Floor, 1, 0, "0", false},          {"FOOD_PREFAB", Way::Floor, 3, 3, "unchanged", false},
        {"FOOD_PREFAB", Way::Caught, 3, 2, "1", true},   {"FOOD_PREFAB", Way::PastLeft, 1, 0, "0", false},
    };
    Load("LEVEL2");
    // The cases share one loaded level, so each must set the count, the flag and the label again
    // before it makes its food.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(static_cast<int>(c.way)) + " from " +
                     std::to_string(c.before));
        RemoveFoods();
        Game().numJogadas = c.before;
        Game().foodEmCena = true;
        // A marker no count could produce. The FOOD_PREFAB that lands on the floor must leave it
        // standing, which shows that the label was not written at all, rather than rewritten with
        // the same number.
        Binder().numFood->text = "unchanged";
        GameObject& food = LiveFood(c.tag, {0, 0});
        Ref<GameObject> handle = food.Handle();
        Frames(1);
        // The two touches are class-wide flags, while the side exits move this one food 0.1 beyond
        // a limit. All of them happen after the food's first frame, so its start cannot clear
        // them.
        switch (c.way) {
            case Way::Floor: FoodMorte_Script::tocouPiso = true; break;
            case Way::Caught: FoodMorte_Script::tocouPonto = true; break;
            case Way::PastRight: food.transform.localPosition = {LimitX("Limite_Right") + 0.1f, 0}; break;
            case Way::PastLeft: food.transform.localPosition = {LimitX("Limite_Left") - 0.1f, 0}; break;
        }
        Frames(1);
        // Only the floor lets a food linger, for its fade.
        EXPECT_EQ(static_cast<bool>(handle), c.way == Way::Floor);
        // A full life fades in one second, so 1.1 seconds outlasts it with a little to spare.
        Wait(1.1);
        EXPECT_FALSE(handle);
        EXPECT_EQ(Game().numJogadas, c.after);
        EXPECT_EQ(Binder().numFood->text, c.shown);
        EXPECT_EQ(FoodsInPlay(), c.next ? 1u : 0u);
        // The flag was true before the exit. It must drop when no food follows, even in the
        // FOOD_PREFAB floor case where no throw is charged.
        EXPECT_EQ(Game().foodEmCena, c.next);
    }
}

// Sets up two reasons to leave at once and expects the count to go from 4 to 3, not to 2, with a
// single next food. Charging once per reason instead of once per food would fail here.
TEST_F(FlightTest, AFoodLeavingTwoWaysInOneFrameChargesOneThrow) {
    enum class Also { CaughtAtTheFadesEnd, CaughtPastTheLimit, CaughtDuringTheFade };
    Load("LEVEL2");
    for (Also also : {Also::CaughtAtTheFadesEnd, Also::CaughtPastTheLimit, Also::CaughtDuringTheFade}) {
        SCOPED_TRACE(static_cast<int>(also));
        RemoveFoods();
        Game().numJogadas = 4;
        GameObject& food = LiveFood("FOOD", {0, 0});
        Ref<GameObject> handle = food.Handle();
        Frames(1);
        if (also == Also::CaughtAtTheFadesEnd) {
            // So little life is left that the coming frame's fade uses it up, in the same frame as
            // the catch set below.
            food.GetComponent<FoodMorte_Script>()->foodVida = 0.01f;
            FoodMorte_Script::tocouPiso = true;
        } else if (also == Also::CaughtPastTheLimit) {
            food.transform.localPosition = {LimitX("Limite_Right") + 1, 0};
        } else {
            FoodMorte_Script::tocouPiso = true;
            // Part of the fade has run by now but life remains, so here it is the catch that ends
            // the food early.
            Frames(10);
        }
        FoodMorte_Script::tocouPonto = true;
        Frames(1);
        EXPECT_FALSE(handle);
        EXPECT_EQ(Game().numJogadas, 3);
        EXPECT_EQ(FoodsInPlay(), 1u);
    }
}

TEST_F(FlightTest, ANewFoodClearsWhatTheLastOneTouched) {
    Load("LEVEL2");
    Game().numJogadas = 4;
    // Both flags are raised before the food exists, as a previous food could leave them. If the
    // new food did not clear them, it would be caught or begin to fade within the three frames
    // below.
    FoodMorte_Script::tocouPiso = true;
    FoodMorte_Script::tocouPonto = true;
    Ref<GameObject> food = LiveFood("FOOD", {0, 0}).Handle();
    Frames(3);
    EXPECT_TRUE(food);
    EXPECT_EQ(ColorOf(*food), Color{});
    EXPECT_EQ(Game().numJogadas, 4);
}

// Drops a food on a slab with and without the PISO tag, once for each of the two life scripts.
// Only the tag of the surface may decide whether the fade starts.
TEST_F(FlightTest, OnlyTheFloorStartsTheFade) {
    struct Case { const char* surface; bool inPlay; bool fades; };
    const Case cases[] = {{"PISO", true, true}, {"Untagged", true, false}, {"PISO", false, true}, {"Untagged", false, false}};
    Load("LEVEL2");
    Game().numJogadas = 9;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.surface) + (c.inPlay ? " in play" : " outside the count"));
        RemoveFoods();
        GameObject& slab = Slab(c.surface, {0, 1});
        GameObject& food = Food(c.inPlay ? "FOOD" : "FOOD_PREFAB", {0, 2});
        if (c.inPlay) food.AddComponent<FoodMorte_Script>();
        else food.AddComponent<FoodInicialMorte_Script>();
        GiveBody(food);
        Ref<GameObject> handle = food.Handle();
        // With about a quarter of a second spent falling, roughly a third of a second of fade has
        // passed here: enough to lower the alpha, not enough to end the one-second life. The
        // further second below does end it.
        Wait(0.6);  // lands after about a quarter of a second
        ASSERT_TRUE(handle);
        EXPECT_EQ(ColorOf(food).a < 1, c.fades);
        Wait(1.0);
        EXPECT_EQ(static_cast<bool>(handle), !c.fades);
        // The slab leaves during the frame that RemoveFoods runs at the top of the next round,
        // before the next slab is made, so two never overlap.
        engine.Destroy(slab);
    }
}

// FoodInicialMorte_Script keeps its floor flag in each object, unlike the class-wide one of
// FoodMorte_Script. Setting it on one of two foods must therefore leave the other's colour alone,
// and the throws, the flag and the label must stay as they were.
TEST_F(FlightTest, TitleFoodsFadeEachOnTheirOwnAndTouchNoGameState) {
    Load("LEVEL2");
    Game().numJogadas = 3;
    Game().foodEmCena = true;
    const std::string shown = Binder().numFood->text;
    const Color own{1, 0.5f, 0, 0.8f};
    GameObject& landed = Food("FOOD_PREFAB", {-1, 0}, own);
    GameObject& flying = Food("FOOD_PREFAB", {1, 0}, own);
    auto& life = landed.AddComponent<FoodInicialMorte_Script>();
    flying.AddComponent<FoodInicialMorte_Script>();
    Ref<GameObject> a = landed.Handle(), b = flying.Handle();
    Frames(1);
    life.tocouPiso = true;
    for (float alpha : {0.75f, 0.5f, 0.25f}) {  // the life left, whatever its own alpha
        Frames(1, 0.25f);
        EXPECT_FLOAT_EQ(ColorOf(*a).a, alpha);
    }
    Frames(1, 0.25f);
    EXPECT_FALSE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(ColorOf(*b), own);
    EXPECT_EQ(Game().numJogadas, 3);
    EXPECT_TRUE(Game().foodEmCena);
    EXPECT_EQ(Binder().numFood->text, shown);
    // Removing a title food must not bring a next one into play.
    EXPECT_EQ(FoodsInPlay(), 0u);
}

TEST_F(FlightTest, ShortLivedObjectsGoAfterTheirTime) {
    struct Case { float set; float life; };  // set < 0: the default
    const Case cases[] = {{-1, 3.0f}, {0.5f, 0.5f}, {1.25f, 1.25f}};
    Load("LEVEL2");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.life);
        GameObject& spark = engine.CreateObject("Spark");
        auto& timer = spark.AddComponent<DestroyObjetosTempo_Script>();
        // Awake has already run inside AddComponent, so the time set here counts only if the
        // script reads it later, at its start or after.
        if (c.set >= 0) timer.timeDestroy = c.set;
        Ref<GameObject> handle = spark.Handle();
        // Checks a tenth of a second on either side of the deadline: for a life of 0.5, still
        // there at 0.4 and gone by 0.6.
        Wait(c.life - 0.1);
        EXPECT_TRUE(handle);
        Wait(0.2);
        EXPECT_FALSE(handle);
    }
}

// ---- contact sounds ----

TEST_F(FlightTest, FoodsBumpingIntoSoundingObjectsPlayTheirSoundEveryTime) {
    Load("LEVEL2");
    const AudioManager_Script& sound = *AudioManager_Script::instance;
    struct Case { bool floor; const char* foodTag; bool heard; };
    const Case cases[] = {{false, "FOOD", true}, {false, "FOOD_PREFAB", true}, {false, "Untagged", false},
                          {true, "FOOD", true},  {true, "FOOD_PREFAB", true},  {true, "PISO", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.floor ? "floor " : "bump ") + c.foodTag);
        GameObject& slab = Slab("Untagged", {0, 1});
        if (c.floor) slab.AddComponent<AudioPiso_Script>();
        else slab.AddComponent<AudioGo_Script>();
        // The expected clip name is taken from the sound manager, so the test holds whichever clip
        // the level assigns.
        const std::string expected = (c.floor ? sound.fxBolaKick : sound.fxBateuBoca).name();
        GameObject& food = Food(c.foodTag, {0, 2});
        GiveBody(food);
        // Empties the log of played clips, so that sounds from loading or from the round before
        // are not counted.
        engine.audio().TakePlayed();
        int heard = 0;
        for (int drop = 0; drop < 2; ++drop) {
            food.transform.localPosition = {0, 2};
            Wait(0.6);
            for (const auto& played : engine.audio().TakePlayed()) heard += played.clip == expected;
        }
        // Two drops must give exactly two sounds. One would mean the sound plays only the first
        // time; more would mean that it repeats while the food lies on the slab.
        EXPECT_EQ(heard, c.heard ? 2 : 0);
        engine.Destroy(slab);
        engine.Destroy(food);
        Frames(1);
    }
}

// ---- bumpers and ledges ----

// The first obstacle of the loaded level with a component of type T.
template <class T>
GameObject* ObstacleWith(Engine& engine) {
    // An object marked for removal stays in the list until its frame ends, so those are skipped.
    // The result is null when the level has no such obstacle, which callers must check before use.
    for (const auto& o : engine.objects())
        if (!o->destroyed() && o->GetComponent<T>()) return o.get();
    return nullptr;
}

size_t WorldParticles(Engine& engine) {
    size_t n = 0;
    engine.particles().ForEach(false, [&](const ParticleView&) { ++n; });
    return n;
}

// Throws a food sideways at a bumper and expects it back with its horizontal speed reversed, still
// in play and uncharged. The upward 2 in the starting velocity offsets part of the fall on the
// way, so that it meets the side of the box.
TEST_F(FlightTest, AFoodBouncesOffABumperAndFliesOnUnspent) {
    Load("LEVEL41");
    GameObject* bumper = ObstacleWith<Bumper_Script>(engine);
    ASSERT_NE(bumper, nullptr);
    const auto& box = *bumper->GetComponent<BoxCollider2D>();
    const Vec3 at = bumper->transform.position();
    Game().numJogadas = 5;
    GameObject& food = LiveFood("FOOD", {at.x - 1.5f, at.y, 0});
    GiveBody(food);
    Ref<GameObject> handle = food.Handle();
    Frames(1);
    food.GetComponent<Rigidbody2D>()->SetVelocity({7, 2});
    engine.audio().TakePlayed();
    const Pulse& squash = *bumper->FindChild("Look")->GetComponent<Pulse>();
    bool squashed = false;
    for (int i = 0; i < 30 && handle; ++i) {  // half a second: there and back
        Frames(1);
        // Looked at in every frame and remembered, because the squash may be over before the half
        // second ends.
        squashed = squashed || squash.running();
    }
    ASSERT_TRUE(handle) << "the bounce spent the food";
    const Vec2 v = food.GetComponent<Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, -7, 0.1f) << "all its speed given back";
    // The food's centre must lie left of the box edge by more than its own radius of 0.4, so it is
    // moving away and no longer touching.
    EXPECT_LT(food.transform.position().x, at.x - box.size.x / 2 - 0.4f);
    EXPECT_FALSE(FoodMorte_Script::tocouPiso);
    EXPECT_EQ(Game().numJogadas, 5) << "no throw charged yet";
    EXPECT_TRUE(squashed) << "the picture squashes as it is hit";
    int bounces = 0;
    for (const auto& played : engine.audio().TakePlayed()) bounces += played.clip == "bounce";
    EXPECT_EQ(bounces, 1);
    EXPECT_EQ(box.size, bumper->FindChild("Look")->GetComponent<SpriteRenderer>()->size) << "drawn as its box";
}

TEST_F(FlightTest, AFoodLeftBouncingOnABumpersTopIsSpentAtLast) {
    // Dropped dead still on the top, a food would bounce there for ever.
    Load("LEVEL41");
    GameObject* bumper = ObstacleWith<Bumper_Script>(engine);
    ASSERT_NE(bumper, nullptr);
    const float top = bumper->transform.position().y + bumper->GetComponent<BoxCollider2D>()->size.y / 2;
    Game().numJogadas = 5;
    // The centre starts 1.2 above the top, so with a radius of 0.4 the food falls 0.8 before its
    // first bounce, straight down the middle.
    GameObject& food = LiveFood("FOOD", {bumper->transform.position().x, top + 1.2f, 0});
    GiveBody(food);
    Ref<GameObject> handle = food.Handle();
    Wait(2);
    EXPECT_TRUE(handle) << "a few bounces are play";
    // Twelve seconds in all have passed by the end of this wait. The food must have gone by then
    // and cost one throw, as any other exit does.
    Wait(10);
    EXPECT_FALSE(handle);
    EXPECT_EQ(Game().numJogadas, 4);
}

TEST_F(FlightTest, ALedgeBreaksOnTheFirstFoodThatIsSpentAndTheNextFallsThrough) {
    Load("LEVEL101");
    GameObject* ledge = ObstacleWith<Ledge_Script>(engine);
    ASSERT_NE(ledge, nullptr);
    Ref<GameObject> shelf = ledge->Handle();
    const Vec3 at = ledge->transform.position();
    const float bottom = at.y - ledge->GetComponent<BoxCollider2D>()->size.y / 2;
    Game().numJogadas = 5;
    engine.audio().TakePlayed();
    GameObject& first = LiveFood("FOOD", {at.x, at.y + 1.5f, 0});
    GiveBody(first);
    // Stops at the frame in which the ledge goes, so that the flag, the pieces and the sound are
    // checked at once, before the spent food has faded or the pieces have gone. The limit of 60
    // frames ends the loop if the ledge holds.
    for (int i = 0; i < 60 && shelf; ++i) Frames(1);
    EXPECT_FALSE(shelf) << "the first food broke it";
    EXPECT_TRUE(FoodMorte_Script::tocouPiso) << "the food that broke it is spent, as on the floor";
    EXPECT_GT(WorldParticles(engine), 0u) << "its pieces fall";
    int cracks = 0;
    for (const auto& played : engine.audio().TakePlayed()) cracks += played.clip == "crack";
    EXPECT_EQ(cracks, 1);

    Wait(1.5);  // the spent food fades and goes
    // Also removes the next food that the charged throw may have brought, and resets the floor
    // flag, so the second drop starts alone.
    RemoveFoods();
    GameObject& next = LiveFood("FOOD", {at.x, at.y + 1.5f, 0});
    GiveBody(next);
    Wait(0.8);
    // Measured against the underside noted before the break: the ledge itself can no longer be
    // asked, since its object is gone.
    EXPECT_LT(next.transform.position().y, bottom) << "nothing is left where the ledge was";
}

// ---- the arrow ----

struct FlightArrowTest : FlightTest {
    Image* arrow = nullptr;
    SegueFood_Script* pointer = nullptr;

    // A world-space arrow high on the screen, and the pointer that moves it.
    void MakePointer() {
        // The arrow rests at y 4, apart from the food heights used in the tests, so a script that
        // copied the food's y as well as its x would be noticed. It is linked to the pointer after
        // AddComponent but before any frame runs.
        GameObject& seta = engine.CreateObject("Seta");
        seta.transform.localPosition = {0, 4, 0};
        arrow = &seta.AddComponent<Image>();
        pointer = &engine.CreateObject("Pointer").AddComponent<SegueFood_Script>();
        pointer->seta = RefTo(arrow);
    }
    Vec3 ArrowAt() const { return arrow->transform().position(); }
};

TEST_F(FlightArrowTest, ArrowMarksTheFoodsXOnlyWhilePlayRunsAndTheFoodIsUnseen) {
    struct Case { bool playing, unseen; bool shown; float x; };
    // The position and the visibility follow different rules. An unseen food moves the arrow to x
    // 3 even while play is off, but the arrow is shown only when play runs as well.
    const Case cases[] = {{true, true, true, 3}, {true, false, false, 0}, {false, true, false, 3}, {false, false, false, 0}};
    Load("LEVEL1");
    Game().foodEmCena = true;
    GameObject& food = Food("FOOD", {3, 7});
    MakePointer();
    Frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.playing ? "playing" : "paused") + (c.unseen ? ", unseen" : ", seen"));
        // Back to x 0 in each round; otherwise the 3 of an earlier case could pass for a fresh
        // move.
        arrow->transform().localPosition = {0, 4, 0};
        Game().jogoExecutando = c.playing;
        SegueFood_Script::alvoInvisivel = c.unseen;
        Frames(1);
        EXPECT_EQ(arrow->enabled, c.shown);
        EXPECT_EQ(ArrowAt(), (Vec3{c.x, 4, 0}));
    }
    // It slides with the food.
    Game().jogoExecutando = true;
    SegueFood_Script::alvoInvisivel = true;
    food.transform.localPosition = {-2.5f, 9};
    Frames(1);
    EXPECT_EQ(ArrowAt(), (Vec3{-2.5f, 4, 0}));
}

TEST_F(FlightArrowTest, ArrowMarksTheNextFoodOnceTheLastOneHasGone) {
    Load("LEVEL1");
    Game().jogoExecutando = true;
    Game().foodEmCena = true;
    SegueFood_Script::alvoInvisivel = true;
    GameObject& first = Food("FOOD", {2, 7});
    MakePointer();
    Frames(1);
    EXPECT_EQ(pointer->alvo.get(), &first);
    engine.Destroy(first);
    Food("FOOD", {-4, 7});
    // The first food leaves at the end of the first frame, and the second frame lets the pointer
    // take up the other one.
    Frames(2);
    EXPECT_EQ(ArrowAt().x, -4);
    // Losing a target for a moment must not count as a missing food, which would have switched to
    // the shop.
    EXPECT_EQ(engine.activeSceneName(), "LEVEL1");
}

// No food exists in either case. Only when the game's flag claims that there is one does the
// pointer change the scene to Loja; with the flag false in LEVEL1 it stays.
TEST_F(FlightArrowTest, AFoodThatShouldBeThereAndIsNotSendsThePlayerToTheShop) {
    struct Case { bool foodEmCena; const char* scene; };
    const Case cases[] = {{false, "LEVEL1"}, {true, "Loja"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.foodEmCena);
        Load("LEVEL1");
        Game().foodEmCena = c.foodEmCena;
        MakePointer();
        Frames(3);
        EXPECT_EQ(engine.activeSceneName(), c.scene);
    }
    EXPECT_TRUE(UiManager_Script::varEstouLoja);
    EXPECT_EQ(UiManager_Script::varVimDe, 3);
}

// With no food in the scene and the flag false, one frame of the pointer must both create the food
// and take it as its target. LEVEL1 is the exception and gets none.
TEST_F(FlightArrowTest, EveryLevelAfterTheFirstGetsItsFirstFoodFromThePointer) {
    struct Case { const char* scene; size_t foods; };
    const Case cases[] = {{"LEVEL1", 0}, {"LEVEL2", 1}, {"LEVEL9", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Load(c.scene);
        Game().foodEmCena = false;
        MakePointer();
        Frames(1);
        EXPECT_EQ(FoodsInPlay(), c.foods);
        EXPECT_EQ(static_cast<bool>(pointer->alvo), c.foods == 1);
    }
}

// ---- the camera ----

struct FlightCameraTest : FlightTest {
    CameraSegue_Script* follow = nullptr;

    void MakeCamera() {
        GameObject& cam = engine.CreateObject("FollowCam");
        // The y of 1 and the z of -10 must survive every move; the checks compare the whole
        // position, so a follower that copied more than x would fail.
        cam.transform.localPosition = {0, 1, -10};
        follow = &cam.AddComponent<CameraSegue_Script>();
        GameObject& left = engine.CreateObject("CamLeft");
        left.transform.localPosition = {-4, 0};
        GameObject& right = engine.CreateObject("CamRight");
        right.transform.localPosition = {4, 0};
        // objE holds the left bound and objD the right one, which gives the camera a range of -4
        // to 4. They are set before the first frame.
        follow->objE = left.Handle();
        follow->objD = right.Handle();
    }
    Vec3 CameraAt() const { return follow->transform().position(); }
};

TEST_F(FlightCameraTest, CameraFollowsTheFoodsXBetweenItsBounds) {
    struct Case { float food, camera; };
    // Inside the bounds the camera takes the food's x, as with 1.5. Beyond them it stops at the
    // bound: -7 gives -4 and 9 gives 4. The exact bounds are tried as well.
    const Case cases[] = {{1.5f, 1.5f}, {-7, -4}, {-4, -4}, {4, 4}, {9, 4}, {-0.5f, -0.5f}};
    Load("LEVEL2");
    Game().jogoExecutando = true;
    Game().foodEmCena = true;
    GameObject& food = Food("FOOD", {0, 0});
    MakeCamera();
    // This frame is spent on finding the food; the camera first moves in the one after, so without
    // it the first case would fail.
    Frames(1);
    for (const auto& c : cases) {
        food.transform.localPosition = {c.food, 3};
        Frames(1);
        EXPECT_EQ(CameraAt(), (Vec3{c.camera, 1, -10})) << c.food;
    }
}

// Finding a food and following it take separate frames. The camera stays at 0, then goes to 2;
// after the change of food it holds 2 for one more frame before it goes to -3.
TEST_F(FlightCameraTest, CameraStandsStillInTheFrameItLooksTheNextFoodUp) {
    Load("LEVEL2");
    Game().jogoExecutando = true;
    Game().foodEmCena = true;
    GameObject& first = Food("FOOD", {2, 0});
    MakeCamera();
    Frames(1);
    EXPECT_EQ(CameraAt().x, 0);
    Frames(1);
    EXPECT_EQ(CameraAt().x, 2);
    engine.Destroy(first);
    // Lets the first food really leave before the next is made, so the camera's target has emptied
    // by then.
    Frames(1);
    Food("FOOD", {-3, 0});
    Frames(1);
    EXPECT_EQ(CameraAt().x, 2);
    Frames(1);
    EXPECT_EQ(CameraAt().x, -3);
}

TEST_F(FlightCameraTest, CameraRestsWhilePlayIsOffOrNoFoodIsInTheScene) {
    struct Case { bool playing, foodEmCena; bool moves; };
    const Case cases[] = {{false, true, false}, {true, false, false}, {false, false, false}, {true, true, true}};
    Load("LEVEL2");
    GameObject& food = Food("FOOD", {3, 0});
    MakeCamera();
    for (const auto& c : cases) {
        follow->transform().localPosition = {0, 1, -10};
        // The target is handed over directly, so a camera that stays at 0 does so because of the
        // two flags and not because it was still looking for a food.
        follow->bola = food.Handle();
        Game().jogoExecutando = c.playing;
        Game().foodEmCena = c.foodEmCena;
        Frames(2);
        EXPECT_EQ(CameraAt().x, c.moves ? 3 : 0) << c.playing << "," << c.foodEmCena;
    }
}

// ---- without the rest of the game ----

// Pieces a scene may lack: each step that needs one is skipped, and nothing breaks.
TEST(FlightAloneTest, MissingPiecesAreSkipped) {
    // Class-wide fields outlive an engine, so what earlier tests left in them must be cleared
    // before this engine starts, and again at the end for the tests that follow.
    ResetClassWideFields();
    Engine engine(EngineOptions{});
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    };
    // A food with no renderer, no limits and no level around it.
    GameObject& bare = engine.CreateObject("Food(Clone)");
    bare.tag = "FOOD";
    // Far outside any side limit used above. With no limit objects to compare with, the distance
    // must not remove the food.
    bare.transform.localPosition = {1000, 0};
    bare.AddComponent<FoodMorte_Script>();
    Ref<GameObject> food = bare.Handle();
    frames(2);
    EXPECT_TRUE(food);
    FoodMorte_Script::tocouPiso = true;
    // 70 frames of 1/60 s are about 1.17 seconds, more than the one-second fade needs.
    frames(70);
    EXPECT_FALSE(food);

    GameObject& caught = engine.CreateObject("Food(Clone)");
    caught.tag = "FOOD";
    caught.AddComponent<FoodMorte_Script>();
    food = caught.Handle();
    frames(1);
    FoodMorte_Script::tocouPonto = true;
    frames(1);
    EXPECT_FALSE(food);

    // An arrow, a camera and sounding objects with no managers to ask.
    GameObject& seta = engine.CreateObject("Seta");
    auto& arrow = seta.AddComponent<Image>();
    engine.CreateObject("Pointer").AddComponent<SegueFood_Script>().seta = RefTo(&arrow);
    // A pointer that was given no arrow at all: its frames must pass without touching one.
    engine.CreateObject("Lost").AddComponent<SegueFood_Script>();
    GameObject& cam = engine.CreateObject("FollowCam");
    cam.AddComponent<CameraSegue_Script>();
    GameObject& target = engine.CreateObject("Target");
    target.tag = "FOOD";
    target.transform.localPosition = {5, 0};
    // With no game manager to say that play runs, the arrow stays hidden yet still moves to the
    // target's x of 5. The camera, which has no bounds either, stays at 0.
    SegueFood_Script::alvoInvisivel = true;
    frames(3);
    EXPECT_FALSE(arrow.enabled);
    EXPECT_EQ(seta.transform.position().x, 5);
    EXPECT_EQ(cam.transform.position().x, 0);

    GameObject& floor = engine.CreateObject("Floor");
    floor.AddComponent<BoxCollider2D>().size = {10, 1};
    floor.AddComponent<AudioPiso_Script>();
    floor.AddComponent<AudioGo_Script>();
    // The target is brought over the floor and given a body, so it can reach both sounding
    // scripts. With no sound manager they must play nothing.
    target.transform.localPosition = {0, 1};
    target.AddComponent<Rigidbody2D>();
    target.AddComponent<CircleCollider2D>();
    frames(60);
    EXPECT_TRUE(engine.audio().TakePlayed().empty());
    ResetClassWideFields();
}

// Scene data refers to component classes by name, so a class that is renamed or loses its
// registration would still compile. This lookup is what notices it.
TEST(FlightAloneTest, SceneDataReachesEveryClassByName) {
    for (const char* name : {"FoodMorte_Script", "FoodInicialMorte_Script", "DestroyObjetosTempo_Script", "AudioGo_Script",
                             "AudioPiso_Script", "SegueFood_Script", "CameraSegue_Script"})
        EXPECT_NE(FindComponentType(name), nullptr) << name;
}

}  // namespace
}  // namespace df
