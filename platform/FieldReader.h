#pragma once
// Reading designer fields from scene data. A FieldReader checks the members of a JSON object
// against a component's (or record's) own field list and records what it read on a FieldTape;
// every copy of that object replays the tape into a fresh component without the JSON. Object
// references are recorded by name and bound by the loader once the whole copy exists.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/Json.h"
#include "platform/SceneData.h"

namespace df {

// What names in data stand for.
struct DataNames {
    std::function<Template(std::string_view)> findTemplate;  // empty when unknown
    std::function<Clip(std::string_view)> findClip;          // empty when unknown
    std::function<bool(const std::string&)> assetExists;     // a path under assets/
    // The rows of a table file under scenes/ named at `at` (JSON path `path`); throws DataError.
    std::function<const Json&(const Json& at, const std::string& path, const std::string& file)> findTable;
};

// An object reference as written: an object name or a "Parent/Child" path (empty: none).
struct RefSource {
    std::string path;
    std::string where;  // "file:line: json.path", the start of its error messages
};

// A reference field waiting for its copy to be built: an object field or a component field.
struct PendingRef {
    const RefSource* source = nullptr;
    Ref<GameObject>* object = nullptr;
    std::function<bool(GameObject&)> assign;  // binds a component of the found object
    GameObject* scope = nullptr;              // the template copy it belongs to; null: the scene
};

class FieldTape {
public:
    // Sets the recorded fields on a component of the type they were read for. References go to
    // `refs`, to be bound later, `scope` being the template copy the component belongs to.
    void Play(Component& component, std::vector<PendingRef>& refs, GameObject* scope) const;

private:
    friend class FieldReader;
    friend class FieldPlayer;
    // A field present (1) or not (0), or a list's length.
    struct Count {
        size_t n;
    };
    using Entry = std::variant<Count, bool, int32_t, float, std::string, Vec2, Vec3, Color, Template, Sprite,
                               AudioClip, Clip, RefSource>;
    std::vector<Entry> entries_;
};

class FieldReader : public FieldVisitor {
public:
    // `object` holds the fields, at JSON path `path` ("objects[2].components[0]"). Keys in
    // `ownKeys` belong to the caller (like "type") and are neither fields nor unknown.
    // `tape` (optional) records what is read.
    FieldReader(const Json& object, std::string path, const DataNames& names, FieldTape* tape = nullptr,
                std::vector<std::string> ownKeys = {});

    // Reads the fields of a component of type `typeName`, or of a record; throws DataError.
    void Read(Component& component, const std::string& typeName);
    template <class R>
    void Read(R& record) {
        Visit(record);
    }

    bool reading() const override { return true; }
    void Visit(bool&) override;
    void Visit(int32_t&) override;
    void Visit(float&) override;
    void Visit(std::string&) override;
    void Visit(Vec2&) override;
    void Visit(Vec3&) override;  // [x, y] leaves z as it was
    void Visit(Color&) override;
    void Visit(Template&) override;
    void Visit(Sprite&) override;
    void Visit(AudioClip&) override;
    void Visit(Clip&) override;
    void Visit(Ref<GameObject>&) override;
    using FieldVisitor::Visit;

protected:
    bool EnterField(const char* name) override;
    void LeaveField() override;
    size_t BeginList(size_t currentSize) override;
    void EnterIndex(size_t i) override;
    void LeaveIndex() override;
    void EndList() override;
    void BeginRecord() override;
    void EndRecord() override;
    void VisitComponentRef(Component* current, std::function<bool(GameObject&)> assign) override;

private:
    // A path segment: a field name, or a list index when `key` is null.
    struct Step {
        const char* key;
        size_t index;
    };
    struct RecordFrame {
        const Json* value;
        std::vector<bool> used;
        std::vector<const char*> fields;
    };
    struct ListFrame {
        const Json* value;
        size_t visited;
    };

    const Json& current() const { return *values_.back(); }
    std::string Path() const;
    [[noreturn]] void Fail(const Json& at, const std::string& what) const;
    [[noreturn]] void Expected(const std::string& what) const;
    float Number(const Json& value);
    std::string Asset(const char* kind);
    RefSource Reference();
    const Json& ListFromTable(const Json& source);
    template <class T>
    void Put(T value);

    const Json& root_;
    std::string path_;
    const DataNames& names_;
    FieldTape* tape_;
    std::vector<std::string> ownKeys_;
    std::string typeName_;
    std::vector<const Json*> values_;
    std::vector<Step> steps_;
    std::vector<RecordFrame> records_;
    std::vector<ListFrame> lists_;
    std::deque<Json> madeLists_;  // lists read from tables, one element per row
};

// A path under assets/ or scenes/ that stays inside it: relative, no "..", "." or empty
// segments, no backslashes. Returns what is wrong, or empty when fine.
std::string CheckDataPath(std::string_view path);

}  // namespace df
