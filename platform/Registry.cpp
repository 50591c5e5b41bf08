#include "platform/Registry.h"

#include <algorithm>
#include <map>
#include <variant>

#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/SceneData.h"

namespace df {

namespace {

// A type's class-wide values, copied out by visiting its DF_STATICS in order, and put back by
// visiting them again in the same order. A list keeps its length, so it gets it back too.
//
// References are not copied: a class-wide `instance` reads empty once its object is gone, and
// every object goes with its engine, so after one there is nothing to put back. A reset while a
// game runs (tests clear the flags between two foods) must leave its live managers reachable.
class ClassWideValues final : public FieldVisitor {
public:
    void Take(void (*statics)(FieldVisitor&)) {
        values_.clear();
        restoring_ = false;
        statics(*this);
    }
    void PutBack(void (*statics)(FieldVisitor&)) {
        next_ = 0;
        restoring_ = true;
        statics(*this);
    }

    bool reading() const override { return restoring_; }
    void Visit(bool& v) override { Keep(v); }
    void Visit(int32_t& v) override { Keep(v); }
    void Visit(float& v) override { Keep(v); }
    void Visit(std::string& v) override { Keep(v); }
    void Visit(Vec2& v) override { Keep(v); }
    void Visit(Vec3& v) override { Keep(v); }
    void Visit(Color& v) override { Keep(v); }
    void Visit(Template& v) override { Keep(v); }
    void Visit(Sprite& v) override { Keep(v); }
    void Visit(AudioClip& v) override { Keep(v); }
    void Visit(Clip& v) override { Keep(v); }
    void Visit(Ref<GameObject>&) override {}
    using FieldVisitor::Visit;

protected:
    bool EnterField(const char*) override { return true; }
    void LeaveField() override {}
    size_t BeginList(size_t currentSize) override {
        Length n{currentSize};
        Keep(n);
        return n.n;
    }
    void EnterIndex(size_t) override {}
    void LeaveIndex() override {}
    void EndList() override {}
    void BeginRecord() override {}
    void EndRecord() override {}
    void VisitComponentRef(Component*, std::function<bool(GameObject&)>) override {}

private:
    struct Length {
        size_t n;
    };
    using Value = std::variant<Length, bool, int32_t, float, std::string, Vec2, Vec3, Color, Template, Sprite,
                               AudioClip, Clip>;

    template <class T>
    void Keep(T& value) {
        if (restoring_) value = std::get<T>(values_[next_++]);
        else values_.emplace_back(value);
    }

    std::vector<Value> values_;
    size_t next_ = 0;
    bool restoring_ = false;
};

std::map<std::string, ComponentType*, std::less<>>& Types() {
    static std::map<std::string, ComponentType*, std::less<>> types;
    return types;
}

std::map<const ComponentType*, ClassWideValues>& Defaults() {
    static std::map<const ComponentType*, ClassWideValues> defaults;
    return defaults;
}

}  // namespace

void AddComponentType(ComponentType& type) {
    type.registered = true;
    Types()[type.name] = &type;
    if (type.statics) Defaults()[&type].Take(type.statics);
}

void ResetClassWideFields() {
    for (auto& [type, values] : Defaults()) values.PutBack(type->statics);
}

const ComponentType* FindComponentType(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<const ComponentType*> AllComponentTypes() {
    std::vector<const ComponentType*> all;
    for (auto& [name, type] : Types()) all.push_back(type);
    return all;
}

}  // namespace df
