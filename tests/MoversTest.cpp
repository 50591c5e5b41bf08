// Blocks that slide between two points and gates that open and shut: their way and rhythm kept to
// the physics step whatever the frame rate, what a food meets, and what a player sees.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "flight/Gate_Script.h"
#include "flight/Mover_Script.h"
#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"

namespace df {
namespace {

struct Bare {
    Engine engine{(ResetClassWideFields(), EngineOptions{})};

    // Frames of `dt` until `seconds` of game time have passed.
    void Run(double seconds, float dt) {
        const double until = engine.time() + seconds - 1e-6;
        while (engine.time() < until) engine.Frame(dt);
    }
    GameObject& Ball(Vec2 at, Vec2 velocity) {
        GameObject& ball = engine.CreateObject("Ball");
        ball.transform.SetPosition({at, 0});
        ball.AddComponent<CircleCollider2D>().radius = 0.3f;
        auto& body = ball.AddComponent<Rigidbody2D>();
        body.gravityScale = 0;
        body.SetVelocity(velocity);
        return ball;
    }
};

// A slab 1 wide and 0.5 high sliding from x 0 to x 2 at 1 unit a second.
struct Slab : Bare {
    GameObject& slab = engine.CreateObject("Slab");
    Mover_Script* mover = nullptr;
    Rigidbody2D* body = nullptr;

    Slab() {
        slab.AddComponent<BoxCollider2D>().size = {1, 0.5f};
        body = &slab.AddComponent<Rigidbody2D>();
        body->bodyType = BodyType::Kinematic;
        mover = &slab.AddComponent<Mover_Script>();
        mover->pointA = {0, 0};
        mover->pointB = {2, 0};
        mover->speed = 1;
    }
};

TEST(MoverTest, GoesThereAndBackAtThePhysicsStepWhateverTheFrameRate) {
    for (float dt : {1.0f / 60, 1.0f / 30, 1.0f / 144}) {
        SCOPED_TRACE(1 / dt);
        Slab w;
        struct Mark { int steps; float x; };
        // Out to the far end in 2 s, halfway back at 3 s, home at 4 s, halfway out again at 5 s.
        for (Mark m : {Mark{50, 1}, Mark{100, 2}, Mark{150, 1}, Mark{200, 0}, Mark{250, 1}}) {
            while (w.mover->steps < m.steps) w.engine.Frame(dt);
            if (w.mover->steps != m.steps) continue;  // a frame of two steps ran past it
            EXPECT_NEAR(w.body->position().x, m.x, 1e-4) << "after " << m.steps << " steps";
            EXPECT_NEAR(w.body->position().y, 0, 1e-4);
        }
    }
}

TEST(MoverTest, IsDrawnMovingEveryFrameNotOnlyWhenAStepRuns) {
    Slab w;
    w.Run(0.5, 1.0f / 60);
    float last = w.slab.transform.position().x;
    for (int i = 0; i < 30; ++i) {
        w.engine.Frame(1.0f / 60);
        const float now = w.slab.transform.position().x;
        EXPECT_NEAR(now - last, 1.0f / 60, 2e-3) << "frame " << i;
        last = now;
    }
}

TEST(MoverTest, ItsSlabStopsAFoodInItsWay) {
    Slab w;
    w.Run(1.0, 1.0f / 60);
    GameObject& ball = w.Ball({1.5f, 3}, {0, -6});
    w.Run(1.2, 1.0f / 60);
    // From 1 s to 2.2 s the slab is between x 1 and 2 and under the falling ball.
    EXPECT_GT(ball.transform.position().y, 0.25f) << "the ball came to rest on the slab, or bounced off it";
}

// A gate 0.5 wide and 3 high at x 0: open 1 s, shut 0.5 s, starting 0.25 s into its cycle.
struct Gate : Bare {
    GameObject& gate = engine.CreateObject("Gate");
    Gate_Script* script = nullptr;
    BoxCollider2D* collider = nullptr;
    SpriteRenderer* look = nullptr;

    Gate() {
        look = &gate.AddComponent<SpriteRenderer>();
        collider = &gate.AddComponent<BoxCollider2D>();
        collider->size = {0.5f, 3};
        script = &gate.AddComponent<Gate_Script>();
        script->open = 1;
        script->shut = 0.5f;
        script->phase = 0.25f;
        script->shutLook = Sprite("shut.svg");
        script->openLook = Sprite("open.svg");
        script->warnLook = Sprite("warn.svg");
    }
};

TEST(GateTest, OpensAndShutsOnTheSameStepsWhateverTheFrameRate) {
    // Shut from 0.75 s (step 38) to 1.25 s (step 63), from 2.25 s (step 113) to 2.75 s (step 138).
    auto shutAt = [](int step) { return (step >= 38 && step < 63) || (step >= 113 && step < 138); };
    for (float dt : {1.0f / 60, 1.0f / 30, 1.0f / 144}) {
        SCOPED_TRACE(1 / dt);
        Gate w;
        int shutFrames = 0, openFrames = 0;
        while (w.script->steps < 160) {
            w.engine.Frame(dt);
            EXPECT_EQ(w.collider->enabled, shutAt(w.script->steps)) << "after step " << w.script->steps;
            (w.collider->enabled ? shutFrames : openFrames)++;
        }
        EXPECT_GT(shutFrames, 0);
        EXPECT_GT(openFrames, 0);
    }
}

TEST(GateTest, ShutItStopsAFoodOpenItLetsItThrough) {
    Gate w;
    // Launched at once the ball (4 a second from x -2) meets the gate at about 0.4 s: open.
    GameObject& early = w.Ball({-2, 0}, {4, 0});
    w.Run(1.9, 1.0f / 60);
    EXPECT_GT(early.transform.position().x, 1) << "went through the open gate";
    // 1.9 s in, launched at once, it meets the gate at about 2.26 s: shut till 2.75 s.
    GameObject& late = w.Ball({-2, 0}, {4, 0});
    w.Run(0.6, 1.0f / 60);
    EXPECT_LT(late.transform.position().x, 0) << "stopped by the shut gate";
}

TEST(GateTest, GlowsAndShakesOnlyWhileOpenJustBeforeItShuts) {
    Gate w;
    GameObject& gate = w.gate;
    const Vec3 home = gate.transform.position();
    bool warned = false, shook = false;
    for (int i = 0; i < 200; ++i) {
        w.engine.Frame(1.0f / 60);
        const double t = w.engine.time();
        const std::string& sprite = w.look->sprite.path();
        if (w.collider->enabled) {
            EXPECT_EQ(sprite, "shut.svg") << t;
            EXPECT_EQ(gate.transform.position(), home) << "shut where it stands, at " << t;
            continue;
        }
        if (sprite == "warn.svg") {
            warned = true;
            shook = shook || !(gate.transform.position() == home);
            // The warning is the last half second of the open time (the cycle's 0.5 s to 1 s).
            const double into = std::fmod(t + 0.25, 1.5);
            EXPECT_GE(into, 0.45) << t;
        } else {
            EXPECT_EQ(sprite, "open.svg") << t;
            EXPECT_EQ(gate.transform.position(), home) << t;
        }
    }
    EXPECT_TRUE(warned);
    EXPECT_TRUE(shook);
}

}  // namespace
}  // namespace df
