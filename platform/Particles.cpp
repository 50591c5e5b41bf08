/*
 * Keeps a fixed pool of particles in which the first live_ entries are the ones in flight. Both
 * Emit forms go through Burst, which fills slots after the live ones and copies the settings in,
 * so later changes to a burst don't touch particles already out. Step then ages, moves and drops
 * them.
 */
#include "platform/Particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/FieldLimits.h"

namespace df {

void ParticleBurst::CheckFields(const FieldLimits& limits) const {
    limits.Within("count", static_cast<float>(count), 1, static_cast<float>(Particles::kCapacity));
    limits.Within("life", life, 0.05f, 10);
    // Keeps the shortest life at 0.02 or more: a life of 0.05 allows a spread of 0.03.
    limits.Within("lifeSpread", lifeSpread, 0, life - 0.02f);
    limits.Within("fadeAfter", fadeAfter, 0, 0.99f);
    limits.Within("spread", spread, 0, 360);
    limits.Within("size", size, 0, 1000);
    limits.Within("endSize", endSize, 0, 1000);
}

Particles::Particles(uint64_t seed) : random_(seed ^ 0x9e3779b97f4a7c15ull) { sprites_.reserve(kMaxSprites); }

void Particles::Emit(const ParticleBurst& burst, Vec2 at) { Burst(burst, at, nullptr); }

void Particles::Emit(const ParticleBurst& burst, Vec2 at, Vec2 target) { Burst(burst, at, &target); }

// Particles hold the index returned here, so entries must keep their places while any particle is
// live.
uint16_t Particles::SpriteIndex(const Sprite& sprite) {
    for (size_t i = 0; i < sprites_.size(); ++i)
        if (sprites_[i] == sprite) return static_cast<uint16_t>(i);
    if (sprites_.size() == kMaxSprites) return 0;  // more kinds than any effect needs: reuse the first
    sprites_.push_back(sprite);
    return static_cast<uint16_t>(sprites_.size() - 1);
}

void Particles::Burst(const ParticleBurst& burst, Vec2 at, const Vec2* target) {
    if (burst.sprites.empty()) return;
    constexpr float kDegrees = std::numbers::pi_v<float> / 180;
    // A full pool cuts the burst short; particles in flight are never replaced.
    for (int32_t i = 0; i < burst.count && live_ < kCapacity; ++i) {
        Particle& p = pool_[live_++];
        // The spread is centred on the direction: 90 with a spread of 60 gives 60 to 120 degrees.
        const float angle = (burst.direction + random_.Range(-burst.spread / 2, burst.spread / 2)) * kDegrees;
        const float speed = burst.speed + random_.Range(-burst.speedSpread, burst.speedSpread);
        p.start = at + Vec2{random_.Range(-burst.area.x / 2, burst.area.x / 2),
                            random_.Range(-burst.area.y / 2, burst.area.y / 2)};
        p.position = p.start;
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.homing = target != nullptr;
        p.target = target ? *target : at;
        p.age = 0;
        // The floor holds even for a burst whose limits weren't checked, as Step divides by life.
        p.life = std::max(0.02f, burst.life + random_.Range(-burst.lifeSpread, burst.lifeSpread));
        p.size = burst.size;
        p.endSize = burst.endSize;
        p.angle = random_.Range(0.0f, 360.0f);
        if (burst.alongPath) p.angle = angle / kDegrees;
        p.spin = burst.spin * (random_.Range(0, 2) == 0 ? -1 : 1);
        p.gravity = burst.gravity;
        p.fadeAfter = p.homing ? 1.0f : burst.fadeAfter;  // a flying coin shows till it lands
        p.sprite = SpriteIndex(burst.sprites[static_cast<size_t>(i) % burst.sprites.size()]);
        p.screen = burst.screen;
    }
}

void Particles::Step(float dt) {
    size_t kept = 0;
    for (size_t i = 0; i < live_; ++i) {
        // kept never passes i, so closing the gaps overwrites no particle still to be read, and
        // order is kept.
        Particle p = pool_[i];
        p.age += dt;
        if (p.age >= p.life) continue;
        p.velocity.y -= p.gravity * dt;
        p.angle += p.spin * dt;
        if (p.homing) {
            // Free flight from the start, drawn in towards the target faster and faster.
            const float t = p.age / p.life, pull = t * t * (3 - 2 * t);
            // Worked out afresh from start, not from the last position. At t = 0.5 pull is 0.5,
            // halfway between free flight and target; near t = 1 it is almost 1, which brings the
            // particle onto the target.
            const Vec2 free = p.start + p.velocity * (p.age * (1 - t));
            p.position = free + (p.target - free) * pull;
        } else {
            p.position = p.position + p.velocity * dt;
        }
        pool_[kept++] = p;
    }
    live_ = kept;
}

void Particles::Clear() { live_ = 0; }

}  // namespace df
