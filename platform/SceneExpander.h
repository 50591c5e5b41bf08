#pragma once
// Scene and template JSON made plain before it is decoded: a scene gets its base scene's objects
// ("extends"), its settings over the base's, its "overrides" and "remove" applied to the base's
// objects; every template placement becomes a copy of the template with the placement's own
// changes, "overrides" and "remove" applied to it. The result is still JSON whose values keep
// the place they were written, so decoding errors name the file and line of the fault.
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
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

    // Reads every file of scenes/templates/ (templates by name); throws DataError.
    void LoadTemplates();
    std::vector<std::string> templateNames() const;  // in name order

    // Both are worked out once and kept; they throw DataError.
    const Json& ExpandTemplate(const std::string& name);
    const Expanded& ExpandScene(const std::string& key);  // a build-list entry's key

    // Once every template is expanded: copies are made from the expanded ones, and the files'
    // JSON goes.
    void DropTemplateFiles();
    // Lets a scene's expansion go (it is decoded), unless other scenes extend it: theirs start
    // from a copy of it. Asked for again, it is read and worked out again.
    void Forget(const std::string& key);

private:
    struct TemplateEntry {
        const Json* json = nullptr;  // in templateFiles_, until they are dropped
        std::optional<Json> expanded;
        size_t objects = 0;  // in the expanded copy
        bool expanding = false;
    };
    const Json& ExpandTemplate(const std::string& name, const Json& usedAt, const std::string& path);
    void ExpandInPlace(Json& node, const std::string& path, size_t& objects);
    void ApplyEdit(Json& target, const Json& edit, const std::string& path, bool placement, size_t& objects);
    void ApplyOverrides(std::vector<Json>& roots, const Json& overrides, const std::string& path, const char* where,
                        size_t& objects);

    SceneFiles& files_;
    SceneBuildList& buildList_;
    std::deque<Json> templateFiles_;
    std::map<std::string, TemplateEntry, std::less<>> templates_;
    std::map<std::string, Expanded, std::less<>> expandedScenes_;  // by entry key
    std::set<std::string, std::less<>> bases_;                     // keys that others extend
    std::vector<std::string> expandingScenes_;
    size_t templateDepth_ = 0;  // templates being expanded, one inside the next
};

}  // namespace df
