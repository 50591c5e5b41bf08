#pragma once
// The game's state as one JSON document: what scripts `dump` and `expect`, and what tests and
// tools read. The layout is fixed (README.md, "The dump"):
//   frame, time, scene, index, store, objects, tags, fields, counts, audio
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Fields.h"

namespace df {

class Engine;
class Component;
struct ComponentType;

// Writes the visited fields as one JSON object: references as object names (null when empty),
// templates, sprites, sounds and clips by name or path, vectors and colours as arrays, enums as
// numbers, lists as arrays, records as objects.
class JsonWriter : public FieldVisitor {
public:
    JsonWriter();
    // The fields written so far, as an object.
    const nlohmann::json& result() const { return stack_.front(); }
    nlohmann::json Take();

    bool reading() const override { return false; }
    void Visit(bool&) override;
    void Visit(int32_t&) override;
    void Visit(float&) override;
    void Visit(std::string&) override;
    void Visit(Vec2&) override;
    void Visit(Vec3&) override;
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
    void EndList() override {}
    void BeginRecord() override;
    void EndRecord() override {}
    void VisitComponentRef(Component* current, std::function<bool(GameObject&)> assign) override;

private:
    nlohmann::json& top() { return stack_.back(); }
    std::vector<nlohmann::json> stack_;  // the value being written, innermost last
    std::vector<std::string> keys_;      // the field names of the open fields
};

// A float as the shortest decimal that reads back as the same float (0.1f dumps as 0.1).
double DumpNumber(float value);

nlohmann::json Dump(Engine& engine);

// The component a class name stands for in the dump and in scripts: the class's registered
// `instance` while its object lives, else its first live component; null when there is none.
Component* RepresentativeOf(Engine& engine, const ComponentType& type);

}  // namespace df
