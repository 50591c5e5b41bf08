/*
 * Builds scene objects in two stages. Decoding checks expanded JSON and turns it into
 * descriptions, with each component's fields recorded on a tape. Staging makes objects from a
 * description, plays the tapes onto fresh components and gathers their references in refs_. Bind
 * comes after all staging, because a reference may name an object that is made later. The
 * descriptions must outlive the staging, which keeps pointers to their template names.
 */
#include "platform/SceneStaging.h"

#include <cmath>
#include <sstream>

#include "platform/Engine.h"
#include "platform/FieldLimits.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Reflect.h"
#include "platform/Registry.h"
#include "platform/SceneFiles.h"

namespace df {

using namespace scenedata;

namespace {

struct SceneSettings {
    Vec2 gravity{0, -9.81f};
    DF_RECORD(gravity)
};

// The plain members of an object; layer, components, children and template are read apart.
struct ObjectFields {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position;
    Vec3 scale{1, 1, 1};
    float rotation = 0;
    DF_RECORD(name, tag, active, position, scale, rotation)
};

// An object's scale in x and y, either way (a negative one mirrors: the dragons turn so). A zero
// one would flatten its sprite to nothing and its colliders to slivers without mass.
constexpr float kMinScale = 0.001f;
constexpr float kMaxScale = 1000;

void CheckScale(const Json& object, const std::string& path, Vec3 scale) {
    // The JSON is looked at again so that the message can point at the faulty element. Without a
    // "scale" the default of 1 applies and there is nothing to check.
    const Json* v = object.Find("scale");
    if (!v || !v->isArray()) return;
    for (size_t i = 0; i < 2 && i < v->items().size(); ++i) {
        float s = std::fabs(i == 0 ? scale.x : scale.y);
        // Written as a negated range so that NaN, which fails every comparison, is refused too. A
        // scale of -2 gives s = 2 and passes; 0 or 0.0005 fails. z isn't checked.
        if (!(s >= kMinScale && s <= kMaxScale)) {
            std::ostringstream expected;
            expected << "expected a scale from " << kMinScale << " to " << kMaxScale
                     << " either way (a negative one mirrors), got " << v->items()[i].Describe();
            Fail(v->items()[i], Index(Member(path, "scale"), i), expected.str());
        }
    }
}

// Keys that ObjectFields has no member for, named to the field reader because DecodeObject handles
// them itself. Another key read by hand there belongs here too.
const std::vector<std::string> kObjectOwnKeys = {"layer", "components", "children", "template"};

int Layer(const Json& v, const std::string& path) {
    if (v.isString() && v.text() == "Default") return 0;
    if (v.isString() && v.text() == "IgnoreRaycast") return kIgnoreRaycastLayer;
    // Comparing with the floor lets 3 through and stops 2.5. The range is tested before the cast,
    // so the conversion can't overflow.
    if (v.isNumber() && std::floor(v.number()) == v.number() && v.number() >= 0 && v.number() <= 31)
        return static_cast<int>(v.number());
    Fail(v, path, "expected a layer 0..31, \"Default\" or \"IgnoreRaycast\", got " + v.Describe());
}

ComponentDesc DecodeComponent(const Json& j, const std::string& path, const DataNames& names) {
    if (!j.isObject()) Fail(j, path, "expected a component {\"type\": ..., fields}, got " + j.Describe());
    const Json& type = Required(j, path, "type", Json::Kind::String, "a component type name");
    const ComponentType* t = FindComponentType(type.text());
    if (!t) Fail(type, Member(path, "type"), "unknown component type " + QuoteJson(type.text()));
    if (!t->create) Fail(type, Member(path, "type"), QuoteJson(type.text()) + " can't be attached to an object");
    ComponentDesc desc{t, {}};
    // A throwaway instance to read into: the values are checked against a real component of the
    // type while desc.fields records them for replay. CheckFields runs after the read, so it sees
    // the file's values together with the component's defaults.
    std::unique_ptr<Component> scratch = t->create();
    FieldReader(j, path, names, &desc.fields, {"type"}).Read(*scratch, t->name);
    scratch->CheckFields(FieldLimits(j, path));
    return desc;
}

// The live or staged object at "rest" of a path below `object` ("" is the object itself).
GameObject* Walk(GameObject* object, std::string_view rest) {
    // Takes one name per pass: "Arm/Hand" looks up "Arm", then "Hand" below it. The first missing
    // child makes object null and ends the walk.
    while (object && !rest.empty()) {
        size_t slash = rest.find('/');
        object = object->FindChild(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return object;
}

// Depth first from `root`: the first object named `first` under which `rest` leads somewhere.
GameObject* FindInTree(GameObject& root, std::string_view first, std::string_view rest) {
    // A matching name alone doesn't end the search: if `rest` leads nowhere below this object, a
    // later one of the same name may still do. A destroyed object can't be the match, but its
    // children are still searched.
    if (root.name == first && !root.destroyed())
        if (GameObject* found = Walk(&root, rest)) return found;
    for (GameObject* child : root.children())
        if (GameObject* found = FindInTree(*child, first, rest)) return found;
    return nullptr;
}

}  // namespace

// ---- decoding ----

void DecodeScene(const Json& settingsJson, const std::vector<Json>& objects, const DataNames& names, SceneDesc& out) {
    SceneSettings settings;
    // With null settings the read is skipped and the default gravity stands.
    if (settingsJson.isObject()) FieldReader(settingsJson, "settings", names).Read(settings);
    out.gravity = settings.gravity;
    out.roots.resize(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        DecodeObject(objects[i], Index("objects", i), names, out.roots[i]);
}

void DecodeObject(const Json& j, const std::string& path, const DataNames& names, ObjectDesc& out) {
    if (!j.isObject()) Fail(j, path, "expected an object, got " + j.Describe());
    ObjectFields f;
    FieldReader(j, path, names, nullptr, kObjectOwnKeys).Read(f);
    if (!j.Find("name") || f.name.empty()) Fail(j, path, "expected a \"name\"");
    if (f.name.find('/') != std::string::npos)
        Fail(*j.Find("name"), Member(path, "name"), "an object name can't contain '/' (it separates path parts)");
    out.name = std::move(f.name);
    out.tag = std::move(f.tag);
    out.active = f.active;
    out.position = f.position;
    CheckScale(j, path, f.scale);
    out.scale = f.scale;
    out.rotation = f.rotation;
    if (const Json* tpl = j.Find("template")) out.templateName = tpl->text();
    if (const Json* layer = j.Find("layer")) out.layer = Layer(*layer, Member(path, "layer"));
    if (const Json* list = j.Find("components")) {
        std::string at = Member(path, "components");
        if (!list->isArray()) Fail(*list, at, "expected a list of components, got " + list->Describe());
        out.components.reserve(list->items().size());
        for (size_t i = 0; i < list->items().size(); ++i)
            out.components.push_back(DecodeComponent(list->items()[i], Index(at, i), names));
    }
    if (const Json* list = j.Find("children")) {
        std::string at = Member(path, "children");
        if (!list->isArray()) Fail(*list, at, "expected a list of objects, got " + list->Describe());
        out.children.resize(list->items().size());
        for (size_t i = 0; i < list->items().size(); ++i)
            DecodeObject(list->items()[i], Index(at, i), names, out.children[i]);
    }
}

// ---- staging ----

GameObject& SceneStaging::Stage(const ObjectDesc& desc) {
    // A root starts with no parent and no template scope. It joins roots_ only when its whole tree
    // is staged.
    GameObject& root = Stage(desc, nullptr, nullptr);
    roots_.push_back(&root);
    return root;
}

GameObject& SceneStaging::Stage(const ObjectDesc& d, GameObject* parent, GameObject* scope) {
    auto object = std::make_shared<GameObject>(engine_, d.name);
    // Owned here from the start, since roots_ and copies_ hold bare pointers. If a later step
    // throws, the object still goes when the staging does.
    objects_.push_back(object);
    GameObject& o = *object;
    o.tag = d.tag;
    o.layer = d.layer;
    o.transform.localPosition = d.position;
    o.transform.localScale = d.scale;
    o.transform.localRotation = d.rotation;
    o.SetParent(parent);
    if (!d.active) o.SetActive(false);
    // From here down, references look inside this copy first. Since scope is passed by value, a
    // copy nested below takes over for its own subtree only, and its siblings keep this one.
    if (!d.templateName.empty()) {
        scope = &o;
        copies_.emplace_back(&o, &d.templateName);
    }
    for (const ComponentDesc& c : d.components) {
        // The tape is played onto the attached component at once, but references can't be resolved
        // yet; they go to refs_ along with the scope they were written in.
        Component& component = o.Attach(c.type->create(), *c.type);
        c.fields.Play(component, refs_, scope);
    }
    for (const ObjectDesc& child : d.children)
        Stage(child, &o, scope);
    return o;
}

// Searches from the nearest place outwards and returns the first match. In a copy of template
// "Door" whose root is named "Door1", the path "Door/Handle" matches by template name and walks
// from the root to "Handle"; "Door1/Handle" gets there through the tree search.
GameObject* SceneStaging::FindForRef(std::string_view path, GameObject* scope, Binding binding) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (scope) {
        for (const auto& [copy, templateName] : copies_)
            if (copy == scope && *templateName == first)
                if (GameObject* found = Walk(scope, rest)) return found;
        if (GameObject* found = FindInTree(*scope, first, rest)) return found;
    }
    // A copy inside a copy: then the whole outer copy.
    if (binding != Binding::Scene && !roots_.empty())
        if (GameObject* found = FindInTree(*roots_.front(), first, rest)) return found;
    // A scene is bound among its own roots, in staging order, so an object merely live in the
    // engine can't satisfy its references. A template check searches neither here nor among the
    // live objects.
    if (binding == Binding::Scene) {
        for (GameObject* root : roots_)
            if (GameObject* found = FindInTree(*root, first, rest)) return found;
    } else if (binding == Binding::Copy) {
        for (const auto& o : engine_.objects())
            if (!o->destroyed() && o->name == first)
                if (GameObject* found = Walk(o.get(), rest)) return found;
    }
    return nullptr;
}

void SceneStaging::Bind(Binding binding) {
    // Stops at the first failure, with earlier references already bound, so after a throw the
    // staged objects are only half connected and not fit for use.
    for (PendingRef& r : refs_) {
        GameObject* found = FindForRef(r.source->path, r.scope, binding);
        if (!found) {
            if (binding == Binding::TemplateCheck) continue;  // the scene it is copied into may have it
            throw DataError(r.source->where + ": no object " + QuoteJson(r.source->path) +
                            (r.scope ? " in this template copy or the scene" : " in the scene"));
        }
        // A reference to an object takes its handle directly. One to a component goes through
        // assign, which picks it from the found object and returns false if there is none of that
        // kind.
        if (r.object) {
            *r.object = found->Handle();
        } else if (!r.assign(*found)) {
            throw DataError(r.source->where + ": the object " + QuoteJson(r.source->path) +
                            " has no component of the kind this field refers to");
        }
    }
}

}  // namespace df
