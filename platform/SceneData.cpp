#include "platform/SceneData.h"

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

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
// and what is decoded from them, each once first asked for: scenes, templates and clips. Libraries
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
    std::map<std::string, std::unique_ptr<ObjectDesc>, std::less<>> templates;  // decoded, or decoding
    std::vector<std::string> templatesBegun;  // by the outermost decoding under way
    int decoding = 0;                         // scenes and templates being decoded, one inside the next
    struct ClipPlace {
        std::string file;
        JsonMember member;
    };
    std::optional<std::map<std::string, ClipPlace, std::less<>>> clipPlaces;  // once the clip files are looked through
    std::map<std::string, AnimationClip, std::less<>> clips;
    // An answer is kept for the library's lifetime: a file that appears after it was first asked
    // for still counts as missing.
    std::unordered_map<std::string, bool> assetExists;

    std::string madeDir;  // the build's made assets, looked at before dataDir's
    std::unordered_set<std::string> fetched = FetchedAssets(files.dataDir());  // there when played

    SceneCatalogue(std::string dataDir, std::string made) : files(std::move(dataDir)), madeDir(std::move(made)) {
        names.findTemplate = [this](std::string_view name) { return FindTemplate(name); };
        names.findClip = [this](std::string_view name) { return FindClip(name); };
        names.assetExists = [this](const std::string& path) {
            auto [it, added] = assetExists.try_emplace(path, false);
            if (added) it->second = IsFile(AssetFile(files.dataDir(), madeDir, path)) || fetched.count(path);
            return it->second;
        };
        names.findTable = [this](const Json& at, const std::string& path, const std::string& file) -> const Json& {
            return buildList.Table(at, path, file);
        };
    }

    // Decoded as it is first asked for, and kept. Templates may name one another in fields: one
    // named while it decodes is given its place at once. When a decoding fails, every template
    // it began goes with it (a later one names its error again).
    Template FindTemplate(std::string_view name) {
        if (auto it = templates.find(name); it != templates.end()) return Template(it->first, it->second.get());
        if (!expander.HasTemplate(name)) return Template();
        auto it = templates.emplace(std::string(name), std::make_unique<ObjectDesc>()).first;
        templatesBegun.push_back(it->first);
        Decoding([&] {
            const Json& expanded = expander.ExpandTemplate(it->first);
            DecodePlaced();
            DecodeObject(expanded, it->first, names, *it->second);
            it->second->templateName = it->first;
        });
        return Template(it->first, it->second.get());
    }

    // A decoded clip holds all it needs: it is read from its file once first asked for.
    Clip FindClip(std::string_view name) {
        if (auto it = clips.find(name); it != clips.end()) return Clip(it->first, &it->second);
        if (!clipPlaces) FindClipPlaces();
        auto place = clipPlaces->find(name);
        if (place == clipPlaces->end()) return Clip();
        AnimationClip clip;
        Decoding([&] {
            const Json json = files.ParseMember(place->second.file, place->second.member);
            FieldReader(json, place->first, names).Read(clip);
            clip.CheckFields(FieldLimits(json, place->first));
        });
        auto it = clips.emplace(place->first, std::move(clip)).first;
        return Clip(it->first, &it->second);
    }

    void FindClipPlaces() {
        std::map<std::string, ClipPlace, std::less<>> places;
        for (const auto& file : files.JsonFilesIn("scenes/clips"))
            for (JsonMember& member : files.Outline(file, "clips")) {
                if (places.count(member.key))
                    Fail(files.ParseMember(file, member), member.key, "a clip of this name is already in another file");
                std::string name = member.key;
                places.emplace(std::move(name), ClipPlace{file, std::move(member)});
            }
        clipPlaces = std::move(places);
    }

    // The templates that expanding placed are decoded first, each as itself: an error of one
    // names it as when it is asked for by name.
    void DecodePlaced() {
        for (std::vector<std::string> placed = expander.TakeExpanded(); !placed.empty(); placed = expander.TakeExpanded())
            for (const std::string& name : placed) FindTemplate(name);
    }

    // Runs a decoding; the outermost one lets go of what was read for it (tables, files' text).
    void Decoding(const std::function<void()>& decode) {
        ++decoding;
        try {
            decode();
        } catch (...) {
            if (--decoding == 0) {
                for (const std::string& name : templatesBegun) templates.erase(name);
                Done();
            }
            throw;
        }
        if (--decoding == 0) Done();
    }
    void Done() {
        templatesBegun.clear();
        buildList.DropTables();
        files.DropTexts();
        expander.DropTemplates();
    }

    const SceneDesc& Scene(const std::string& key) {
        auto kept = std::find_if(scenes.begin(), scenes.end(), [&key](const auto& s) { return s.first == key; });
        if (kept != scenes.end()) {
            scenes.splice(scenes.begin(), scenes, kept);
            return *kept->second;
        }
        auto scene = std::make_unique<SceneDesc>();
        Decoding([&] {
            const SceneExpander::Expanded& e = expander.ExpandScene(key);
            DecodePlaced();
            DecodeScene(e.settings, e.objects, names, *scene);
            // Decoded, the scene needs its JSON no more.
            expander.Forget(key);
        });
        if (scenes.size() >= kKeptScenes) scenes.pop_back();
        return *scenes.emplace_front(key, std::move(scene)).second;
    }
};

SceneLibrary::SceneLibrary(Engine& engine, std::string dataDir)
    : engine_(engine), dataDir_(std::move(dataDir)), data_(std::make_shared<Data>(dataDir_, engine.options().madeDir)) {
    if (dataDir_.empty() || !IsFile(std::filesystem::path(dataDir_) / "scenes" / "build.json")) return;
    data_->buildList.Load();
    data_->buildList.DropTables();  // the level builder keeps its rows; a later reader reads again
}

SceneLibrary::SceneLibrary(Engine& engine, std::shared_ptr<SceneCatalogue> catalogue)
    : engine_(engine), dataDir_(catalogue->files.dataDir()), data_(std::move(catalogue)) {}

// Defined here, where Data is a complete type, as unique_ptr needs that to delete it.
SceneLibrary::~SceneLibrary() = default;

int SceneLibrary::count() const { return static_cast<int>(data_->buildList.entries().size()); }

int SceneLibrary::IndexOf(std::string_view name) const { return data_->buildList.IndexOf(name); }

const std::string& SceneLibrary::NameOf(int index) const {
    // A lasting empty string, since the result is returned by reference.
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
    // All roots are staged before binding, so a reference from one root to another finds its
    // target whatever their order.
    for (const ObjectDesc& root : scene.roots) s.Stage(root);
    s.Bind(SceneStaging::Binding::Scene);
    // Gravity changes after everything that can report a data error, so a scene that fails to load
    // leaves the old value. It is set before spawning, so objects come to life under the new one.
    engine_.physics().SetGravity(scene.gravity);
    for (GameObject* root : s.roots())
        engine_.Spawn(*root);
}

GameObject& SceneLibrary::Instantiate(const Template& tpl, Vec3 position) {
    if (!tpl) throw DataError("Instantiate: the template is empty (a template field the data left unset?)");
    SceneStaging s(engine_);
    GameObject& root = s.Stage(*tpl.desc());
    // Replaces the root's position and rotation from the template; its scale is left alone, and
    // children keep their places relative to the root.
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
    for (const std::string& name : data_->expander.TemplateNames()) {
        SceneStaging s(engine_);
        s.Stage(*data_->FindTemplate(name).desc());
        s.Bind(SceneStaging::Binding::TemplateCheck);
        if (look) look(name, true, s.roots());
    }
    if (!data_->clipPlaces) data_->FindClipPlaces();
    for (const auto& [name, place] : *data_->clipPlaces) data_->FindClip(name);
}

}  // namespace df
