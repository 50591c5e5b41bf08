#pragma once
// Scene data: the build list, scene files and templates under scenes/, loaded into objects.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace df {

class Engine;
class GameObject;
struct ObjectDesc;

// A data error names the file, the place and what was expected; the program exits 2 with it.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A designer-made object from which copies are created (a designer field type).
class Template {
public:
    Template() = default;
    Template(std::string name, const ObjectDesc* desc) : name_(std::move(name)), desc_(desc) {}
    const std::string& name() const { return name_; }
    const ObjectDesc* desc() const { return desc_; }
    explicit operator bool() const { return desc_ != nullptr; }

private:
    std::string name_;
    const ObjectDesc* desc_ = nullptr;
};

class SceneLibrary {
public:
    SceneLibrary(Engine& engine, std::string dataDir);
    ~SceneLibrary();

    int count() const;
    // Build index of a scene name (aliases included), or -1.
    int IndexOf(std::string_view name) const;
    const std::string& NameOf(int index) const;
    // Creates the objects of scene `index` in scene order; throws DataError.
    void Build(int index);
    GameObject& Instantiate(const Template& tpl, Vec3 position);

private:
    Engine& engine_;
    std::string dataDir_;
};

}  // namespace df
