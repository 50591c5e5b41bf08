#pragma once
// A handle to an object or one of its components that reads empty once the object is gone.
// Class-wide `instance` fields use it, so a manager whose object was removed counts as absent
// without any bookkeeping in the manager itself.
#include <memory>

namespace df {

class GameObject;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, std::weak_ptr<GameObject> life) : target_(target), life_(std::move(life)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : target_(other.Raw()), life_(other.Life()) {}

    // The target, or null once its object has been removed.
    T* get() const { return life_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    template <class U>
    bool operator==(const Ref<U>& other) const { return get() == other.get(); }
    void reset() { *this = Ref(); }

    T* Raw() const { return target_; }
    const std::weak_ptr<GameObject>& Life() const { return life_; }

private:
    T* target_ = nullptr;
    std::weak_ptr<GameObject> life_;
};

}  // namespace df
