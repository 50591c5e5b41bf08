#include "dragons/DragonTouch.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "flight/FoodMorte_Script.h"
#include "platform/Engine.h"
#include "platform/ParticleEmitter.h"
#include "platform/Pulse.h"
#include "platform/Registry.h"
#include "sound/AudioManager_Script.h"

namespace df {

DF_COMPONENT(DragonTouch);

namespace {
// Asked of every object each frame: a view's compare looks at the length first.
bool IsFood(const GameObject& o) {
    const std::string_view tag = o.tag;
    return tag == "FOOD" || tag == "FOOD_PREFAB";
}
}  // namespace

// The food's sprite (its round part, half its size) against the parts' boxes, all as drawn.
bool DragonTouch::Touches(const SpriteRenderer& food) const {
    const Vec2 at = food.transform().position().xy();
    const Rect r = food.WorldBounds();
    const float radius = std::min(r.xMax - r.xMin, r.yMax - r.yMin) / 4;
    for (const ParteDragao& parte : partes) {
        const GameObject* box = parte.lugar.get();
        if (!box) continue;
        const Vec3 scale = box->transform.lossyScale();
        const Vec2 half{std::abs(parte.tamanho.x * scale.x) / 2, std::abs(parte.tamanho.y * scale.y) / 2};
        const Vec2 d = at - box->transform.position().xy();
        if (std::abs(d.x) < half.x + radius && std::abs(d.y) < half.y + radius) return true;
    }
    return false;
}

// The food's own order, also while another dragon has it behind itself.
int32_t DragonTouch::OwnOrder(const SpriteRenderer& food) const {
    for (const auto& object : engine().objects()) {
        const auto* other = object->destroyed() ? nullptr : object->GetComponent<DragonTouch>();
        if (!other || other == this) continue;
        for (const Passing& p : other->passing_)
            if (p.sprite.get() == &food) return p.order;
    }
    return food.sortingOrder;
}

void DragonTouch::Enter(SpriteRenderer& food) {
    for (Passing& p : passing_) {
        if (p.sprite) continue;
        p = {RefTo(&food), OwnOrder(food)};
        food.sortingOrder = ordemAtras;
        if (answerAt_ < 0) answerAt_ = engine().time() + kAnswerAfter;
        return;
    }
}

void DragonTouch::OnDisable() {
    Restore(nullptr);
    answerAt_ = -1;
}

// Gives the food (every food when null) its own order back.
void DragonTouch::Restore(const SpriteRenderer* food) {
    for (Passing& p : passing_) {
        SpriteRenderer* sprite = p.sprite.get();
        if (!sprite || (food && sprite != food)) continue;
        sprite->sortingOrder = p.order;
        p = {};
    }
}

void DragonTouch::Update() {
    for (Passing& p : passing_)
        if (SpriteRenderer* sprite = p.sprite.get(); sprite && !Touches(*sprite)) Restore(sprite);
    for (const auto& object : engine().objects()) {
        if (object->destroyed() || !IsFood(*object) || !object->activeInHierarchy()) continue;
        SpriteRenderer* sprite = object->GetComponent<SpriteRenderer>();
        if (!sprite || !Touches(*sprite)) continue;
        bool known = false;
        for (const Passing& p : passing_) known |= p.sprite.get() == sprite;
        if (!known) Enter(*sprite);
    }
    if (answerAt_ < 0 || engine().time() < answerAt_) return;
    answerAt_ = -1;
    if (FoodMorte_Script::tocouPonto) return;  // caught: the mouth's squash answers it
    if (cabeca) cabeca->PopAs(susto, tempoSusto);
    if (estrelas) estrelas->Emit();
    if (AudioManager_Script* sound = AudioManager_Script::instance.get()) sound->PlayFx(sound->fxBateuBoca);
}

}  // namespace df
