#include "platform/SceneData.h"

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "platform/Animator.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/FieldLimits.h"
#include "platform/FieldReader.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Physics.h"
#include "platform/SceneBuildList.h"
#include "platform/SceneExpander.h"
#include "platform/SceneFiles.h"
#include "platform/SceneStaging.h"

namespace df {

using namespace scenedata;

// The pieces of the library: its files, the build list, the expansion of scenes and templates,
// and what is decoded from them (scenes once asked for, templates and clips at once). Libraries
// of engines made one after another may share them (SceneLibrary::catalogue).
struct SceneCatalogue {
    // Decoded scenes are kept for their next load, the latest few: play goes back and forth
    // between the menus and a level, while every level kept would grow by about 160 kB a level.
    static constexpr size_t kKeptScenes = 4;

    SceneFiles files;
    SceneBuildList buildList{files};
    SceneExpander expander{files, buildList};
    DataNames names;
    std::list<std::pair<std::string, std::unique_ptr<SceneDesc>>> scenes;  // by entry key, latest first
    std::map<std::string, std::unique_ptr<ObjectDesc>, std::less<>> templates;
    std::map<std::string, AnimationClip, std::less<>> clips;
    std::unordered_map<std::string, bool> assetExists;

    std::string madeDir;  // the build's made assets, looked at before dataDir's

    SceneCatalogue(std::string dataDir, std::string made) : files(std::move(dataDir)), madeDir(std::move(made)) {
        names.findTemplate = [this](std::string_view name) { return FindTemplate(name); };
        names.findClip = [this](std::string_view name) { return FindClip(name); };
        names.assetExists = [this](const std::string& path) {
            auto [it, added] = assetExists.try_emplace(path, false);
            if (added) it->second = IsFile(AssetFile(files.dataDir(), madeDir, path));
            return it->second;
        };
        names.findTable = [this](const Json& at, const std::string& path, const std::string& file) -> const Json& {
            return buildList.Table(at, path, file);
        };
    }

    Template FindTemplate(std::string_view name) const {
        auto it = templates.find(name);
        return it == templates.end() ? Template() : Template(it->first, it->second.get());
    }
    Clip FindClip(std::string_view name) const {
        auto it = clips.find(name);
        return it == clips.end() ? Clip() : Clip(it->first, &it->second);
    }

    // A decoded clip holds all it needs: the files go once read.
    void LoadClips() {
        for (const auto& file : files.JsonFilesIn("scenes/clips")) {
            const Json doc = files.Parse(file);
            if (!doc.isObject()) Fail(doc, "", "expected an object of clips by name, got " + doc.Describe());
            for (size_t i = 0; i < doc.keys().size(); ++i) {
                const std::string& name = doc.keys()[i];
                if (clips.count(name)) Fail(doc.items()[i], name, "a clip of this name is already in another file");
                AnimationClip clip;
                FieldReader(doc.items()[i], name, names).Read(clip);
                clip.CheckFields(FieldLimits(doc.items()[i], name));
                clips.emplace(name, std::move(clip));
            }
        }
    }

    void LoadTemplates() {
        expander.LoadTemplates();
        // Every name is known first: templates may name one another in fields and placements.
        std::vector<std::string> all = expander.templateNames();
        for (const std::string& name : all) templates.emplace(name, std::make_unique<ObjectDesc>());
        for (const std::string& name : all) {
            ObjectDesc& desc = *templates.at(name);
            DecodeObject(expander.ExpandTemplate(name), name, names, desc);
            desc.templateName = name;
        }
        expander.DropTemplateFiles();
    }

    const SceneDesc& Scene(const std::string& key) {
        auto kept = std::find_if(scenes.begin(), scenes.end(), [&key](const auto& s) { return s.first == key; });
        if (kept != scenes.end()) {
            scenes.splice(scenes.begin(), scenes, kept);
            return *kept->second;
        }
        const SceneExpander::Expanded& e = expander.ExpandScene(key);
        auto scene = std::make_unique<SceneDesc>();
        DecodeScene(e.settings, e.objects, names, *scene);
        // Decoded, the scene needs neither its JSON nor the tables it read.
        expander.Forget(key);
        buildList.DropTables();
        if (scenes.size() >= kKeptScenes) scenes.pop_back();
        return *scenes.emplace_front(key, std::move(scene)).second;
    }
};

SceneLibrary::SceneLibrary(Engine& engine, std::string dataDir)
    : engine_(engine), dataDir_(std::move(dataDir)), data_(std::make_shared<Data>(dataDir_, engine.options().madeDir)) {
    if (dataDir_.empty() || !IsFile(std::filesystem::path(dataDir_) / "scenes" / "build.json")) return;
    data_->buildList.Load();
    data_->LoadClips();
    data_->LoadTemplates();
    data_->buildList.DropTables();  // the level builder keeps its rows; a later reader reads again
}

SceneLibrary::SceneLibrary(Engine& engine, std::shared_ptr<SceneCatalogue> catalogue)
    : engine_(engine), dataDir_(catalogue->files.dataDir()), data_(std::move(catalogue)) {}

SceneLibrary::~SceneLibrary() = default;

int SceneLibrary::count() const { return static_cast<int>(data_->buildList.entries().size()); }

int SceneLibrary::IndexOf(std::string_view name) const { return data_->buildList.IndexOf(name); }

const std::string& SceneLibrary::NameOf(int index) const {
    static const std::string none;
    return index >= 0 && index < count() ? data_->buildList.entries()[index].name : none;
}

const std::string& SceneLibrary::FileOf(int index) const {
    static const std::string none;
    return index >= 0 && index < count() ? data_->buildList.entries()[index].file : none;
}

Template SceneLibrary::FindTemplate(std::string_view name) const { return data_->FindTemplate(name); }
Clip SceneLibrary::FindClip(std::string_view name) const { return data_->FindClip(name); }

void SceneLibrary::Build(int index) {
    if (index < 0 || index >= count())
        throw DataError("no scene with build index " + std::to_string(index) + " (the build list has " +
                        std::to_string(count()) + ")");
    const SceneDesc& scene = data_->Scene(data_->buildList.entries()[index].key);
    SceneStaging s(engine_);
    for (const ObjectDesc& root : scene.roots) s.Stage(root);
    s.Bind(SceneStaging::Binding::Scene);
    engine_.physics().SetGravity(scene.gravity);
    for (GameObject* root : s.roots())
        engine_.Spawn(*root);
}

GameObject& SceneLibrary::Instantiate(const Template& tpl, Vec3 position) {
    if (!tpl) throw DataError("Instantiate: the template is empty (a template field the data left unset?)");
    SceneStaging s(engine_);
    GameObject& root = s.Stage(*tpl.desc());
    root.transform.localPosition = position;
    root.transform.localRotation = 0;
    s.Bind(SceneStaging::Binding::Copy);
    root.name = tpl.name() + "(Clone)";  // after binding: the copy's references may name its root
    engine_.Spawn(root);
    return root;
}

void SceneLibrary::ValidateAll(const Look& look) {
    std::set<std::string> done;
    for (const auto& entry : data_->buildList.entries()) {
        if (!done.insert(entry.key).second) continue;
        const SceneDesc& scene = data_->Scene(entry.key);
        SceneStaging s(engine_);
        for (const ObjectDesc& root : scene.roots) s.Stage(root);
        s.Bind(SceneStaging::Binding::Scene);
        if (look) look(entry.name, false, s.roots());
    }
    for (const auto& [name, desc] : data_->templates) {
        SceneStaging s(engine_);
        s.Stage(*desc);
        s.Bind(SceneStaging::Binding::TemplateCheck);
        if (look) look(name, true, s.roots());
    }
}

}  // namespace df
