// 2D physics as game code meets it: forces for one step, body types switched at run time, bodies
// that follow their transforms, collider shapes, point queries, and contact and trigger reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Collider2D.h"
#include "platform/Physics.h"
#include "platform/Rigidbody2D.h"

namespace df {
namespace {

// Shared by every listener, since a component has no reference to the fixture. It outlives a
// single test, so the PhysicsTest constructor clears it and Take() empties it between phases.
std::vector<std::string> heard;  // "<receiver>.<report>(<other>)"

class PhysicsListener : public Behaviour {
public:
    void OnCollisionEnter2D(GameObject& other) override { Note("Collision", other); }
    void OnTriggerEnter2D(GameObject& other) override { Note("Enter", other); }
    void OnTriggerExit2D(GameObject& other) override { Note("Exit", other); }
    // Writes the receiver first, so one contact between two listening objects gives two entries,
    // such as "ball.Enter(zone)" and "zone.Enter(ball)". An object without this component leaves
    // no entry of its own but still appears as the other.
    void Note(const char* report, const GameObject& other) {
        heard.push_back(gameObject().name + "." + report + "(" + other.name + ")");
    }
};
DF_COMPONENT(PhysicsListener);

// Pushes its body in its first fixed step.
class PhysicsPusher : public Behaviour {
public:
    Vec2 force;
    bool pushed = false;
    void FixedUpdate() override {
        // std::exchange returns the old flag, so only the first call gets through. The body is
        // looked up in that first step and used without a null check, so it must be on the same
        // object by then.
        if (!std::exchange(pushed, true)) gameObject().GetComponent<Rigidbody2D>()->AddForce(force);
    }
};
DF_COMPONENT(PhysicsPusher);

// Tells a test how many fixed steps its frames were split into.
class PhysicsStepCounter : public Behaviour {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};
DF_COMPONENT(PhysicsStepCounter);

// Eats whatever enters: stops it, switches its collider off and removes it, and drops a few new
// bodies into itself, all from inside the report.
class PhysicsEater : public Behaviour {
public:
    // Counts the drops, numbers their names and ends the chain. Each drop enters the zone itself
    // and calls the handler again: ball makes drop1, drop1 makes drop2, drop2 makes drop3, and
    // drop3 makes nothing. Without the limit of 3 every drop would bring another.
    int dropped = 0;
    void OnTriggerEnter2D(GameObject& other) override {
        // The three changes hit the entering object while its own contact is being reported, which
        // is the situation under test. Body and collider are each looked up with a null check, so
        // an entering object without a body is still removed.
        if (auto* body = other.GetComponent<Rigidbody2D>()) body->SetBodyType(BodyType::Kinematic);
        if (auto* collider = other.GetComponent<Collider2D>()) collider->SetEnabled(false);
        engine().Destroy(other);
        if (dropped < 3) {
            auto& o = engine().CreateObject("drop" + std::to_string(++dropped));
            // Without gravity the drop stays where it is created, inside the zone, so its entry
            // doesn't depend on falling there.
            o.AddComponent<Rigidbody2D>().gravityScale = 0;
            o.AddComponent<CircleCollider2D>().radius = 0.2f;
        }
    }
};
DF_COMPONENT(PhysicsEater);

// Takes its argument by value, so the caller's list keeps its order. Used where two objects report
// the same contact and the test leaves open which of them is told first.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// GoogleTest builds a new fixture for each test, so each has its own engine. The engine must be
// declared before the physics reference, because members are initialised in that order and the
// reference is taken from it.
struct PhysicsTest : ::testing::Test {
    PhysicsTest() { heard.clear(); }
    Engine engine;
    Physics& physics = engine.physics();

    GameObject& Make(const std::string& name, Vec2 at) {
        auto& o = engine.CreateObject(name);
        // Placed before any component is added, so a body or collider added afterwards finds the
        // object where it belongs and not at the origin.
        o.transform.localPosition = {at.x, at.y, 0};
        o.AddComponent<PhysicsListener>();
        return o;
    }
    // A dynamic ball, and a static box (a trigger zone when asked).
    GameObject& Ball(const std::string& name, Vec2 at) {
        auto& o = Make(name, at);
        o.AddComponent<Rigidbody2D>();
        o.AddComponent<CircleCollider2D>().radius = 0.25f;
        return o;
    }
    GameObject& Box(const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
        auto& o = Make(name, at);
        auto& box = o.AddComponent<BoxCollider2D>();
        // Size and trigger flag are written after the collider was added, so tests run a step
        // before they query the box or expect reports from it.
        box.size = size;
        box.isTrigger = trigger;
        return o;
    }
    void Step(int n = 1) {  // frames of exactly one fixed step each
        for (int i = 0; i < n; ++i) engine.Frame(engine.fixedDeltaTime);
    }
    // Hands over the reports and leaves the list empty, so the next call returns just what was
    // heard since this one.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }
};

// Dereferences the lookup directly, so the object must have a body.
Rigidbody2D& BodyOf(GameObject& o) { return *o.GetComponent<Rigidbody2D>(); }
// Looks up the base type, so it serves boxes and circles alike. The object must have a collider.
Collider2D& ColliderOf(GameObject& o) { return *o.GetComponent<Collider2D>(); }

// ---- bodies ----

TEST_F(PhysicsTest, ForceForOneStepChangesVelocityByForceTimesStepOverMass) {
    const float masses[] = {1, 2.5f};
    const Vec2 force{30, -12};
    for (float m : masses) {
        SCOPED_TRACE("mass " + std::to_string(m));
        auto& o = Make("pushed", {});
        auto& body = o.AddComponent<Rigidbody2D>();
        body.mass = m;
        body.gravityScale = 0;
        o.AddComponent<BoxCollider2D>().size = {3, 3};  // its area must not change the mass
        o.AddComponent<PhysicsPusher>().force = force;
        // The velocity is checked after this single step, so the force added in FixedUpdate has to
        // act in the same step. With a step of 0.02 s, mass 1 gives (0.6, -0.24) and mass 2.5
        // gives (0.24, -0.096).
        Step();
        Vec2 expected = force * engine.fixedDeltaTime / m;
        EXPECT_NEAR(body.velocity().x, expected.x, 1e-5f);
        EXPECT_NEAR(body.velocity().y, expected.y, 1e-5f);
        Step();  // the force is gone
        EXPECT_NEAR(body.velocity().x, expected.x, 1e-5f);
        EXPECT_NEAR(body.velocity().y, expected.y, 1e-5f);
        engine.Destroy(o);
        Step();
    }
}

TEST_F(PhysicsTest, KinematicBodyStaysUntilSwitchedToDynamicAndStopsWhenSwitchedBack) {
    // The same scenario runs once through the setter and once by writing the field, because game
    // code may do either and both must reach the simulated body.
    struct Way { const char* name; std::function<void(Rigidbody2D&, BodyType)> set; };
    const Way ways[] = {
        {"setter", [](Rigidbody2D& b, BodyType t) { b.SetBodyType(t); }},
        {"field", [](Rigidbody2D& b, BodyType t) { b.bodyType = t; }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        auto& o = Ball("ball", {0, 0});
        auto& body = BodyOf(o);
        // Switched before the first step, so the ball never moves as a dynamic body and its
        // position can be compared exactly with the origin.
        way.set(body, BodyType::Kinematic);
        Step(20);
        EXPECT_EQ(o.transform.position(), (Vec3{0, 0, 0}));
        EXPECT_EQ(body.velocity(), (Vec2{0, 0}));

        way.set(body, BodyType::Dynamic);
        Step(20);
        // Twenty steps are 0.4 s of falling. The bounds are loose on purpose: they only show that
        // the body now falls, while the 60 Hz test below checks the exact speed.
        EXPECT_LT(o.transform.position().y, -0.5f);
        EXPECT_LT(body.velocity().y, -1);

        way.set(body, BodyType::Kinematic);
        Step();
        EXPECT_EQ(body.velocity(), (Vec2{0, 0}));
        // Sampled after the step that follows the switch, so only movement beyond that step fails
        // the comparison.
        Vec3 stopped = o.transform.position();
        Step(20);
        EXPECT_EQ(o.transform.position(), stopped);
        engine.Destroy(o);
        Step();
    }
}

TEST_F(PhysicsTest, BodyTakesCollidersAddedBeforeItAndOnChildren) {
    struct Case { const char* name; std::function<GameObject&(PhysicsTest&)> make; };
    const Case cases[] = {
        {"collider before body", [](PhysicsTest& t) -> GameObject& {
             auto& o = t.Make("faller", {0, 2});
             o.AddComponent<CircleCollider2D>().radius = 0.25f;
             o.AddComponent<Rigidbody2D>();
             return o;
         }},
        {"collider on a child", [](PhysicsTest& t) -> GameObject& {
             auto& o = t.Make("faller", {0, 2});
             o.AddComponent<Rigidbody2D>();
             // The child sits at its parent's origin, so the shape is in the same place as in the
             // other case. If the body did not take it over, the parent would fall through the
             // floor.
             t.engine.CreateObject("shape", &o).AddComponent<CircleCollider2D>().radius = 0.25f;
             return o;
         }},
    };
    auto& floor = Box("floor", {0, 0}, {10, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = c.make(*this);
        Step(100);
        // The floor is 1 high and centred on 0, so its top is at 0.5. Adding the ball's radius of
        // 0.25 gives 0.75.
        EXPECT_NEAR(o.transform.position().y, 0.75f, 0.02f);  // resting on the floor
        engine.Destroy(o);
        Step();
    }
    (void)floor;
}

TEST_F(PhysicsTest, MovingAnObjectMovesItsCollider) {
    // shapeAt is the collider's centre while the object is at the origin. It differs only for the
    // child collider, which starts at (0, 3) and must be found at (5, 3) after the move.
    struct Case { const char* name; std::function<void(GameObject&)> build; Vec2 shapeAt; };
    const Case cases[] = {
        {"kinematic body", [](GameObject& o) {
             o.AddComponent<Rigidbody2D>().bodyType = BodyType::Kinematic;
             o.AddComponent<BoxCollider2D>();
         }, {0, 0}},
        {"dynamic body moved by code", [](GameObject& o) {
             o.AddComponent<Rigidbody2D>().gravityScale = 0;
             o.AddComponent<BoxCollider2D>();
         }, {0, 0}},
        {"collider without a body", [](GameObject& o) { o.AddComponent<BoxCollider2D>(); }, {0, 0}},
        {"child collider of a kinematic body", [](GameObject& o) {
             o.AddComponent<Rigidbody2D>().bodyType = BodyType::Kinematic;
             auto& child = o.engine().CreateObject("child", &o);
             child.transform.localPosition = {0, 3, 0};
             child.AddComponent<BoxCollider2D>();
         }, {0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& o = Make("moved", {0, 0});
        c.build(o);
        Step();
        EXPECT_TRUE(physics.OverlapPoint(c.shapeAt));
        o.transform.localPosition = {5, 0, 0};
        Step();
        EXPECT_TRUE(physics.OverlapPoint(c.shapeAt + Vec2{5, 0}));
        // The old place must be empty too, or a shape left behind there would go unnoticed.
        EXPECT_FALSE(physics.OverlapPoint(c.shapeAt));
        engine.Destroy(o);
        Step();
    }
}

// A tap right after the camera jumps must hit the area that rode along with it, before any step.
TEST_F(PhysicsTest, PointQueryFindsABodilessColliderWhereItsParentMovedItSinceTheStep) {
    auto& camera = Make("camera", {0, 0});
    auto& area = engine.CreateObject("area", &camera);
    area.AddComponent<BoxCollider2D>();
    Step();
    // Only the parent moves and no step follows. The area's own local position is unchanged, so
    // the query has to work from where the parent now puts it, not from where the last step left
    // it.
    camera.transform.localPosition = {4, 0, 0};
    EXPECT_TRUE(physics.OverlapPoint({4, 0}));
    EXPECT_FALSE(physics.OverlapPoint({0, 0}));
}

TEST_F(PhysicsTest, FixedStepsAt60FramesPerSecondWithA50thSecondStep) {
    auto& ball = Ball("ball", {0, 0});
    auto& counter = ball.AddComponent<PhysicsStepCounter>();
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
    // Sixty frames make one second, which is 50 steps of 0.02 s. A frame of 16.7 ms is shorter
    // than a step, so the remainder has to carry over from frame to frame.
    EXPECT_EQ(counter.steps, 50);
    EXPECT_NEAR(BodyOf(ball).velocity().y, Physics::kDefaultGravity.y * 50 * 0.02f, 1e-3f);
}

// Where the fixed step sees its object, as FixedUpdate runs.
class PhysicsStepWatcher : public Behaviour {
public:
    // One entry per fixed step, so the size is the number of steps so far and the last entry is
    // the position the latest step started from.
    std::vector<float> xs;
    void FixedUpdate() override { xs.push_back(transform().position().x); }
};
DF_COMPONENT(PhysicsStepWatcher);

// Frames at 60 Hz over steps at 50 Hz: the body is shown where it was one step ago, exactly,
// so it moves on every frame; the steps themselves see and make the same motion as ever.
TEST_F(PhysicsTest, AMovingBodyIsShownBetweenItsLastTwoStepsOnEveryFrame) {
    auto& ball = Ball("ball", {0, 0});
    auto& body = BodyOf(ball);
    body.gravityScale = 0;
    body.SetVelocity({3, 0});
    auto& watcher = ball.AddComponent<PhysicsStepWatcher>();
    const float dt = engine.fixedDeltaTime;
    engine.Frame(1.0f / 60);  // a frame's time short of a step
    // Lies below any position shown in the loop, so the first comparison passes.
    float shownBefore = -1;
    for (int frame = 2; frame <= 30; ++frame) {
        engine.Frame(1.0f / 60);
        SCOPED_TRACE("frame " + std::to_string(frame));
        const int steps = static_cast<int>(watcher.xs.size());
        // Stops the test here if no step has run, since back() on an empty vector is undefined.
        ASSERT_GE(steps, 1);
        EXPECT_NEAR(body.position().x, 3 * steps * dt, 1e-4f);
        EXPECT_NEAR(watcher.xs.back(), 3 * (steps - 1) * dt, 1e-4f);  // the step saw the stepped pose
        const float shown = ball.transform.position().x;
        // At frame 2 the time is 33.3 ms and one step has run. The body is at 0.06, the step
        // itself saw 0, and the transform shows 3 * (0.0333 - 0.02) = 0.04, two thirds of the way
        // between them.
        EXPECT_NEAR(shown, 3 * (static_cast<float>(engine.time()) - dt), 1e-4f);
        EXPECT_GT(shown, shownBefore);
        shownBefore = shown;
    }
}

// A move by code between the frames is where the body goes on from, shown or stepped.
TEST_F(PhysicsTest, MovingAShownBodyByCodeMovesTheBodyThere) {
    auto& ball = Ball("ball", {0, 0});
    auto& body = BodyOf(ball);
    body.gravityScale = 0;
    body.SetVelocity({3, 0});
    // Seven frames are 116.7 ms, or five steps with 16.7 ms left over. The transform is therefore
    // between two stepped positions when the code moves it.
    for (int i = 0; i < 7; ++i) engine.Frame(1.0f / 60);
    ball.transform.SetPosition({10, 5, 0});
    engine.Frame(1.0f / 60);
    EXPECT_GE(body.position().x, 10);
    EXPECT_NEAR(body.position().y, 5, 1e-5f);
    // Blending from the old position, near x = 0.3, to the new one would show the ball short of 10
    // in these frames.
    for (int i = 0; i < 5; ++i) {
        engine.Frame(1.0f / 60);
        EXPECT_GE(ball.transform.position().x, 10);  // never drawn back towards where it was
        EXPECT_NEAR(ball.transform.position().y, 5, 1e-5f);
    }
}

TEST_F(PhysicsTest, ResetRestoresGravityAndKeptBodiesGoOn) {
    physics.SetGravity({0, -1});
    auto& ball = Ball("kept", {0, 0});
    engine.DontDestroyOnLoad(ball);
    Step(5);
    physics.Reset();
    EXPECT_EQ(physics.gravity(), Physics::kDefaultGravity);
    // Taken after the reset, so the speed gained under the weak gravity is left out and the
    // difference measures ten steps of default gravity alone.
    float before = BodyOf(ball).velocity().y;
    Step(10);
    EXPECT_NEAR(BodyOf(ball).velocity().y - before, Physics::kDefaultGravity.y * 10 * 0.02f, 1e-3f);
}

// ---- how contacts bounce and slide ----

TEST_F(PhysicsTest, AWallsBouncinessGivesBackTheSpeedAndItsFrictionTheSlide) {
    // A ball flying right and a little down meets a wall: the speed along the wall's normal comes
    // back as the bounciness says, the slide along it keeps what the friction leaves.
    struct Case { float bounciness, friction; bool back; bool slideKept; };
    const Case cases[] = {{0, 0.4f, false, false}, {1, 0.4f, true, false}, {1, 0, true, true}, {0.5f, 0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("bounciness " + std::to_string(c.bounciness) + ", friction " + std::to_string(c.friction));
        // The wall's near face is at 1.75, so the ball touches it with its centre at 1.5, after
        // about 0.19 s and 1.1 lower. By the end of the 20 steps it has sunk about 2.4 at most,
        // still within the wall's half height of 3.
        GameObject& wall = Box("wall", {2, 0}, {0.5f, 6});
        auto& face = *wall.GetComponent<BoxCollider2D>();
        face.bounciness = c.bounciness;
        face.friction = c.friction;
        GameObject& ball = Ball("ball", {0, 0});
        BodyOf(ball).gravityScale = 0;
        BodyOf(ball).SetVelocity({8, -6});
        Step(20);
        const Vec2 v = BodyOf(ball).velocity();
        if (c.back) EXPECT_NEAR(v.x, -8 * c.bounciness, 0.05f);
        else EXPECT_NEAR(v.x, 0, 0.05f);
        // A rolling ball turns part of its slide into spin against friction; none without it.
        if (c.slideKept) EXPECT_NEAR(v.y, -6, 0.05f);
        else EXPECT_GT(v.y, -5.9f);
        engine.Destroy(wall);
        engine.Destroy(ball);
        Step();
    }
}

TEST_F(PhysicsTest, ABouncinessSetLaterCountsFromTheNextStep) {
    GameObject& floor = Box("floor", {0, -1}, {10, 0.5f});
    GameObject& ball = Ball("ball", {0, 1});
    Step();
    floor.GetComponent<BoxCollider2D>()->bounciness = 1;  // the fixture is kept, its bounce changed
    Step(40);
    // A ball that had not bounced would be at rest on the floor, with a speed near zero.
    EXPECT_GT(BodyOf(ball).velocity().y, 2) << "on its way back up";
}

// ---- shapes and the point query ----

TEST_F(PhysicsTest, ShapesFollowSizeOffsetScaleAndRotation) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> build;
        // Points lie just inside and just outside the expected edges, so a shape that is slightly
        // too large, too small or misplaced fails.
        std::vector<Vec2> inside, outside;
    };
    const Case cases[] = {
        {"box", [](GameObject& o) { o.AddComponent<BoxCollider2D>().size = {2, 1}; },
         {{0.9f, 0}, {-0.9f, 0.4f}}, {{1.1f, 0}, {0, 0.6f}}},
        {"box, negative scale taken positive", [](GameObject& o) {
             o.transform.localScale = {-2, 1, 1};
             o.AddComponent<BoxCollider2D>();
         }, {{0.9f, 0}, {-0.9f, 0}}, {{1.1f, 0}}},
        {"box offset, scaled", [](GameObject& o) {
             o.transform.localScale = {2, 2, 1};
             // The offset is scaled along with the size: the centre lands at x = 2 and the half
             // width is 1, so the box covers x from 1 to 3.
             o.AddComponent<BoxCollider2D>().offset = {1, 0};
         }, {{2.9f, 0}, {1.1f, 0.9f}}, {{0.9f, 0}, {3.1f, 0}}},
        {"box rotated", [](GameObject& o) {
             o.transform.localRotation = 90;
             // Turned by 90 degrees, the long side runs along y: the box reaches 1 up and down but
             // only 0.25 to each side.
             o.AddComponent<BoxCollider2D>().size = {2, 0.5f};
         }, {{0, 0.9f}}, {{0.9f, 0}}},
        {"circle, larger scale", [](GameObject& o) {
             o.transform.localScale = {1, 3, 1};
             // The larger scale applies in both directions, giving a radius of 1.5. The point
             // (1.1, 1.1) is about 1.56 from the centre, so it is outside the circle but would be
             // inside a square of that half width.
             o.AddComponent<CircleCollider2D>();
         }, {{0, 1.4f}, {1.4f, 0}}, {{0, 1.6f}, {1.1f, 1.1f}}},
        {"grandchild of a rotated, scaled body", [](GameObject& o) {
             o.transform.localRotation = 90;
             o.transform.localScale = {2, 2, 1};
             // Each level scales and turns the offset below it. The arm's (1, 0) becomes (2, 0),
             // then (0, 2) after 90 degrees. The hand's (1, 0) becomes (-2, 0) after 180 degrees
             // and, added to the arm's place, gives (-2, 2).
             o.AddComponent<Rigidbody2D>().gravityScale = 0;
             auto& arm = o.engine().CreateObject("arm", &o);  // at (0, 2), turned 180
             arm.transform.localPosition = {1, 0, 0};
             arm.transform.localRotation = 90;
             auto& hand = o.engine().CreateObject("hand", &arm);  // at (-2, 2)
             hand.transform.localPosition = {1, 0, 0};
             hand.AddComponent<BoxCollider2D>().size = {2, 0.5f};  // x -4..0, y 1.5..2.5
         }, {{-3.9f, 2}, {-0.1f, 2.4f}}, {{0.1f, 2}, {-2, 2.6f}, {-2, 1.4f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& o = engine.CreateObject("shape");
        c.build(o);  // fields set after the components woke count from the next step
        Step();
        for (Vec2 p : c.inside) EXPECT_TRUE(physics.OverlapPoint(p)) << p.x << ", " << p.y;
        for (Vec2 p : c.outside) EXPECT_FALSE(physics.OverlapPoint(p)) << p.x << ", " << p.y;
        engine.Destroy(o);
        Step();
    }
}

TEST_F(PhysicsTest, OverlapPointSkipsTriggersAndTheIgnoreLayer) {
    struct Case { const char* name; bool trigger; int layer; bool found; };
    const Case cases[] = {
        {"solid", false, 0, true},
        {"solid on another layer", false, 5, true},
        {"trigger", true, 0, false},
        {"solid on the ignore layer", false, kIgnoreRaycastLayer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& o = Box("area", {0, 0}, {1, 1}, c.trigger);
        // Set once the collider already exists, and followed by a step before the query.
        o.layer = c.layer;
        Step();
        EXPECT_EQ(physics.OverlapPoint({0.2f, 0.2f}), c.found);
        engine.Destroy(o);
        Step();
    }
}

// ---- disabled colliders ----

struct Switch {
    const char* name;
    std::function<void(Collider2D&, bool)> set;
};
const Switch switches[] = {
    {"SetEnabled", [](Collider2D& c, bool on) { c.SetEnabled(on); }},
    {"field", [](Collider2D& c, bool on) { c.enabled = on; }},
};

TEST_F(PhysicsTest, DisabledColliderNeitherCollidesNorTriggersNorIsFound) {
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        auto& floor = Box("floor", {0, 0}, {10, 1});
        auto& zone = Box("zone", {0, 2}, {10, 1}, true);
        s.set(ColliderOf(floor), false);
        s.set(ColliderOf(zone), false);
        auto& ball = Ball("ball", {0, 4});
        Step(60);
        // The underside of the floor is at -0.5, so a ball below -1 has passed both the zone and
        // the floor.
        EXPECT_LT(ball.transform.position().y, -1);  // fell through both
        EXPECT_EQ(Take(), std::vector<std::string>{});
        EXPECT_FALSE(physics.OverlapPoint({0, 0}));

        // Only the floor is switched back on, and one step has to be enough for the query to find
        // it again.
        s.set(ColliderOf(floor), true);
        Step();
        EXPECT_TRUE(physics.OverlapPoint({0, 0}));
        for (auto* o : {&floor, &zone, &ball}) engine.Destroy(*o);
        Step();
    }
}

// ---- reports ----

TEST_F(PhysicsTest, TriggerEnterThenExitOnceEachWithTheOtherObject) {
    Box("zone", {0, 0}, {4, 0.5f}, true);
    Ball("ball", {0, 2});
    Step(60);
    std::vector<std::string> got = Take();
    // Must stop the test on a wrong count, because the lines below index four entries. Both enters
    // have to come before both exits, while the order within each pair is left open.
    ASSERT_EQ(got.size(), 4u) << ::testing::PrintToString(got);
    EXPECT_EQ(Sorted({got[0], got[1]}), (std::vector<std::string>{"ball.Enter(zone)", "zone.Enter(ball)"}));
    EXPECT_EQ(Sorted({got[2], got[3]}), (std::vector<std::string>{"ball.Exit(zone)", "zone.Exit(ball)"}));
}

TEST_F(PhysicsTest, SolidContactEnteredIsReportedOnce) {
    Box("floor", {0, 0}, {10, 1});
    Ball("ball", {0, 1.5f});
    // The ball lands and then rests for the remaining steps, so a contact that merely persists
    // must not be reported again.
    Step(100);
    EXPECT_EQ(Sorted(Take()), (std::vector<std::string>{"ball.Collision(floor)", "floor.Collision(ball)"}));
}

TEST_F(PhysicsTest, ContactsOfASwitchedOffColliderEndWithATriggerExit) {
    // The expected lists differ by who is still there to listen. With only its collider off, the
    // ball hears its own exit; once deactivated or removed it hears nothing, and only the zone
    // reports.
    struct Case { const char* name; std::function<void(PhysicsTest&, GameObject&)> act; std::vector<std::string> heard; };
    const Case cases[] = {
        {"collider disabled", [](PhysicsTest&, GameObject& b) { ColliderOf(b).SetEnabled(false); },
         {"ball.Exit(zone)", "zone.Exit(ball)"}},
        {"collider's field cleared", [](PhysicsTest&, GameObject& b) { ColliderOf(b).enabled = false; },
         {"ball.Exit(zone)", "zone.Exit(ball)"}},
        {"object deactivated", [](PhysicsTest&, GameObject& b) { b.SetActive(false); }, {"zone.Exit(ball)"}},
        {"object removed", [](PhysicsTest& t, GameObject& b) { t.engine.Destroy(b); }, {"zone.Exit(ball)"}},
    };
    auto& zone = Box("zone", {0, 0}, {4, 4}, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ball = Ball("ball", {0, 0});
        // Without gravity the ball would stay in the zone for good, so any exit comes from the
        // action under test.
        BodyOf(ball).gravityScale = 0;
        Step();
        EXPECT_EQ(Sorted(Take()), (std::vector<std::string>{"ball.Enter(zone)", "zone.Enter(ball)"}));
        c.act(*this, ball);
        Step(2);
        EXPECT_EQ(Sorted(Take()), c.heard);
        // In the last case the ball is already gone and its reference must not be used, so the
        // lookup by name decides.
        if (engine.Find("ball")) engine.Destroy(ball);
        Step();
        // Throws away anything the cleanup reported, so the next case starts with an empty list.
        Take();
    }
    (void)zone;
}

TEST_F(PhysicsTest, HandlerMaySwitchAndRemoveTheOtherAndCreateBodies) {
    auto& zone = Box("zone", {0, 0}, {4, 4}, true);
    auto& eater = zone.AddComponent<PhysicsEater>();
    Ball("ball", {0, 0});
    // Leaves enough steps for the chain of four entries, since each drop is created only when the
    // one before it has entered.
    Step(10);
    EXPECT_EQ(eater.dropped, 3);
    for (const char* name : {"ball", "drop1", "drop2", "drop3"}) EXPECT_EQ(engine.Find(name), nullptr) << name;
    std::vector<std::string> got = Take();
    auto count = [&got](const std::string& s) { return std::count(got.begin(), got.end(), s); };
    for (const char* name : {"ball", "drop1", "drop2", "drop3"}) {
        EXPECT_EQ(count("zone.Enter(" + std::string(name) + ")"), 1) << name;
        // Each entrant is stopped, switched off and destroyed within one report, any of which
        // could end the contact, yet the zone must hear exactly one exit for it.
        EXPECT_EQ(count("zone.Exit(" + std::string(name) + ")"), 1) << name;
    }
}

}  // namespace
}  // namespace df
