#include "platform/ParticleEmitter.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/FieldLimits.h"
#include "platform/Pulse.h"
#include "platform/Registry.h"
#include "platform/Widgets.h"

namespace df {

DF_COMPONENT(ParticleEmitter);

namespace {

bool OnACanvas(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace

void ParticleEmitter::CheckFields(const FieldLimits& limits) const {
    burst.CheckFields(limits.Record("burst"));
    // A burst a frame at most: the pool fills with nothing but this.
    if (every != 0) limits.Within("every", every, 0.02f, 3600);
}

void ParticleEmitter::Start() {
    if (emitOnStart) Emit();
    nextIn_ = every;
}

void ParticleEmitter::Emit() {
    Vec3 at = transform().position();
    Vec2 from = at.xy();
    if (burst.screen && !OnACanvas(gameObject())) {
        const Camera* camera = engine().mainCamera();
        if (!camera) return;
        from = camera->WorldToScreenPoint(at);
    }
    Particles& particles = engine().particles();
    if (targetTag.empty()) {
        particles.Emit(burst, from);
        return;
    }
    GameObject* target = engine().FindWithTag(targetTag);
    if (!target || !target->activeInHierarchy()) {
        particles.Emit(burst, from);
        return;
    }
    target_ = Ref<GameObject>(target, target->weak_from_this());
    Vec2 to = target->transform.position().xy();
    // A widget kept at a side of a wide screen is drawn away from its canvas place: fly to where it shows.
    if (auto* widget = target->GetComponent<Widget>(); widget && widget->onScreenCanvas()) to.x += widget->ScreenShift();
    particles.Emit(burst, from, to);
    landsIn_ = burst.life;
}

void ParticleEmitter::Update() {
    if (every > 0 && (nextIn_ -= engine().deltaTime()) <= 0) {
        nextIn_ += every;
        Emit();
    }
    if (landsIn_ < 0) return;
    landsIn_ -= engine().deltaTime();
    if (landsIn_ >= 0) return;
    if (target_)
        if (auto* pulse = target_->GetComponent<Pulse>()) pulse->Pop();
}

}  // namespace df
