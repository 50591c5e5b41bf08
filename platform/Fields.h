#pragma once
// Visiting a component's declared fields by name. The scene loader reads them from data, the
// dump writes them out; both are FieldVisitors, so one field list serves both.
#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace df {

class GameObject;
class Component;
class Template;
class Sprite;
class AudioClip;
class Clip;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    // True when values flow from data into the fields (lists get resized).
    virtual bool reading() const = 0;

    template <class T>
    void operator()(const char* name, T& value) {
        if (EnterField(name)) {
            Visit(value);
            LeaveField();
        }
    }

    virtual void Visit(bool&) = 0;
    virtual void Visit(int32_t&) = 0;
    virtual void Visit(float&) = 0;
    virtual void Visit(std::string&) = 0;
    virtual void Visit(Vec2&) = 0;
    virtual void Visit(Vec3&) = 0;
    virtual void Visit(Color&) = 0;
    virtual void Visit(Template&) = 0;
    virtual void Visit(Sprite&) = 0;
    virtual void Visit(AudioClip&) = 0;
    virtual void Visit(Clip&) = 0;
    virtual void Visit(Ref<GameObject>&) = 0;

    // A reference to a component found on a referenced object.
    template <class C>
        requires std::derived_from<C, Component>
    void Visit(Ref<C>& ref) {
        VisitComponentRef(ref.get() ? reinterpret_cast<Component*>(ref.get()) : nullptr,
                          [&ref](auto& o) -> bool {
                              ref = RefTo(o.template GetComponent<C>());
                              return static_cast<bool>(ref);
                          });
    }
    template <class E>
        requires std::is_enum_v<E>
    void Visit(E& e) {
        int32_t v = static_cast<int32_t>(e);
        Visit(v);
        e = static_cast<E>(v);
    }
    template <class T>
    void Visit(std::vector<T>& list) {
        size_t n = BeginList(list.size());
        if (reading()) list.resize(n);
        for (size_t i = 0; i < n; ++i) {
            EnterIndex(i);
            Visit(list[i]);
            LeaveIndex();
        }
        EndList();
    }
    template <class T, size_t N>
    void Visit(std::array<T, N>& list) {
        size_t n = BeginList(N);
        for (size_t i = 0; i < n && i < N; ++i) {
            EnterIndex(i);
            Visit(list[i]);
            LeaveIndex();
        }
        EndList();
    }
    // A nested record with DF_RECORD.
    template <class R>
        requires requires(R& r, FieldVisitor& v) { r.Fields(v); }
    void Visit(R& record) {
        BeginRecord();
        record.Fields(*this);
        EndRecord();
    }

protected:
    // False skips the field (a reader whose data does not mention it).
    virtual bool EnterField(const char* name) = 0;
    virtual void LeaveField() = 0;
    // Returns the number of elements to visit (the data's when reading).
    virtual size_t BeginList(size_t currentSize) = 0;
    virtual void EnterIndex(size_t i) = 0;
    virtual void LeaveIndex() = 0;
    virtual void EndList() = 0;
    virtual void BeginRecord() = 0;
    virtual void EndRecord() = 0;
    // `current` is the referenced component when writing; `assign` binds a found object when reading.
    virtual void VisitComponentRef(Component* current, std::function<bool(GameObject&)> assign) = 0;
};

}  // namespace df
