/*
 * Turns scenes/build.json into a flat, numbered list of scenes: a scene's build index is its
 * position in entries_. Loading checks each entry, spreads ranges out in place and files names and
 * aliases in one index, so both lead to the same number. For a table range the registered builder
 * runs once during loading, and the maker it returns is kept. Later a document is asked for by
 * entry key, which leads either to a maker and its number or to a file to parse. Builders must
 * therefore be registered before loading.
 */
#include "platform/SceneBuildList.h"

#include <cmath>

#include "platform/SceneFiles.h"

namespace df {

using namespace scenedata;

namespace {

constexpr int kMaxRange = 100000;  // scenes one range entry may name

std::string Replace(std::string text, std::string_view what, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The bound of 1e9 keeps the cast within int, and also the later to - from: at worst 1e9 - (-1e9)
// = 2000000000, below 2147483647.
int RangeEnd(const Json& entry, const std::string& path, const char* key) {
    const Json& v = Required(entry, path, key, Json::Kind::Number, "a whole number");
    if (std::floor(v.number()) != v.number() || std::fabs(v.number()) > 1e9)
        Fail(v, Member(path, key), "expected a whole number, got " + v.Describe());
    return static_cast<int>(v.number());
}

// A static inside the function is made on first call, so registrations that run as static
// initializers of other source files find the map ready whatever their order.
std::map<std::string, SceneBuilder, std::less<>>& Builders() {
    static std::map<std::string, SceneBuilder, std::less<>> builders;
    return builders;
}

}  // namespace

// A second registration under the same name replaces the first.
void RegisterSceneBuilder(const std::string& name, SceneBuilder builder) { Builders()[name] = std::move(builder); }

int SceneBuildList::IndexOf(std::string_view name) const {
    auto it = indexByName_.find(name);
    return it == indexByName_.end() ? -1 : it->second;
}

// Keys of made scenes look like "levels.json#7": here the maker is called with 7. Other keys are
// paths under scenes/. Nothing is kept, so each call makes or parses the document anew.
Json SceneBuildList::Document(const std::string& key) {
    auto m = made_.find(key);
    return m != made_.end() ? (*m->second.maker)(m->second.number) : files_.Parse("scenes/" + key);
}

// A table is stored after all its rows have passed the check, so a faulty one is not cached. The
// reference points into a map node: loading further tables leaves it valid, DropTables ends it.
const Json& SceneBuildList::Table(const Json& at, const std::string& path, const std::string& file) {
    if (auto it = tables_.find(file); it != tables_.end()) return it->second;
    std::string relative = files_.SceneFile(at, path, file);
    Json doc = files_.Parse("scenes/" + relative);
    if (!doc.isArray()) Fail(doc, "", "expected a table: a list of rows {...}, got " + doc.Describe());
    for (size_t i = 0; i < doc.items().size(); ++i)
        if (!doc.items()[i].isObject())
            Fail(doc.items()[i], Index("", i), "expected a row {...}, got " + doc.items()[i].Describe());
    return tables_.emplace(file, std::move(doc)).first->second;
}

void SceneBuildList::AddScene(const Json& at, const std::string& path, std::string name, std::string file,
                              std::string key) {
    // The index is the size before the push below, which is where the new entry lands. A duplicate
    // fails before entries_ grows, so names and entries stay in step.
    auto [it, added] = indexByName_.try_emplace(name, static_cast<int>(entries_.size()));
    if (!added) Fail(at, path, "the scene name " + QuoteJson(name) + " is already in the list");
    entries_.push_back({std::move(name), std::move(file), std::move(key)});
}

// A range whose scenes a registered builder makes from the rows of a table.
const SceneMaker& SceneBuildList::Maker(const Json& entry, const std::string& path, int from, int to) {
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
    // The builder runs here, with a table that lives until DropTables. made_ keeps pointers to
    // these makers, which hold because a deque does not move its elements when it grows at the
    // end.
    return makers_.emplace_back(it->second(Table(table, Member(path, "table"), table.text()), from, to));
}

void SceneBuildList::Load() {
    Json doc = files_.Parse("scenes/build.json");
    if (!doc.isObject()) Fail(doc, "", "expected an object with a \"scenes\" list, got " + doc.Describe());
    CheckKeys(doc, "", {"scenes"});
    const Json& list = Required(doc, "", "scenes", Json::Kind::Array, "a list of scenes");
    for (size_t i = 0; i < list.items().size(); ++i) {
        const Json& e = list.items()[i];
        std::string path = Index("scenes", i);
        if (!e.isObject()) Fail(e, path, "expected a scene {\"name\", \"file\"}, got " + e.Describe());
        CheckKeys(e, path, {"name", "file", "aliases", "from", "to", "table", "builder"});
        const Json& name = Required(e, path, "name", Json::Kind::String, "a scene name");
        if (name.text().empty()) Fail(name, Member(path, "name"), "expected a scene name, got \"\"");
        // Either key alone marks a table range; Maker then demands the other one. "from" and "to"
        // work the same way through RangeEnd.
        bool fromTable = e.Find("table") || e.Find("builder");
        if (fromTable && !e.Find("from") && !e.Find("to"))
            Fail(e, path, "a scene made from a table is a range: give \"from\" and \"to\"");
        if (e.Find("from") || e.Find("to")) {
            if (e.Find("aliases"))
                Fail(*e.Find("aliases"), Member(path, "aliases"), "a range of scenes has no aliases");
            int from = RangeEnd(e, path, "from"), to = RangeEnd(e, path, "to");
            if (from > to) Fail(e, path, "\"from\" is after \"to\"");
            // Both ends count: 1 to 100000 gives a difference of 99999 and passes, 0 to 100000
            // names one scene too many and fails.
            if (to - from >= kMaxRange)
                Fail(e, path, "a range names at most " + std::to_string(kMaxRange) + " scenes");
            // Without {n} all scenes of the range would get one name, and the second would be
            // refused as a duplicate.
            if (name.text().find("{n}") == std::string::npos)
                Fail(name, Member(path, "name"), "a range's name needs {n}, e.g. \"LEVEL{n}\"");
            if (fromTable) {
                const SceneMaker& maker = Maker(e, path, from, to);
                // Maker has already required "table" to be there and to be a string, so the result
                // of Find can be used unchecked.
                const std::string& table = e.Find("table")->text();
                for (int n = from; n <= to; ++n) {
                    std::string number = std::to_string(n), key = table + "#" + number;
                    made_.emplace(key, Made{&maker, n});
                    AddScene(name, Member(path, "name"), Replace(name.text(), "{n}", number), table, key);
                }
                continue;
            }
            const Json& file = Required(e, path, "file", Json::Kind::String, "a file under scenes/");
            // The file, unlike the name, may lack {n}: then all scenes of the range have the same
            // key and share one document.
            for (int n = from; n <= to; ++n) {
                std::string number = std::to_string(n);
                std::string f = files_.SceneFile(file, Member(path, "file"), Replace(file.text(), "{n}", number));
                AddScene(name, Member(path, "name"), Replace(name.text(), "{n}", number), f, f);
            }
            continue;
        }
        const Json& file = Required(e, path, "file", Json::Kind::String, "a file under scenes/");
        std::string f = files_.SceneFile(file, Member(path, "file"), file.text());
        // Taken before AddScene, which grows the list. Aliases get this index but no entry of
        // their own, so they do not shift the build indexes of later scenes.
        int index = static_cast<int>(entries_.size());
        AddScene(name, Member(path, "name"), name.text(), f, f);
        if (const Json* aliases = e.Find("aliases")) {
            std::string apath = Member(path, "aliases");
            if (!aliases->isArray()) Fail(*aliases, apath, "expected a list of names, got " + aliases->Describe());
            for (size_t k = 0; k < aliases->items().size(); ++k) {
                const Json& a = aliases->items()[k];
                if (!a.isString() || a.text().empty())
                    Fail(a, Index(apath, k), "expected a scene name, got " + a.Describe());
                // The scene's own name is in the index by now, so an alias that repeats it is
                // refused too.
                if (!indexByName_.try_emplace(a.text(), index).second)
                    Fail(a, Index(apath, k), "the scene name " + QuoteJson(a.text()) + " is already in the list");
            }
        }
    }
}

}  // namespace df
