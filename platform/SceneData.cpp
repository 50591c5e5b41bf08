#include "platform/SceneData.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/FieldReader.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Physics.h"
#include "platform/Reflect.h"
#include "platform/Registry.h"

namespace fs = std::filesystem;

namespace df {

// What a file says about one object, decoded once; copies are made from it.
struct ComponentDesc {
    const ComponentType* type;
    FieldTape fields;
};

struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    Vec3 scale{1, 1, 1};
    float rotation = 0;
    std::string templateName;  // set on a template copy: its references look inside it first,
                               // where the copy itself also answers to this name
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
};

struct SceneDesc {
    Vec2 gravity;
    std::vector<ObjectDesc> roots;
};

namespace {

struct SceneSettings {
    Vec2 gravity{0, -9.81f};
    DF_RECORD(gravity)
};

// The plain members of an object; layer, components, children and template are read apart.
struct ObjectFields {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position;
    Vec3 scale{1, 1, 1};
    float rotation = 0;
    DF_RECORD(name, tag, active, position, scale, rotation)
};

const std::vector<std::string> kObjectOwnKeys = {"layer", "components", "children", "template"};
constexpr int kMaxRange = 100000;  // scenes one range entry may name

[[noreturn]] void Fail(const Json& at, const std::string& path, const std::string& what) {
    throw DataError(at.Where() + ": " + (path.empty() ? "" : path + ": ") + what);
}

std::string Member(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }
std::string Keyed(const std::string& path, std::string_view key) { return path + "[" + QuoteJson(key) + "]"; }

std::string Joined(std::initializer_list<std::string_view> words) {
    std::string out;
    for (auto w : words)
        out += (out.empty() ? "" : ", ") + std::string(w);
    return out;
}

void CheckKeys(const Json& object, const std::string& path, std::initializer_list<std::string_view> allowed) {
    for (size_t i = 0; i < object.keys().size(); ++i)
        if (std::find(allowed.begin(), allowed.end(), object.keys()[i]) == allowed.end())
            Fail(object.items()[i], Member(path, object.keys()[i]),
                 "unknown key; expected one of " + Joined(allowed));
}

const Json& Required(const Json& object, const std::string& path, std::string_view key, Json::Kind kind,
                     const char* expected) {
    const Json* v = object.Find(key);
    if (!v) Fail(object, path, "expected a \"" + std::string(key) + "\" (" + expected + ")");
    if (v->kind() != kind)
        Fail(*v, Member(path, key), std::string("expected ") + expected + ", got " + v->Describe());
    return *v;
}

std::string Replace(std::string text, std::string_view what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The objects of a list (roots or children) addressed by a "Parent/Child" path of names.
struct Found {
    std::vector<Json>* list = nullptr;
    size_t index = 0;
};

Found FindByPath(std::vector<Json>& roots, std::string_view path) {
    std::vector<Json>* list = &roots;
    for (;;) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        size_t i = 0;
        for (; i < list->size(); ++i) {
            const Json* n = (*list)[i].Find("name");
            if (n && n->isString() && n->text() == name) break;
        }
        if (i == list->size()) return {};
        if (slash == std::string_view::npos) return {list, i};
        Json* children = (*list)[i].Find("children");
        if (!children || !children->isArray()) return {};
        list = &children->items();
        path = path.substr(slash + 1);
    }
}

// The live or staged object at "rest" of a path below `object` ("" is the object itself).
GameObject* Walk(GameObject* object, std::string_view rest) {
    while (object && !rest.empty()) {
        size_t slash = rest.find('/');
        object = object->FindChild(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return object;
}

// Depth first from `root`: the first object named `first` under which `rest` leads somewhere.
GameObject* FindInTree(GameObject& root, std::string_view first, std::string_view rest) {
    if (root.name == first && !root.destroyed())
        if (GameObject* found = Walk(&root, rest)) return found;
    for (GameObject* child : root.children())
        if (GameObject* found = FindInTree(*child, first, rest)) return found;
    return nullptr;
}

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::map<std::string, SceneBuilder, std::less<>>& Builders() {
    static std::map<std::string, SceneBuilder, std::less<>> builders;
    return builders;
}

}  // namespace

// ---- the library's state ----

struct SceneLibrary::Data {
    struct Entry {
        std::string name;
        std::string file;  // under scenes/: the scene file, or the table it is made from
        std::string key;   // what its document is kept under: the file, or "table#number"
    };
    struct Made {
        const SceneMaker* maker;
        int number;
    };
    struct TemplateEntry {
        const Json* json = nullptr;
        std::unique_ptr<ObjectDesc> desc = std::make_unique<ObjectDesc>();
        std::optional<Json> expanded;
        bool expanding = false;
    };
    struct Expanded {
        std::vector<Json> objects;
        Json settings;
    };
    // Objects being created, not yet alive; they are dropped if anything fails.
    struct Staging {
        std::vector<std::shared_ptr<GameObject>> objects;
        std::vector<GameObject*> roots;
        std::vector<PendingRef> refs;
        std::vector<std::pair<GameObject*, const std::string*>> copies;  // copy roots, template names
    };
    enum class Binding { Scene, Copy, TemplateCheck };

    Engine& engine;
    std::string dataDir;
    DataNames names;
    std::deque<std::string> fileNames;  // Json values point at these
    std::deque<Json> documents;         // parsed template and clip files
    std::vector<Entry> entries;
    std::map<std::string, int, std::less<>> indexByName;
    std::map<std::string, Json, std::less<>> sceneFiles;  // scene documents, by entry key
    std::map<std::string, const Json*, std::less<>> tables;  // parsed tables, by path under scenes/
    std::deque<SceneMaker> makers;
    std::map<std::string, Made, std::less<>> made;  // scenes made from tables, by entry key
    std::map<std::string, Expanded, std::less<>> expandedScenes;
    std::vector<std::string> expandingScenes;
    std::map<std::string, std::unique_ptr<SceneDesc>, std::less<>> scenes;  // decoded, by file
    std::map<std::string, TemplateEntry, std::less<>> templates;
    std::map<std::string, AnimationClip, std::less<>> clips;
    std::unordered_map<std::string, bool> assetExists;

    Data(Engine& e, std::string dir) : engine(e), dataDir(std::move(dir)) {
        names.findTemplate = [this](std::string_view name) { return FindTemplate(name); };
        names.findClip = [this](std::string_view name) { return FindClip(name); };
        names.assetExists = [this](const std::string& path) {
            auto [it, added] = assetExists.try_emplace(path, false);
            if (added) it->second = IsFile(AssetFile(dataDir, engine.options().madeDir, path));
            return it->second;
        };
        names.findTable = [this](const Json& at, const std::string& path, const std::string& file) -> const Json& {
            return Table(at, path, file);
        };
    }

    Template FindTemplate(std::string_view name) const {
        auto it = templates.find(name);
        return it == templates.end() ? Template() : Template(it->first, it->second.desc.get());
    }
    Clip FindClip(std::string_view name) const {
        auto it = clips.find(name);
        return it == clips.end() ? Clip() : Clip(it->first, &it->second);
    }

    // ---- files ----

    fs::path Full(const std::string& relative) const { return fs::path(dataDir) / relative; }

    Json ParseFile(const std::string& relative) {
        std::ifstream in(Full(relative), std::ios::binary);
        std::stringstream text;
        if (in) text << in.rdbuf();
        if (!in || in.bad()) throw DataError(relative + ": can't read the file");
        fileNames.push_back(relative);
        Json doc = Json::Parse(text.str(), fileNames.back());
        // A generated file names its generator in a top-level "generated" (JSON has no comments).
        if (const Json* note = doc.isObject() ? doc.Find("generated") : nullptr) {
            if (!note->isString())
                Fail(*note, "generated", "expected a string saying which tool wrote this file, got " + note->Describe());
            doc.Erase("generated");
        }
        return doc;
    }

    std::vector<std::string> JsonFilesIn(const std::string& folder) const {
        std::vector<std::string> files;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(Full(folder), error))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                files.push_back(folder + "/" + entry.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    }

    // A path under scenes/ written at `at`, checked to stay inside it and to name a file.
    std::string SceneFile(const Json& at, const std::string& path, const std::string& file) {
        std::string problem = CheckDataPath(file);
        if (!problem.empty())
            Fail(at, path,
                 "expected a file path under scenes/, got " + QuoteJson(file) + " (" + problem + ")");
        if (!IsFile(Full("scenes/" + file))) Fail(at, path, "no file scenes/" + file);
        return file;
    }

    // A table under scenes/ named at `at`: a list of rows, each an object; read once.
    const Json& Table(const Json& at, const std::string& path, const std::string& file) {
        if (auto it = tables.find(file); it != tables.end()) return *it->second;
        std::string relative = SceneFile(at, path, file);
        const Json& doc = documents.emplace_back(ParseFile("scenes/" + relative));
        if (!doc.isArray()) Fail(doc, "", "expected a table: a list of rows {...}, got " + doc.Describe());
        for (size_t i = 0; i < doc.items().size(); ++i)
            if (!doc.items()[i].isObject())
                Fail(doc.items()[i], Index("", i), "expected a row {...}, got " + doc.items()[i].Describe());
        return *tables.emplace(file, &doc).first->second;
    }

    // ---- the build list ----

    void AddScene(const Json& at, const std::string& path, std::string name, std::string file, std::string key) {
        auto [it, added] = indexByName.try_emplace(name, static_cast<int>(entries.size()));
        if (!added) Fail(at, path, "the scene name " + QuoteJson(name) + " is already in the list");
        entries.push_back({std::move(name), std::move(file), std::move(key)});
    }

    // A range whose scenes a registered builder makes from the rows of a table.
    const SceneMaker& Maker(const Json& entry, const std::string& path, int from, int to) {
        if (const Json* file = entry.Find("file"))
            Fail(*file, Member(path, "file"), "a range made from a table has no file");
        const Json& table = Required(entry, path, "table", Json::Kind::String, "a table file under scenes/");
        const Json& builder = Required(entry, path, "builder", Json::Kind::String, "a scene builder name");
        auto it = Builders().find(builder.text());
        if (it == Builders().end()) {
            std::string known;
            for (const auto& [name, b] : Builders()) known += (known.empty() ? "" : ", ") + QuoteJson(name);
            Fail(builder, Member(path, "builder"),
                 "no scene builder named " + QuoteJson(builder.text()) +
                     (known.empty() ? " (the game registers none)" : "; the game has " + known));
        }
        return makers.emplace_back(it->second(Table(table, Member(path, "table"), table.text()), from, to));
    }

    void LoadBuildList() {
        Json doc = ParseFile("scenes/build.json");
        if (!doc.isObject())
            Fail(doc, "", "expected an object with a \"scenes\" list, got " + doc.Describe());
        CheckKeys(doc, "", {"scenes"});
        const Json& list = Required(doc, "", "scenes", Json::Kind::Array, "a list of scenes");
        for (size_t i = 0; i < list.items().size(); ++i) {
            const Json& e = list.items()[i];
            std::string path = Index("scenes", i);
            if (!e.isObject()) Fail(e, path, "expected a scene {\"name\", \"file\"}, got " + e.Describe());
            CheckKeys(e, path, {"name", "file", "aliases", "from", "to", "table", "builder"});
            const Json& name = Required(e, path, "name", Json::Kind::String, "a scene name");
            if (name.text().empty()) Fail(name, Member(path, "name"), "expected a scene name, got \"\"");
            bool fromTable = e.Find("table") || e.Find("builder");
            if (fromTable && !e.Find("from") && !e.Find("to"))
                Fail(e, path, "a scene made from a table is a range: give \"from\" and \"to\"");
            if (e.Find("from") || e.Find("to")) {
                if (e.Find("aliases"))
                    Fail(*e.Find("aliases"), Member(path, "aliases"), "a range of scenes has no aliases");
                int from = RangeEnd(e, path, "from"), to = RangeEnd(e, path, "to");
                if (from > to) Fail(e, path, "\"from\" is after \"to\"");
                if (to - from >= kMaxRange)
                    Fail(e, path, "a range names at most " + std::to_string(kMaxRange) + " scenes");
                if (name.text().find("{n}") == std::string::npos)
                    Fail(name, Member(path, "name"), "a range's name needs {n}, e.g. \"LEVEL{n}\"");
                if (fromTable) {
                    const SceneMaker& maker = Maker(e, path, from, to);
                    const std::string& table = e.Find("table")->text();
                    for (int n = from; n <= to; ++n) {
                        std::string number = std::to_string(n), key = table + "#" + number;
                        made.emplace(key, Made{&maker, n});
                        AddScene(name, Member(path, "name"), Replace(name.text(), "{n}", number), table, key);
                    }
                    continue;
                }
                const Json& file = Required(e, path, "file", Json::Kind::String, "a file under scenes/");
                for (int n = from; n <= to; ++n) {
                    std::string number = std::to_string(n);
                    std::string f =
                        SceneFile(file, Member(path, "file"), Replace(file.text(), "{n}", number));
                    AddScene(name, Member(path, "name"), Replace(name.text(), "{n}", number), f, f);
                }
                continue;
            }
            const Json& file = Required(e, path, "file", Json::Kind::String, "a file under scenes/");
            std::string f = SceneFile(file, Member(path, "file"), file.text());
            int index = static_cast<int>(entries.size());
            AddScene(name, Member(path, "name"), name.text(), f, f);
            if (const Json* aliases = e.Find("aliases")) {
                std::string apath = Member(path, "aliases");
                if (!aliases->isArray())
                    Fail(*aliases, apath, "expected a list of names, got " + aliases->Describe());
                for (size_t k = 0; k < aliases->items().size(); ++k) {
                    const Json& a = aliases->items()[k];
                    if (!a.isString() || a.text().empty())
                        Fail(a, Index(apath, k), "expected a scene name, got " + a.Describe());
                    if (!indexByName.try_emplace(a.text(), index).second)
                        Fail(a, Index(apath, k),
                             "the scene name " + QuoteJson(a.text()) + " is already in the list");
                }
            }
        }
    }

    static int RangeEnd(const Json& entry, const std::string& path, const char* key) {
        const Json& v = Required(entry, path, key, Json::Kind::Number, "a whole number");
        if (std::floor(v.number()) != v.number() || std::fabs(v.number()) > 1e9)
            Fail(v, Member(path, key), "expected a whole number, got " + v.Describe());
        return static_cast<int>(v.number());
    }

    // ---- clips and templates ----

    void LoadClips() {
        for (const auto& file : JsonFilesIn("scenes/clips")) {
            const Json& doc = documents.emplace_back(ParseFile(file));
            if (!doc.isObject()) Fail(doc, "", "expected an object of clips by name, got " + doc.Describe());
            for (size_t i = 0; i < doc.keys().size(); ++i) {
                const std::string& name = doc.keys()[i];
                if (clips.count(name))
                    Fail(doc.items()[i], name, "a clip of this name is already in another file");
                AnimationClip clip;
                FieldReader(doc.items()[i], name, names).Read(clip);
                clips.emplace(name, std::move(clip));
            }
        }
    }

    void LoadTemplates() {
        for (const auto& file : JsonFilesIn("scenes/templates")) {
            const Json& doc = documents.emplace_back(ParseFile(file));
            if (!doc.isObject())
                Fail(doc, "", "expected an object of templates by name, got " + doc.Describe());
            for (size_t i = 0; i < doc.keys().size(); ++i) {
                const std::string& name = doc.keys()[i];
                if (name.empty()) Fail(doc.items()[i], "", "a template needs a name");
                auto [it, added] = templates.try_emplace(name);
                if (!added)
                    Fail(doc.items()[i], name,
                         "a template of this name is already in " + it->second.json->Where());
                it->second.json = &doc.items()[i];
            }
        }
        // Every name is known first: templates may name one another in fields and placements.
        for (auto& [name, entry] : templates) {
            const Json& expanded = ExpandTemplate(name, *entry.json, name);
            DecodeObject(expanded, name, *entry.desc);
            entry.desc->templateName = name;
        }
    }

    // ---- placing templates and applying overrides, on the JSON ----

    const Json& ExpandTemplate(const std::string& name, const Json& usedAt, const std::string& path) {
        auto it = templates.find(name);
        if (it == templates.end())
            Fail(usedAt, path, "no template named " + QuoteJson(name) + " in scenes/templates/");
        TemplateEntry& t = it->second;
        if (t.expanded) return *t.expanded;
        if (t.expanding) Fail(usedAt, path, "the template " + QuoteJson(name) + " contains a copy of itself");
        t.expanding = true;
        Json e = *t.json;
        if (!e.isObject()) Fail(e, name, "expected an object, got " + e.Describe());
        if (!e.Find("name")) e.Set("name", Json::String(name, e));
        ExpandInPlace(e, name);
        t.expanding = false;
        t.expanded = std::move(e);
        return *t.expanded;
    }

    // Replaces template placements in an object tree by copies of their templates, edited.
    void ExpandInPlace(Json& node, const std::string& path) {
        if (!node.isObject()) return;  // decoding reports it
        if (const Json* tpl = node.Find("template")) {
            if (!tpl->isString())
                Fail(*tpl, Member(path, "template"), "expected a template name, got " + tpl->Describe());
            Json placement = std::move(node);
            const Json& marker = *placement.Find("template");
            node = ExpandTemplate(marker.text(), marker, Member(path, "template"));
            node.Set("template", marker);
            ApplyEdit(node, placement, path, true);
            if (const Json* overrides = placement.Find("overrides"))
                ApplyOverrides(ChildrenOf(node), *overrides, Member(path, "overrides"), "this template");
            if (const Json* removals = placement.Find("remove"))
                Remove(ChildrenOf(node), *removals, Member(path, "remove"), "this template");
            return;
        }
        if (Json* children = node.Find("children"); children && children->isArray())
            for (size_t i = 0; i < children->items().size(); ++i)
                ExpandInPlace(children->items()[i], Index(Member(path, "children"), i));
    }

    static std::vector<Json>& ChildrenOf(Json& node) {
        if (!node.Find("children")) node.Set("children", Json::Array(node));
        return node.Find("children")->items();
    }

    // Changes of an object: its plain members replaced, components merged by type, children added.
    void ApplyEdit(Json& target, const Json& edit, const std::string& path, bool placement) {
        if (!edit.isObject()) Fail(edit, path, "expected an object of changes, got " + edit.Describe());
        static const std::set<std::string, std::less<>> plain = {
            "name", "tag", "layer", "active", "position", "scale", "rotation"};
        for (size_t i = 0; i < edit.keys().size(); ++i) {
            const std::string& key = edit.keys()[i];
            const Json& value = edit.items()[i];
            std::string at = Member(path, key);
            if (placement && (key == "template" || key == "overrides" || key == "remove")) continue;
            if (plain.count(key)) {
                target.Set(key, value);
            } else if (key == "components") {
                if (!value.isArray())
                    Fail(value, at, "expected a list of components, got " + value.Describe());
                if (!target.Find("components")) target.Set("components", Json::Array(value));
                auto& list = target.Find("components")->items();
                for (size_t k = 0; k < value.items().size(); ++k)
                    MergeComponent(list, value.items()[k], Index(at, k));
            } else if (key == "children") {
                if (!value.isArray()) Fail(value, at, "expected a list of objects, got " + value.Describe());
                auto& children = ChildrenOf(target);
                for (size_t k = 0; k < value.items().size(); ++k) {
                    Json child = value.items()[k];
                    ExpandInPlace(child, Index(at, k));
                    children.push_back(std::move(child));
                }
            } else {
                Fail(value, at,
                     std::string(
                         "unknown key; expected one of name, tag, layer, active, position, scale, rotation, "
                         "components, children") +
                         (placement ? ", template, overrides, remove" : ""));
            }
        }
    }

    // A component of a known type gets the given fields; one of a new type is added.
    static void MergeComponent(std::vector<Json>& list, const Json& change, const std::string& path) {
        const Json* type = change.isObject() ? change.Find("type") : nullptr;
        if (!type || !type->isString())
            Fail(change, path, "expected a component {\"type\": ..., fields}, got " + change.Describe());
        for (Json& existing : list) {
            const Json* t = existing.isObject() ? existing.Find("type") : nullptr;
            if (t && t->isString() && t->text() == type->text()) {
                for (size_t i = 0; i < change.keys().size(); ++i)
                    existing.Set(change.keys()[i], change.items()[i]);
                return;
            }
        }
        list.push_back(change);
    }

    void ApplyOverrides(std::vector<Json>& roots, const Json& overrides, const std::string& path,
                        const char* where) {
        if (!overrides.isObject())
            Fail(overrides, path,
                 "expected an object of changes by \"Parent/Child\" path, got " + overrides.Describe());
        for (size_t i = 0; i < overrides.keys().size(); ++i) {
            const std::string& target = overrides.keys()[i];
            std::string at = Keyed(path, target);
            Found f = FindByPath(roots, target);
            if (!f.list) Fail(overrides.items()[i], at, std::string("no object at this path in ") + where);
            ApplyEdit((*f.list)[f.index], overrides.items()[i], at, false);
        }
    }

    static void Remove(std::vector<Json>& roots, const Json& removals, const std::string& path,
                       const char* where) {
        if (!removals.isArray())
            Fail(removals, path, "expected a list of \"Parent/Child\" paths, got " + removals.Describe());
        for (size_t i = 0; i < removals.items().size(); ++i) {
            const Json& p = removals.items()[i];
            if (!p.isString())
                Fail(p, Index(path, i), "expected a \"Parent/Child\" path, got " + p.Describe());
            Found f = FindByPath(roots, p.text());
            if (!f.list) Fail(p, Index(path, i), std::string("no object at this path in ") + where);
            f.list->erase(f.list->begin() + static_cast<std::ptrdiff_t>(f.index));
        }
    }

    // The document of a scene file, or of a scene made from a table, by entry key.
    const Json& SceneJson(const std::string& key) {
        auto it = sceneFiles.find(key);
        if (it != sceneFiles.end()) return it->second;
        auto m = made.find(key);
        return sceneFiles.emplace(key, m != made.end() ? (*m->second.maker)(m->second.number)
                                                       : ParseFile("scenes/" + key))
            .first->second;
    }

    // A scene file with its base, overrides, removals and placements applied.
    const Expanded& ExpandScene(const std::string& file) {
        if (auto it = expandedScenes.find(file); it != expandedScenes.end()) return it->second;
        const Json& doc = SceneJson(file);
        if (!doc.isObject())
            Fail(doc, "", "expected a scene object {\"objects\": [...]}, got " + doc.Describe());
        CheckKeys(doc, "", {"extends", "settings", "overrides", "remove", "objects"});
        Expanded e;
        const Json* base = doc.Find("extends");
        if (base) {
            if (!base->isString())
                Fail(*base, "extends", "expected a scene file under scenes/, got " + base->Describe());
            std::string baseFile = SceneFile(*base, "extends", base->text());
            if (std::find(expandingScenes.begin(), expandingScenes.end(), baseFile) != expandingScenes.end())
                Fail(*base, "extends", "scenes/" + baseFile + " extends itself through this file");
            expandingScenes.push_back(file);
            try {
                e = ExpandScene(baseFile);
            } catch (...) {
                expandingScenes.pop_back();
                throw;
            }
            expandingScenes.pop_back();
        }
        if (const Json* s = doc.Find("settings")) {
            if (!s->isObject()) Fail(*s, "settings", "expected an object, got " + s->Describe());
            if (e.settings.isNull()) e.settings = Json::Object(*s);
            for (size_t i = 0; i < s->keys().size(); ++i)
                e.settings.Set(s->keys()[i], s->items()[i]);
        }
        for (const char* key : {"overrides", "remove"})
            if (const Json* v = doc.Find(key); v && !base)
                Fail(*v, key, "changes apply to a base scene; name it with \"extends\"");
        if (const Json* overrides = doc.Find("overrides"))
            ApplyOverrides(e.objects, *overrides, "overrides", "the base scene");
        if (const Json* removals = doc.Find("remove"))
            Remove(e.objects, *removals, "remove", "the base scene");
        if (const Json* objects = doc.Find("objects")) {
            if (!objects->isArray())
                Fail(*objects, "objects", "expected a list of objects, got " + objects->Describe());
            for (const Json& o : objects->items()) {
                e.objects.push_back(o);
                ExpandInPlace(e.objects.back(), Index("objects", e.objects.size() - 1));
            }
        }
        return expandedScenes.emplace(file, std::move(e)).first->second;
    }

    // ---- decoding ----

    const SceneDesc& Scene(const std::string& file) {
        if (auto it = scenes.find(file); it != scenes.end()) return *it->second;
        const Expanded& e = ExpandScene(file);
        auto scene = std::make_unique<SceneDesc>();
        SceneSettings settings;
        if (e.settings.isObject()) FieldReader(e.settings, "settings", names).Read(settings);
        scene->gravity = settings.gravity;
        scene->roots.resize(e.objects.size());
        for (size_t i = 0; i < e.objects.size(); ++i)
            DecodeObject(e.objects[i], Index("objects", i), scene->roots[i]);
        return *scenes.emplace(file, std::move(scene)).first->second;
    }

    void DecodeObject(const Json& j, const std::string& path, ObjectDesc& out) {
        if (!j.isObject()) Fail(j, path, "expected an object, got " + j.Describe());
        ObjectFields f;
        FieldReader(j, path, names, nullptr, kObjectOwnKeys).Read(f);
        if (!j.Find("name") || f.name.empty()) Fail(j, path, "expected a \"name\"");
        if (f.name.find('/') != std::string::npos)
            Fail(*j.Find("name"), Member(path, "name"),
                 "an object name can't contain '/' (it separates path parts)");
        out.name = std::move(f.name);
        out.tag = std::move(f.tag);
        out.active = f.active;
        out.position = f.position;
        out.scale = f.scale;
        out.rotation = f.rotation;
        if (const Json* tpl = j.Find("template")) out.templateName = tpl->text();
        if (const Json* layer = j.Find("layer")) out.layer = Layer(*layer, Member(path, "layer"));
        if (const Json* list = j.Find("components")) {
            std::string at = Member(path, "components");
            if (!list->isArray()) Fail(*list, at, "expected a list of components, got " + list->Describe());
            out.components.reserve(list->items().size());
            for (size_t i = 0; i < list->items().size(); ++i)
                out.components.push_back(DecodeComponent(list->items()[i], Index(at, i)));
        }
        if (const Json* list = j.Find("children")) {
            std::string at = Member(path, "children");
            if (!list->isArray()) Fail(*list, at, "expected a list of objects, got " + list->Describe());
            out.children.resize(list->items().size());
            for (size_t i = 0; i < list->items().size(); ++i)
                DecodeObject(list->items()[i], Index(at, i), out.children[i]);
        }
    }

    static int Layer(const Json& v, const std::string& path) {
        if (v.isString() && v.text() == "Default") return 0;
        if (v.isString() && v.text() == "IgnoreRaycast") return kIgnoreRaycastLayer;
        if (v.isNumber() && std::floor(v.number()) == v.number() && v.number() >= 0 && v.number() <= 31)
            return static_cast<int>(v.number());
        Fail(v, path, "expected a layer 0..31, \"Default\" or \"IgnoreRaycast\", got " + v.Describe());
    }

    ComponentDesc DecodeComponent(const Json& j, const std::string& path) {
        if (!j.isObject()) Fail(j, path, "expected a component {\"type\": ..., fields}, got " + j.Describe());
        const Json& type = Required(j, path, "type", Json::Kind::String, "a component type name");
        const ComponentType* t = FindComponentType(type.text());
        if (!t) Fail(type, Member(path, "type"), "unknown component type " + QuoteJson(type.text()));
        if (!t->create)
            Fail(type, Member(path, "type"), QuoteJson(type.text()) + " can't be attached to an object");
        ComponentDesc desc{t, {}};
        std::unique_ptr<Component> scratch = t->create();
        FieldReader(j, path, names, &desc.fields, {"type"}).Read(*scratch, t->name);
        return desc;
    }

    // ---- creating objects ----

    GameObject& Stage(const ObjectDesc& d, GameObject* parent, GameObject* scope, Staging& s) {
        auto object = std::make_shared<GameObject>(engine, d.name);
        s.objects.push_back(object);
        GameObject& o = *object;
        o.tag = d.tag;
        o.layer = d.layer;
        o.transform.localPosition = d.position;
        o.transform.localScale = d.scale;
        o.transform.localRotation = d.rotation;
        o.SetParent(parent);
        if (!d.active) o.SetActive(false);
        if (!d.templateName.empty()) {
            scope = &o;
            s.copies.emplace_back(&o, &d.templateName);
        }
        for (const ComponentDesc& c : d.components) {
            Component& component = o.Attach(c.type->create(), *c.type);
            c.fields.Play(component, s.refs, scope);
        }
        for (const ObjectDesc& child : d.children)
            Stage(child, &o, scope, s);
        return o;
    }

    GameObject* FindForRef(std::string_view path, GameObject* scope, const Staging& s,
                           Binding binding) const {
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (scope) {
            for (const auto& [copy, templateName] : s.copies)
                if (copy == scope && *templateName == first)
                    if (GameObject* found = Walk(scope, rest)) return found;
            if (GameObject* found = FindInTree(*scope, first, rest)) return found;
        }
        // A copy inside a copy: then the whole outer copy.
        if (binding != Binding::Scene && !s.roots.empty())
            if (GameObject* found = FindInTree(*s.roots.front(), first, rest)) return found;
        if (binding == Binding::Scene) {
            for (GameObject* root : s.roots)
                if (GameObject* found = FindInTree(*root, first, rest)) return found;
        } else if (binding == Binding::Copy) {
            for (const auto& o : engine.objects())
                if (!o->destroyed() && o->name == first)
                    if (GameObject* found = Walk(o.get(), rest)) return found;
        }
        return nullptr;
    }

    void Bind(Staging& s, Binding binding) const {
        for (PendingRef& r : s.refs) {
            GameObject* found = FindForRef(r.source->path, r.scope, s, binding);
            if (!found) {
                if (binding == Binding::TemplateCheck) continue;  // the scene it is copied into may have it
                throw DataError(r.source->where + ": no object " + QuoteJson(r.source->path) +
                                (r.scope ? " in this template copy or the scene" : " in the scene"));
            }
            if (r.object) {
                *r.object = found->Handle();
            } else if (!r.assign(*found)) {
                throw DataError(r.source->where + ": the object " + QuoteJson(r.source->path) +
                                " has no component of the kind this field refers to");
            }
        }
    }
};

// ---- the library ----

void RegisterSceneBuilder(const std::string& name, SceneBuilder builder) { Builders()[name] = std::move(builder); }

SceneLibrary::SceneLibrary(Engine& engine, std::string dataDir)
    : engine_(engine), dataDir_(std::move(dataDir)), data_(std::make_unique<Data>(engine_, dataDir_)) {
    if (dataDir_.empty() || !IsFile(fs::path(dataDir_) / "scenes" / "build.json")) return;
    data_->LoadBuildList();
    data_->LoadClips();
    data_->LoadTemplates();
}

SceneLibrary::~SceneLibrary() = default;

int SceneLibrary::count() const { return static_cast<int>(data_->entries.size()); }

int SceneLibrary::IndexOf(std::string_view name) const {
    auto it = data_->indexByName.find(name);
    return it == data_->indexByName.end() ? -1 : it->second;
}

const std::string& SceneLibrary::NameOf(int index) const {
    static const std::string none;
    return index >= 0 && index < count() ? data_->entries[index].name : none;
}

const std::string& SceneLibrary::FileOf(int index) const {
    static const std::string none;
    return index >= 0 && index < count() ? data_->entries[index].file : none;
}

Template SceneLibrary::FindTemplate(std::string_view name) const { return data_->FindTemplate(name); }
Clip SceneLibrary::FindClip(std::string_view name) const { return data_->FindClip(name); }

void SceneLibrary::Build(int index) {
    if (index < 0 || index >= count())
        throw DataError("no scene with build index " + std::to_string(index) + " (the build list has " +
                        std::to_string(count()) + ")");
    const SceneDesc& scene = data_->Scene(data_->entries[index].key);
    Data::Staging s;
    s.roots.reserve(scene.roots.size());
    for (const ObjectDesc& root : scene.roots)
        s.roots.push_back(&data_->Stage(root, nullptr, nullptr, s));
    data_->Bind(s, Data::Binding::Scene);
    engine_.physics().SetGravity(scene.gravity);
    for (GameObject* root : s.roots)
        engine_.Spawn(*root);
}

GameObject& SceneLibrary::Instantiate(const Template& tpl, Vec3 position) {
    if (!tpl) throw DataError("Instantiate: the template is empty (a template field the data left unset?)");
    Data::Staging s;
    GameObject& root = data_->Stage(*tpl.desc(), nullptr, nullptr, s);
    s.roots.push_back(&root);
    root.transform.localPosition = position;
    root.transform.localRotation = 0;
    data_->Bind(s, Data::Binding::Copy);
    root.name = tpl.name() + "(Clone)";  // after binding: the copy's references may name its root
    engine_.Spawn(root);
    return root;
}

void SceneLibrary::ValidateAll(const Look& look) {
    std::set<std::string> done;
    for (const auto& entry : data_->entries) {
        if (!done.insert(entry.key).second) continue;
        const SceneDesc& scene = data_->Scene(entry.key);
        Data::Staging s;
        for (const ObjectDesc& root : scene.roots)
            s.roots.push_back(&data_->Stage(root, nullptr, nullptr, s));
        data_->Bind(s, Data::Binding::Scene);
        if (look) look(entry.name, false, s.roots);
    }
    for (const auto& [name, entry] : data_->templates) {
        Data::Staging s;
        s.roots.push_back(&data_->Stage(*entry.desc, nullptr, nullptr, s));
        data_->Bind(s, Data::Binding::TemplateCheck);
        if (look) look(name, true, s.roots);
    }
}

}  // namespace df
