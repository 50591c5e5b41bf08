#pragma once
// Scene data: the build list, scene files, templates and animation clips under scenes/, loaded
// into objects. The format is written down in docs/scene-data.md. Everything is checked when it
// is read; a fault is a DataError naming the file, the line, the JSON path and what was expected.
//
// SceneLibrary is the front the engine and the game use. Behind it: SceneFiles reads the files,
// SceneBuildList the build list and its tables, SceneExpander applies bases, templates and
// changes to the JSON, and SceneStaging decodes objects and stages their copies.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Registry.h"

namespace df {

class Engine;
class GameObject;
class Clip;
class Json;
struct ObjectDesc;
struct SceneCatalogue;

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

// Scenes made from a designer table: a build-list range with "table" and "builder" names a table
// file under scenes/ (a list of rows) and a builder registered by game code. The builder reads
// and checks the whole table once, when the build list is read, and returns the maker of each
// scene of the range: a scene document, as a scene file would hold it, made of Json values placed
// where the row wrote them, so that later data errors name the table and the row's line. The
// table lives for the builder's call only: the maker keeps what it needs of it.
using SceneMaker = std::function<Json(int number)>;
using SceneBuilder = std::function<SceneMaker(const Json& table, int from, int to)>;
void RegisterSceneBuilder(const std::string& name, SceneBuilder builder);

struct SceneBuilderRegistration {
    SceneBuilderRegistration(const char* name, SceneBuilder builder) {
        RegisterSceneBuilder(name, std::move(builder));
    }
};

class SceneLibrary {
public:
    // Reads <dataDir>/scenes/build.json (and the tables its ranges are made from); throws
    // DataError. Without a build list (no data folder) the library has no scenes, templates or
    // clips. A scene's file, and the templates and clips it uses, are read and checked when it
    // is first built (or a template or clip first asked for): their errors come then.
    SceneLibrary(Engine& engine, std::string dataDir);
    // Shares what another library read (its catalogue) instead of reading again: engines made one
    // after another from one data folder (a bot's fresh games) read it once. Each engine's objects
    // stay its own; what is shared is only what was read and decoded, which building never changes.
    // Not for engines on two threads at once.
    SceneLibrary(Engine& engine, std::shared_ptr<SceneCatalogue> catalogue);
    ~SceneLibrary();
    const std::shared_ptr<SceneCatalogue>& catalogue() const { return data_; }

    int count() const;
    // Build index of a scene name (aliases included), or -1.
    int IndexOf(std::string_view name) const;
    const std::string& NameOf(int index) const;  // the scene's own name; empty when out of range
    // Its file under scenes/ (for a scene made from a table, the table); empty when out of range.
    const std::string& FileOf(int index) const;

    // Creates the objects of scene `index` in scene order and brings them to life; throws
    // DataError, and then nothing of the scene was created. The scene is kept decoded for its
    // next loads, the latest few scenes; one let go is read again.
    void Build(int index);
    // A copy of a template at a world position, unrotated, named "<template>(Clone)".
    GameObject& Instantiate(const Template& tpl, Vec3 position);

    // Empty when unknown; read and checked when first asked for: they throw DataError.
    Template FindTemplate(std::string_view name) const;
    Clip FindClip(std::string_view name) const;

    // Reads every scene of the build list, every template and every clip, creates the objects
    // of scenes and templates without bringing them to life, binds their references and drops
    // them; throws the first DataError.
    // `look`, when given, sees each one's objects before they are dropped: its name (a scene
    // file that a range shares, once, under its first scene's), whether it is a template, and its
    // root objects. Their hooks have not run: they hold what the data says.
    using Look = std::function<void(const std::string& name, bool isTemplate, const std::vector<GameObject*>& roots)>;
    void ValidateAll(const Look& look = {});

private:
    using Data = SceneCatalogue;
    Engine& engine_;
    std::string dataDir_;
    std::shared_ptr<Data> data_;
};

}  // namespace df

//   DF_SCENE_BUILDER("Level", MakeLevels);      in a game .cpp; the build list names it "Level"
#define DF_SCENE_BUILDER(name, builder) \
    static const ::df::SceneBuilderRegistration DF_CONCAT(df_builder_, __LINE__) { name, builder }
