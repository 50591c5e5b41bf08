/*
 * Turns the running game into one JSON document. Dump walks the engine's object list for plain
 * entries, for entries grouped by tag, and for one representative component of each class that is
 * not the engine's own, whose fields pass through a JsonWriter. The writer is a stack: entering a
 * field or element pushes an empty value, a visit fills the top, and leaving moves it into the
 * value below, so enters and leaves must pair up. Objects that are destroyed but not yet removed
 * are left out.
 */
#include "platform/Dump.h"

#include <cmath>

#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Notices.h"
#include "platform/NumberText.h"
#include "platform/Registry.h"
#include "platform/SceneData.h"
#include "platform/SpriteRenderer.h"
#include "platform/Store.h"
#include "platform/Widgets.h"

namespace df {

using nlohmann::json;

// Widening 0.1f straight to double gives 0.10000000149011612; writing it as "0.1" and reading that
// as a double gives 0.1. If writing fails, the widened value is returned.
double DumpNumber(float value) {
    char text[kNumberTextSize];
    auto [end, error] = WriteNumber(text, text + sizeof text, value);
    if (error != std::errc()) return value;
    double shortest = value;
    ReadNumber(text, end, shortest);
    return shortest;
}

namespace {
json Array(Vec3 v) { return json::array({DumpNumber(v.x), DumpNumber(v.y), DumpNumber(v.z)}); }
json NameOrNull(const std::string& name) { return name.empty() ? json(nullptr) : json(name); }
}  // namespace

// ---- the field writer ----

JsonWriter::JsonWriter() { stack_.push_back(json::object()); }

// Leaves the writer as the constructor made it, so Fields can use one writer for class after
// class. Call it with no field open: values above the root are thrown away.
json JsonWriter::Take() {
    json done = std::move(stack_.front());
    stack_.assign(1, json::object());
    keys_.clear();
    return done;
}

void JsonWriter::Visit(bool& v) { top() = v; }
void JsonWriter::Visit(int32_t& v) { top() = v; }
void JsonWriter::Visit(float& v) { top() = DumpNumber(v); }
void JsonWriter::Visit(std::string& v) { top() = v; }
void JsonWriter::Visit(Vec2& v) { top() = json::array({DumpNumber(v.x), DumpNumber(v.y)}); }
void JsonWriter::Visit(Vec3& v) { top() = Array(v); }
void JsonWriter::Visit(Color& c) {
    top() = json::array({DumpNumber(c.r), DumpNumber(c.g), DumpNumber(c.b), DumpNumber(c.a)});
}
void JsonWriter::Visit(Template& t) { top() = t ? json(t.name()) : json(nullptr); }
void JsonWriter::Visit(Sprite& s) { top() = NameOrNull(s.path()); }
void JsonWriter::Visit(AudioClip& a) { top() = NameOrNull(a.path()); }
void JsonWriter::Visit(Clip& c) { top() = NameOrNull(c.name()); }
void JsonWriter::Visit(Ref<GameObject>& ref) {
    // A destroyed object stays in memory until the engine's removals run, so a pointer that is not
    // null is not enough.
    GameObject* o = ref.get();
    top() = o && !o->destroyed() ? json(o->name) : json(nullptr);
}

void JsonWriter::VisitComponentRef(Component* current, std::function<bool(GameObject&)>) {
    top() = current && !current->gameObject().destroyed() ? json(current->gameObject().name) : json(nullptr);
}

// Example: for a field `size` of {1, 1} the stack goes from [{}] to [{}, null], the visit makes it
// [{}, [1.0, 1.0]], and LeaveField folds it into [{"size": [1.0, 1.0]}].
bool JsonWriter::EnterField(const char* name) {
    keys_.emplace_back(name);
    stack_.emplace_back();
    return true;
}

void JsonWriter::LeaveField() {
    // Moved out and popped first, because top() must mean the enclosing value from here on.
    json value = std::move(stack_.back());
    stack_.pop_back();
    // Without a BeginRecord the enclosing slot is still null. Whatever is not an object is
    // replaced, so the lookup by key cannot throw.
    if (!top().is_object()) top() = json::object();
    top()[keys_.back()] = std::move(value);
    keys_.pop_back();
}

size_t JsonWriter::BeginList(size_t currentSize) {
    top() = json::array();
    return currentSize;
}

void JsonWriter::EnterIndex(size_t) { stack_.emplace_back(); }

void JsonWriter::LeaveIndex() {
    json value = std::move(stack_.back());
    stack_.pop_back();
    top().push_back(std::move(value));
}

void JsonWriter::BeginRecord() { top() = json::object(); }

// ---- the dump ----

namespace {

bool Live(const GameObject& o) { return !o.destroyed(); }

// The widget whose enabled flag says whether the tagged object takes part: a button or
// toggle before a plain text or image.
const Widget* MainWidget(const GameObject& o) {
    if (auto* b = o.GetComponent<Button>()) return b;
    if (auto* t = o.GetComponent<Toggle>()) return t;
    return o.GetComponent<Widget>();
}

// Optional keys appear only when the object has the component, so a missing `text` means no Text,
// not an empty one. Image wins over SpriteRenderer for `sprite`.
json TagEntry(GameObject& o) {
    json e = {{"name", o.name}, {"active", o.activeInHierarchy()}, {"position", Array(o.transform.position())}};
    if (auto* w = MainWidget(o)) e["enabled"] = w->enabled;
    if (auto* t = o.GetComponent<Text>()) e["text"] = t->text;
    if (auto* b = o.GetComponent<Button>()) e["interactable"] = b->interactable;
    if (auto* i = o.GetComponent<Image>())
        e["sprite"] = NameOrNull(i->sprite.path());
    else if (auto* s = o.GetComponent<SpriteRenderer>())
        e["sprite"] = NameOrNull(s->sprite.path());
    if (auto* t = o.GetComponent<Toggle>()) e["isOn"] = t->isOn;
    return e;
}

json Tags(Engine& engine) {
    json tags = json::object();
    for (auto& o : engine.objects()) {
        if (!Live(*o) || o->tag == "Untagged") continue;
        json entry = TagEntry(*o);
        // The first object with a tag is stored bare, the second turns the entry into an array of
        // both, and later ones are appended. A single entry is an object, so is_array() means two
        // or more were seen.
        auto it = tags.find(o->tag);
        if (it == tags.end())
            tags[o->tag] = std::move(entry);
        else if (it->is_array())
            it->push_back(std::move(entry));
        else
            *it = json::array({std::move(*it), std::move(entry)});
    }
    return tags;
}

json Fields(Engine& engine) {
    json fields = json::object();
    JsonWriter writer;
    for (const ComponentType* type : AllComponentTypes()) {
        if (type->engine) continue;
        Component* c = RepresentativeOf(engine, *type);
        // A class with statics is dumped even without a live component, and then shows its statics
        // alone.
        if (!c && !type->statics) continue;
        if (c) c->Fields(writer);
        if (type->statics) type->statics(writer);
        fields[type->name] = writer.Take();
    }
    return fields;
}

json Counts(Engine& engine) {
    json counts = json::object();
    // An absent name means zero. Components on inactive objects count too.
    for (const ComponentType* type : AllComponentTypes())
        if (size_t n = engine.CountComponents(*type)) counts[type->name] = n;
    return counts;
}

}  // namespace

Component* RepresentativeOf(Engine& engine, const ComponentType& type) {
    // The registered instance may belong to another Engine or to a destroyed object, so both are
    // checked. The search below compares exact types: a component of a derived class does not
    // match.
    if (type.instance)
        if (Component* c = type.instance(); c && &c->engine() == &engine && Live(c->gameObject())) return c;
    for (auto& o : engine.objects())
        if (Live(*o))
            for (auto& c : o->components())
                if (&c->type() == &type) return c.get();
    return nullptr;
}

json Dump(Engine& engine) {
    json store = json::object();
    for (auto& [key, value] : engine.store().All()) store[key] = value;

    json objects = json::array();
    for (auto& o : engine.objects()) {
        if (!Live(*o)) continue;
        objects.push_back({{"name", o->name},
                           {"tag", o->tag},
                           {"active", o->activeInHierarchy()},
                           {"position", Array(o->transform.position())}});
    }

    json audio = json::array();
    for (auto& played : engine.audio().TakePlayed())
        audio.push_back({{"clip", played.clip}, {"source", played.source}});

    json notices = json::array();
    for (const auto& shown : engine.notices().Showing()) notices.push_back(shown.text);

    return {{"frame", engine.frameCount()},
            {"time", std::round(engine.time() * 1e6) / 1e6},  // hides the float sum's last digits
            {"gamePaused", engine.gamePaused()},
            {"scene", engine.activeSceneName()},
            {"index", engine.activeSceneIndex()},
            {"store", std::move(store)},
            {"notices", std::move(notices)},
            {"objects", std::move(objects)},
            {"tags", Tags(engine)},
            {"fields", Fields(engine)},
            {"counts", Counts(engine)},
            {"audio", std::move(audio)}};
}

}  // namespace df
