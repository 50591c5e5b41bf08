#pragma once
// Scene objects from their data. An ObjectDesc is what a file says about one object, checked and
// decoded once (DecodeObject); every copy is made from it. Staging makes the objects of a scene
// or a template copy without bringing them to life, then binds their reference fields by name;
// the scene library brings the roots to life, or drops them all when anything failed.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/FieldReader.h"
#include "platform/Math.h"

namespace df {

class Engine;
class GameObject;
struct ComponentType;

struct ComponentDesc {
    const ComponentType* type;
    FieldTape fields;
};

struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    Vec3 scale{1, 1, 1};
    float rotation = 0;
    std::string templateName;  // set on a template copy: its references look inside it first,
                               // where the copy itself also answers to this name
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
};

struct SceneDesc {
    Vec2 gravity;
    std::vector<ObjectDesc> roots;
};

// Decode expanded JSON (SceneExpander); they throw DataError. `settings` may be null.
void DecodeScene(const Json& settings, const std::vector<Json>& objects, const DataNames& names, SceneDesc& out);
void DecodeObject(const Json& object, const std::string& path, const DataNames& names, ObjectDesc& out);

class SceneStaging {
public:
    // Where a reference looks for the object it names, after the template copy it is in: the
    // scene being built; a copy made in play, then the live objects; a template checked alone,
    // where a name it lacks may be in the scene it is copied into.
    enum class Binding { Scene, Copy, TemplateCheck };

    explicit SceneStaging(Engine& engine) : engine_(engine) {}

    // A root object with its children and components, not yet alive.
    GameObject& Stage(const ObjectDesc& desc);
    // Binds the reference fields of everything staged; throws DataError.
    void Bind(Binding binding);
    const std::vector<GameObject*>& roots() const { return roots_; }

private:
    GameObject& Stage(const ObjectDesc& d, GameObject* parent, GameObject* scope);
    GameObject* FindForRef(std::string_view path, GameObject* scope, Binding binding) const;

    Engine& engine_;
    std::vector<std::shared_ptr<GameObject>> objects_;  // dropped with the staging unless spawned
    std::vector<GameObject*> roots_;
    std::vector<PendingRef> refs_;
    std::vector<std::pair<GameObject*, const std::string*>> copies_;  // copy roots, template names
};

}  // namespace df
