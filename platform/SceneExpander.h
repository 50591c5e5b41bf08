#pragma once
// Scene and template JSON made plain before it is decoded: a scene gets its base scene's objects
// ("extends"), its settings over the base's, its "overrides" and "remove" applied to the base's
// objects; every template placement becomes a copy of the template with the placement's own
// changes, "overrides" and "remove" applied to it. The result is still JSON whose values keep
// the place they were written, so decoding errors name the file and line of the fault.
//
// Templates are read as they are first asked for: the files of scenes/templates/ are looked
// through for their names once, and a template's own JSON is read from its file when it is
// first expanded.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Json.h"

namespace df {

class SceneFiles;
class SceneBuildList;

class SceneExpander {
public:
    struct Expanded {
        std::vector<Json> objects;
        Json settings;  // null when no file of the chain has any
    };

    SceneExpander(SceneFiles& files, SceneBuildList& buildList) : files_(files), buildList_(buildList) {}

    // Every template's name, in name order; throws DataError.
    std::vector<std::string> TemplateNames();
    bool HasTemplate(std::string_view name);  // throws DataError

    // Both are worked out once and kept (a template till DropTemplates, a scene till Forget);
    // they throw DataError.
    const Json& ExpandTemplate(const std::string& name);  // a known template
    const Expanded& ExpandScene(const std::string& key);  // a build-list entry's key
    // The templates expanded since the last call, each after those it places.
    std::vector<std::string> TakeExpanded() { return std::exchange(expanded_, {}); }
    // Lets every template's expansion go; one placed again is read and worked out again.
    void DropTemplates();

    // Lets a scene's expansion go (it is decoded), unless other scenes extend it: theirs start
    // from a copy of it. Asked for again, it is read and worked out again.
    void Forget(const std::string& key);

private:
    struct TemplateEntry {
        const std::string* file = nullptr;  // in templateFiles_
        JsonMember member;                  // where it is in the file
        std::optional<Json> expanded;
        size_t objects = 0;  // in the expanded copy
        bool expanding = false;
    };
    // Finds the templates' names in scenes/templates/, once.
    void IndexTemplates();
    const Json& ExpandTemplate(const std::string& name, const Json& usedAt, const std::string& path);
    void ExpandInPlace(Json& node, const std::string& path, size_t& objects);
    void ApplyEdit(Json& target, const Json& edit, const std::string& path, bool placement, size_t& objects);
    void ApplyOverrides(std::vector<Json>& roots, const Json& overrides, const std::string& path, const char* where,
                        size_t& objects);

    SceneFiles& files_;
    SceneBuildList& buildList_;
    bool indexed_ = false;
    std::vector<std::string> templateFiles_;
    std::map<std::string, TemplateEntry, std::less<>> templates_;
    std::vector<std::string> expanded_;
    std::map<std::string, Expanded, std::less<>> expandedScenes_;  // by entry key
    std::set<std::string, std::less<>> bases_;                     // keys that others extend
    std::vector<std::string> expandingScenes_;
    size_t templateDepth_ = 0;  // templates being expanded, one inside the next
};

}  // namespace df
