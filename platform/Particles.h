#pragma once
// Short-lived sprites for the game's feedback (sparks, coins, confetti): a fixed pool, moved in
// game time (they stand while the game is paused), drawn in one pass: world particles just over
// the world's sprites, screen particles over every canvas. A burst is data (ParticleBurst, read
// from scene data by a ParticleEmitter); emitting fills free slots and allocates nothing once a
// sprite has been seen; a full pool drops what does not fit. A scene load clears the pool.
// Particles draw their own random numbers, so feedback never changes what the game's seed plays.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Reflect.h"

namespace df {

class FieldLimits;

struct ParticleBurst {
    std::vector<Sprite> sprites;  // particle i wears sprites[i % n]
    int32_t count = 8;
    float life = 0.8f;            // seconds, give or take lifeSpread
    float lifeSpread = 0;
    float speed = 3;              // units (pixels on the screen) per second, give or take speedSpread
    float speedSpread = 1;
    float direction = 90;         // degrees, 90 up
    float spread = 360;           // degrees around `direction`
    float gravity = 0;            // downwards, per second squared
    float size = 0.3f;            // across, at birth and at the end of life
    float endSize = 0.3f;
    float spin = 0;               // degrees per second, either way at random
    float fadeAfter = 0.6f;       // the part of its life after which a particle fades out
    Vec2 area;                    // born anywhere in a rectangle this size about the point
    bool screen = false;          // canvas pixels, drawn over the canvases; else world units
    bool alongPath = false;       // born turned the way it sets off (a streak of wind), else any way
    DF_RECORD(sprites, count, life, lifeSpread, speed, speedSpread, direction, spread, gravity, size, endSize, spin,
              fadeAfter, area, screen, alongPath)
    void CheckFields(const FieldLimits& limits) const;
};

// One particle as it is drawn.
struct ParticleView {
    const Sprite* sprite;
    Vec2 centre;                  // world units or canvas pixels
    float size, degrees, alpha;
};

class Particles {
public:
    static constexpr size_t kCapacity = 768;
    static constexpr size_t kMaxSprites = 64;

    explicit Particles(uint64_t seed);

    // `burst` born at `at`. With a target the particles set off the same way but arrive at the
    // target at the end of their lives (coins flying to their counter).
    void Emit(const ParticleBurst& burst, Vec2 at);
    void Emit(const ParticleBurst& burst, Vec2 at, Vec2 target);
    void Step(float dt);
    void Clear();
    size_t live() const { return live_; }

    // Visits the live particles of one kind (screen or world), oldest first.
    template <class F>
    void ForEach(bool screen, F&& visit) const {
        for (size_t i = 0; i < live_; ++i) {
            const Particle& p = pool_[i];
            if (p.screen != screen) continue;
            const float t = p.age / p.life;
            const float fade = t <= p.fadeAfter ? 1 : (1 - t) / (1 - p.fadeAfter);
            visit(ParticleView{&sprites_[p.sprite], p.position, p.size + (p.endSize - p.size) * t, p.angle, fade});
        }
    }

private:
    struct Particle {
        Vec2 position, velocity, start, target;
        float age, life, size, endSize, angle, spin, gravity, fadeAfter;
        uint16_t sprite;
        bool screen, homing;
    };
    void Burst(const ParticleBurst& burst, Vec2 at, const Vec2* target);
    uint16_t SpriteIndex(const Sprite& sprite);

    std::array<Particle, kCapacity> pool_;
    size_t live_ = 0;                // the live ones are pool_[0, live_)
    std::vector<Sprite> sprites_;    // every sprite seen, kept for the pool's indices
    Random random_;
};

}  // namespace df
