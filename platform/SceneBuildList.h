#pragma once
// The build list, scenes/build.json: every scene by build index, with its name and aliases. A
// range names many scenes at once: of files ("levels/level{n}.json"), or made by a registered
// scene builder from the rows of a table (RegisterSceneBuilder, SceneData.h). A table is read
// and checked when the build list is read, and kept till DropTables.
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"
#include "platform/SceneData.h"

namespace df {

class SceneFiles;

class SceneBuildList {
public:
    struct Entry {
        std::string name;
        std::string file;  // under scenes/: the scene file, or the table it is made from
        std::string key;   // what its document is kept under: the file, or "table#number"
    };

    explicit SceneBuildList(SceneFiles& files) : files_(files) {}

    void Load();  // reads scenes/build.json; throws DataError

    const std::vector<Entry>& entries() const { return entries_; }
    int IndexOf(std::string_view name) const;  // aliases included; -1 when unknown

    // The document of a scene by its entry key: made from its table's row, or read from its file.
    Json Document(const std::string& key);
    // A table under scenes/ named at `at`: a list of rows, each an object; read once, till
    // DropTables.
    const Json& Table(const Json& at, const std::string& path, const std::string& file);
    // Lets the tables go; one asked for later is read and checked again.
    void DropTables() { tables_.clear(); }

private:
    struct Made {
        const SceneMaker* maker;
        int number;
    };
    void AddScene(const Json& at, const std::string& path, std::string name, std::string file, std::string key);
    const SceneMaker& Maker(const Json& entry, const std::string& path, int from, int to);

    SceneFiles& files_;
    std::vector<Entry> entries_;
    std::map<std::string, int, std::less<>> indexByName_;
    std::map<std::string, Json, std::less<>> tables_;  // parsed tables, by path under scenes/
    std::deque<SceneMaker> makers_;
    std::map<std::string, Made, std::less<>> made_;  // scenes made from tables, by entry key
};

}  // namespace df
