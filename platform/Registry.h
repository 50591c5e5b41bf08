#pragma once
// Component classes by name, so scene data can attach them and scripts can address them.
//
//   DF_COMPONENT(Shoot_Script);                                  in the class's .cpp
//   DF_COMPONENT_NAMED(DragonAnimation<3>, "DragonAnimation3_Script");
//
// Class-wide fields (DF_STATICS) outlive an engine. A type's values as it registered them are
// kept, and ResetClassWideFields() puts them back: a fresh game (a test, a bot run) starts there.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Component.h"

namespace df {

class Behaviour;

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;    // null for abstract kinds
    void (*statics)(FieldVisitor&) = nullptr;              // class-wide fields, if declared
    Component* (*instance)() = nullptr;                    // the registered `instance`, if any
    bool hasUpdate = false, hasFixedUpdate = false;        // skip the virtual call when not overridden
    bool registered = false;
    bool engine = false;                                   // an engine part, not a game behaviour class
};

const ComponentType* FindComponentType(std::string_view name);
std::vector<const ComponentType*> AllComponentTypes();  // registered ones, by name
void AddComponentType(ComponentType& type);  // also keeps its class-wide values as they are now

// Every registered type's class-wide values back to those kept when it registered. References
// (an `instance`) are left as they are: see Registry.cpp.
void ResetClassWideFields();

template <class T>
ComponentType& TypeOf() {
    static ComponentType type = [] {
        ComponentType t;
        t.name = typeid(T).name();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        if constexpr (requires(FieldVisitor& v) { T::Statics(v); }) t.statics = &T::Statics;
        if constexpr (requires { T::instance.get(); })
            t.instance = []() -> Component* { return T::instance.get(); };
        t.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        t.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        t.engine = !std::is_base_of_v<Behaviour, T>;
        return t;
    }();
    return type;
}

template <class T>
const ComponentType& RegisterComponent(const char* name) {
    auto& t = TypeOf<T>();
    t.name = name;
    AddComponentType(t);
    return t;
}

}  // namespace df

#define DF_CONCAT_INNER(a, b) a##b
#define DF_CONCAT(a, b) DF_CONCAT_INNER(a, b)
#define DF_COMPONENT(T) \
    static const ::df::ComponentType& DF_CONCAT(df_registered_, __LINE__) = ::df::RegisterComponent<T>(#T)
#define DF_COMPONENT_NAMED(T, name) \
    static const ::df::ComponentType& DF_CONCAT(df_registered_, __LINE__) = ::df::RegisterComponent<T>(name)
