/*
 * Turns scene documents and templates into JSON trees in which placements have become edited
 * copies and a base scene's objects are taken in and changed. ExpandScene and ExpandTemplate both
 * hand trees to ExpandInPlace, which calls ExpandTemplate for a placement and then applies its
 * edit, overrides and removals. Results are kept by scene key or template name until Forget or
 * DropTemplates, and references to them last no longer. The expanding flag, templateDepth_ and
 * expandingScenes_ describe work under way, so failure paths must restore them.
 */
#include "platform/SceneExpander.h"

#include <algorithm>
#include <set>

#include "platform/SceneBuildList.h"
#include "platform/SceneFiles.h"

namespace df {

using namespace scenedata;

namespace {

// Far above the shipped data (a base one file up, no template placing another, a scene of at
// most 237 objects: the shop), low enough that a mistake or a hostile file stops with a message
// instead of taking the stack or the memory: templates that each place two copies of the next
// double at every step.
constexpr size_t kMaxExtendsChain = 32;
// Sixteen expansions may be under way inside one another; starting a seventeenth fails.
constexpr size_t kMaxTemplateDepth = 16;
constexpr size_t kMaxObjects = 20000;

// Counts the node itself and everything below it: a root with two children, one of which has a
// child, gives 4.
size_t CountObjects(const Json& node) {
    size_t n = 1;
    if (const Json* children = node.isObject() ? node.Find("children") : nullptr; children && children->isArray())
        for (const Json& child : children->items()) n += CountObjects(child);
    return n;
}

// The objects of a list (roots or children) addressed by a "Parent/Child" path of names.
struct Found {
    // Null when nothing was found. Otherwise it points into the tree, and adding to or erasing
    // from that list makes the pair stale.
    std::vector<Json>* list = nullptr;
    size_t index = 0;
};

// Takes one name per level, so "Panel/Button" looks for Panel among the roots, then Button among
// its children. Among siblings of the same name the first wins, with no return to a later one if
// the rest of the path fails.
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

// The reference points into the node, and a missing list is made first so that callers can append
// to it.
std::vector<Json>& ChildrenOf(Json& node) {
    if (!node.Find("children")) node.Set("children", Json::Array(node));
    return node.Find("children")->items();
}

// A component of a known type gets the given fields; one of a new type is added.
void MergeComponent(std::vector<Json>& list, const Json& change, const std::string& path) {
    const Json* type = change.isObject() ? change.Find("type") : nullptr;
    if (!type || !type->isString())
        Fail(change, path, "expected a component {\"type\": ..., fields}, got " + change.Describe());
    for (Json& existing : list) {
        const Json* t = existing.isObject() ? existing.Find("type") : nullptr;
        if (t && t->isString() && t->text() == type->text()) {
            // Fields the change does not name stay: {"speed": 2, "loop": true} changed by
            // {"speed": 5} keeps its loop.
            for (size_t i = 0; i < change.keys().size(); ++i)
                existing.Set(change.keys()[i], change.items()[i]);
            return;
        }
    }
    list.push_back(change);
}

// Paths are looked up one after another in the tree as already reduced. Listing "Coin" twice
// removes two siblings of that name, while a child listed after its removed parent is an error.
void Remove(std::vector<Json>& roots, const Json& removals, const std::string& path, const char* where) {
    if (!removals.isArray())
        Fail(removals, path, "expected a list of \"Parent/Child\" paths, got " + removals.Describe());
    for (size_t i = 0; i < removals.items().size(); ++i) {
        const Json& p = removals.items()[i];
        if (!p.isString()) Fail(p, Index(path, i), "expected a \"Parent/Child\" path, got " + p.Describe());
        Found f = FindByPath(roots, p.text());
        if (!f.list) Fail(p, Index(path, i), std::string("no object at this path in ") + where);
        f.list->erase(f.list->begin() + static_cast<std::ptrdiff_t>(f.index));
    }
}

}  // namespace

// ---- templates ----

void SceneExpander::IndexTemplates() {
    if (indexed_) return;
    templates_.clear();  // what a look through that failed found
    // Kept as a member because the entries point at its strings; it may be replaced only while
    // templates_ is empty.
    templateFiles_ = files_.JsonFilesIn("scenes/templates");
    for (const std::string& file : templateFiles_) {
        for (JsonMember& member : files_.Outline(file, "templates")) {
            if (member.key.empty()) Fail(files_.ParseMember(file, member), "", "a template needs a name");
            // An existing entry is left as it was, so the error below can name the file and line
            // of the first one.
            auto [it, added] = templates_.try_emplace(member.key);
            if (!added)
                Fail(files_.ParseMember(file, member), member.key,
                     "a template of this name is already in " + *it->second.file + ":" +
                         std::to_string(it->second.member.line));
            it->second.file = &file;
            it->second.member = std::move(member);
        }
    }
    // Set last: if a file fails, the next call starts the look through again instead of working
    // with half an index.
    indexed_ = true;
}

void SceneExpander::DropTemplates() {
    // The index stays, so a template asked for again is parsed again from its known place.
    for (auto& [name, t] : templates_) t.expanded.reset();
}

std::vector<std::string> SceneExpander::TemplateNames() {
    IndexTemplates();
    std::vector<std::string> names;
    for (const auto& [name, entry] : templates_) names.push_back(name);
    return names;
}

bool SceneExpander::HasTemplate(std::string_view name) {
    IndexTemplates();
    return templates_.find(name) != templates_.end();
}

// The name must be in the index, or at() throws; FindTemplate asks HasTemplate first.
const Json& SceneExpander::ExpandTemplate(const std::string& name) {
    IndexTemplates();
    const TemplateEntry& t = templates_.at(name);
    return t.expanded ? *t.expanded : ExpandTemplate(name, Json(), name);
}

// The place of use is passed along so that an unknown name, a cycle or too deep a nesting is
// reported where the template was placed.
const Json& SceneExpander::ExpandTemplate(const std::string& name, const Json& usedAt, const std::string& path) {
    IndexTemplates();
    auto it = templates_.find(name);
    if (it == templates_.end()) Fail(usedAt, path, "no template named " + QuoteJson(name) + " in scenes/templates/");
    TemplateEntry& t = it->second;
    if (t.expanded) return *t.expanded;
    // If A places B and B places A, the second request for A arrives while its flag is still set
    // and stops here.
    if (t.expanding) Fail(usedAt, path, "the template " + QuoteJson(name) + " contains a copy of itself");
    if (templateDepth_ >= kMaxTemplateDepth)
        Fail(usedAt, path,
             "templates placed inside one another more than " + std::to_string(kMaxTemplateDepth) + " deep");
    t.expanding = true;
    ++templateDepth_;
    Json e;
    try {
        e = files_.ParseMember(*t.file, t.member);
        if (!e.isObject()) Fail(e, name, "expected an object, got " + e.Describe());
        // Must come before the expansion: when template A is itself a placement of B, this name
        // counts as an edit and the copy is called A, not B.
        if (!e.Find("name")) e.Set("name", Json::String(name, e));
        size_t objects = 0;
        ExpandInPlace(e, name, objects);
    } catch (...) {
        // Without this reset, a later request for the failed template would be reported as a
        // template containing itself.
        t.expanding = false;
        --templateDepth_;
        throw;
    }
    t.expanding = false;
    --templateDepth_;
    // Counted after expansion, so removals and added children are included, and a placement can
    // add the number without walking the tree.
    t.objects = CountObjects(e);
    t.expanded = std::move(e);
    // A template placed inside this one has finished earlier, so its name comes first.
    expanded_.push_back(name);
    return *t.expanded;
}

// ---- placements and changes, on the JSON ----

// Replaces template placements in an object tree by copies of their templates, edited.
// `objects` counts the objects of the tree so far (removals aside), checked before each copy.
void SceneExpander::ExpandInPlace(Json& node, const std::string& path, size_t& objects) {
    if (!node.isObject()) return;  // decoding reports it
    if (const Json* tpl = node.Find("template")) {
        if (!tpl->isString())
            Fail(*tpl, Member(path, "template"), "expected a template name, got " + tpl->Describe());
        const Json& marker = *tpl;
        // A copy, because the node holding the text is moved away below.
        const std::string name = marker.text();
        ExpandTemplate(name, marker, Member(path, "template"));
        // Checked before the copy is made: with 19,900 objects so far, placing a template of 300
        // gives 20,200 and fails.
        objects += templates_.at(name).objects;
        if (objects > kMaxObjects)
            Fail(marker, Member(path, "template"),
                 "this copy of " + QuoteJson(name) + " makes more than " + std::to_string(kMaxObjects) +
                     " objects in all");
        // The node is about to be overwritten by the template's copy, so its edits move out first;
        // tpl and marker must not be used after this.
        Json placement = std::move(node);
        const Json& placed = *placement.Find("template");
        node = *templates_.at(name).expanded;
        // The expanded copy still carries a "template" key. Running ExpandInPlace over it again
        // would take it for a new placement and add its children twice, so only newly added
        // objects are expanded.
        node.Set("template", placed);
        // The edit goes first, so overrides and removals can also reach children the placement
        // adds. Their paths start below the copy's root, which they do not name.
        ApplyEdit(node, placement, path, true, objects);
        if (const Json* overrides = placement.Find("overrides"))
            ApplyOverrides(ChildrenOf(node), *overrides, Member(path, "overrides"), "this template", objects);
        if (const Json* removals = placement.Find("remove"))
            Remove(ChildrenOf(node), *removals, Member(path, "remove"), "this template");
        return;
    }
    if (++objects > kMaxObjects)
        Fail(node, path, "more than " + std::to_string(kMaxObjects) + " objects in all");
    if (Json* children = node.Find("children"); children && children->isArray())
        for (size_t i = 0; i < children->items().size(); ++i)
            ExpandInPlace(children->items()[i], Index(Member(path, "children"), i), objects);
}

// Changes of an object: its plain members replaced, components merged by type, children added.
void SceneExpander::ApplyEdit(Json& target, const Json& edit, const std::string& path, bool placement,
                              size_t& objects) {
    if (!edit.isObject()) Fail(edit, path, "expected an object of changes, got " + edit.Describe());
    static const std::set<std::string, std::less<>> plain = {"name",     "tag",   "layer",   "active",
                                                             "position", "scale", "rotation"};
    for (size_t i = 0; i < edit.keys().size(); ++i) {
        const std::string& key = edit.keys()[i];
        const Json& value = edit.items()[i];
        std::string at = Member(path, key);
        // ExpandInPlace handles these keys itself. In an override, where placement is false, they
        // fail as unknown keys, so an override cannot swap an object's template.
        if (placement && (key == "template" || key == "overrides" || key == "remove")) continue;
        if (plain.count(key)) {
            target.Set(key, value);
        } else if (key == "components") {
            if (!value.isArray()) Fail(value, at, "expected a list of components, got " + value.Describe());
            if (!target.Find("components")) target.Set("components", Json::Array(value));
            auto& list = target.Find("components")->items();
            for (size_t k = 0; k < value.items().size(); ++k)
                MergeComponent(list, value.items()[k], Index(at, k));
        } else if (key == "children") {
            if (!value.isArray()) Fail(value, at, "expected a list of objects, got " + value.Describe());
            auto& children = ChildrenOf(target);
            for (size_t k = 0; k < value.items().size(); ++k) {
                // Expanded as a separate copy, since the edit is const, and appended only once
                // that has succeeded.
                Json child = value.items()[k];
                ExpandInPlace(child, Index(at, k), objects);
                children.push_back(std::move(child));
            }
        } else {
            Fail(value, at,
                 std::string("unknown key; expected one of name, tag, layer, active, position, scale, rotation, "
                             "components, children") +
                     (placement ? ", template, overrides, remove" : ""));
        }
    }
}

void SceneExpander::ApplyOverrides(std::vector<Json>& roots, const Json& overrides, const std::string& path,
                                   const char* where, size_t& objects) {
    if (!overrides.isObject())
        Fail(overrides, path, "expected an object of changes by \"Parent/Child\" path, got " + overrides.Describe());
    for (size_t i = 0; i < overrides.keys().size(); ++i) {
        const std::string& target = overrides.keys()[i];
        std::string at = Keyed(path, target);
        // Looked up afresh each time, because an earlier override may have renamed or added
        // objects: after one renames Door to Gate, later paths must say Gate.
        Found f = FindByPath(roots, target);
        if (!f.list) Fail(overrides.items()[i], at, std::string("no object at this path in ") + where);
        ApplyEdit((*f.list)[f.index], overrides.items()[i], at, false, objects);
    }
}

// ---- scenes ----

// A scene with its base, overrides, removals and placements applied.
const SceneExpander::Expanded& SceneExpander::ExpandScene(const std::string& key) {
    if (auto it = expandedScenes_.find(key); it != expandedScenes_.end()) return it->second;
    const Json doc = buildList_.Document(key);  // a scene file, or a scene made from a table
    if (!doc.isObject()) Fail(doc, "", "expected a scene object {\"objects\": [...]}, got " + doc.Describe());
    CheckKeys(doc, "", {"extends", "settings", "overrides", "remove", "objects"});
    Expanded e;
    const Json* base = doc.Find("extends");
    if (base) {
        if (!base->isString()) Fail(*base, "extends", "expected a scene file under scenes/, got " + base->Describe());
        std::string baseFile = files_.SceneFile(*base, "extends", base->text());
        // The current scene is not in the list yet, so one that extends itself is caught one call
        // deeper.
        if (std::find(expandingScenes_.begin(), expandingScenes_.end(), baseFile) != expandingScenes_.end())
            Fail(*base, "extends", "scenes/" + baseFile + " extends itself through this file");
        if (expandingScenes_.size() >= kMaxExtendsChain)
            Fail(*base, "extends", "more than " + std::to_string(kMaxExtendsChain) + " bases in a chain of extends");
        expandingScenes_.push_back(key);
        try {
            // A copy, so the changes below leave the kept base as it is for other scenes.
            e = ExpandScene(baseFile);
        } catch (...) {
            expandingScenes_.pop_back();
            throw;
        }
        expandingScenes_.pop_back();
        bases_.insert(baseFile);
    }
    if (const Json* s = doc.Find("settings")) {
        if (!s->isObject()) Fail(*s, "settings", "expected an object, got " + s->Describe());
        // With no settings from a base there is nothing to set keys on, so an empty object comes
        // first.
        if (e.settings.isNull()) e.settings = Json::Object(*s);
        for (size_t i = 0; i < s->keys().size(); ++i)
            e.settings.Set(s->keys()[i], s->items()[i]);
    }
    for (const char* key : {"overrides", "remove"})
        if (const Json* v = doc.Find(key); v && !base)
            Fail(*v, key, "changes apply to a base scene; name it with \"extends\"");
    size_t count = 0;
    // The base's objects count towards this scene's limit. Removals do not lower the count: with a
    // base of 19,990, an eleventh new object fails whatever is removed.
    for (const Json& o : e.objects) count += CountObjects(o);
    if (const Json* overrides = doc.Find("overrides"))
        ApplyOverrides(e.objects, *overrides, "overrides", "the base scene", count);
    if (const Json* removals = doc.Find("remove")) Remove(e.objects, *removals, "remove", "the base scene");
    // Added after overrides and removals, whose paths therefore cannot match this scene's own
    // objects.
    if (const Json* objects = doc.Find("objects")) {
        if (!objects->isArray()) Fail(*objects, "objects", "expected a list of objects, got " + objects->Describe());
        for (const Json& o : objects->items()) {
            e.objects.push_back(o);
            ExpandInPlace(e.objects.back(), Index("objects", e.objects.size() - 1), count);
        }
    }
    return expandedScenes_.emplace(key, std::move(e)).first->second;
}

// A scene that others have extended stays, sparing the next one that extends it a new expansion.
// For other scenes, references from ExpandScene end here.
void SceneExpander::Forget(const std::string& key) {
    if (!bases_.contains(key)) expandedScenes_.erase(key);
}

}  // namespace df
