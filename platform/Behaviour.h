#pragma once
// The front door for game code. A behaviour class derives from Behaviour, declares its designer
// fields with DF_FIELDS, its class-wide fields with DF_STATICS and its bound operations with
// DF_OPERATIONS, and registers with DF_COMPONENT in its .cpp.
//
// Hooks (see Component.h): Awake (creation), OnEnable, Start (before the first frame), FixedUpdate,
// Update, OnCollisionEnter2D, OnTriggerEnter2D, OnTriggerExit2D, OnBecameVisible,
// OnBecameInvisible, OnDisable, OnDestroy. The frame order is written down in Engine.h; in
// particular Update runs for objects in creation order, components in their order on the object.
//
// A Ref<T> reads empty once its object has been removed: class-wide `instance` fields are Refs.
#include <string_view>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Registry.h"
#include "platform/Routine.h"
#include "platform/SceneData.h"

namespace df {

class Behaviour : public Component {
protected:
    GameObject* FindWithTag(std::string_view tag) const { return engine().FindWithTag(tag); }
    GameObject* Find(std::string_view name) const { return engine().Find(name); }
    GameObject& Instantiate(const Template& tpl, Vec3 position) const {
        return engine().Instantiate(tpl, position);
    }
    void Destroy(GameObject& object, float delay = 0) const { engine().Destroy(object, delay); }
    void DontDestroyOnLoad(GameObject& object) const { engine().DontDestroyOnLoad(object); }
    void StartRoutine(Routine routine) const { engine().StartRoutine(gameObject(), std::move(routine)); }
    float deltaTime() const { return engine().deltaTime(); }
    float fixedDeltaTime() const { return engine().fixedDeltaTime; }
};

}  // namespace df
