#pragma once
// The scene library's files, and the wording of its data errors. SceneFiles reads the JSON files
// of the data folder and keeps none: each reader keeps what it still needs and lets the rest go,
// and a file wanted again is read again. Only the text of a file whose members are read one by
// one (ParseMember) is kept, till DropTexts. Parsed values point at their file's name, which is kept
// for the library's life. The helpers below word each fault as every scene data error reads:
// "file:line: json.path: what was expected".
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"

namespace df {

class SceneFiles {
public:
    explicit SceneFiles(std::string dataDir);

    const std::string& dataDir() const { return dataDir_; }
    std::filesystem::path Full(const std::string& relative) const;  // <dataDir>/<relative>

    // Parses <dataDir>/<relative>; throws DataError.
    Json Parse(const std::string& relative);
    // The members of <dataDir>/<relative>, which must hold an object of `what` by name, found
    // without making their values (Json::Outline), the generator's note checked and left out;
    // throws DataError. ParseMember parses the value of one of them, from the file's text read
    // again and kept till DropTexts.
    std::vector<JsonMember> Outline(const std::string& relative, const char* what);
    Json ParseMember(const std::string& relative, const JsonMember& member);
    void DropTexts() { texts_.clear(); }
    // The .json files directly in <dataDir>/<folder>, as "<folder>/<name>", sorted.
    std::vector<std::string> JsonFilesIn(const std::string& folder) const;
    // A path under scenes/ written at `at`, checked to stay inside it and to name a file.
    std::string SceneFile(const Json& at, const std::string& path, const std::string& file) const;

private:
    std::string Text(const std::string& relative) const;

    std::string dataDir_;
    std::set<std::string, std::less<>> fileNames_;  // Json values point at these; one per file read
    std::map<std::string, std::string, std::less<>> texts_;  // by file, for ParseMember
};

namespace scenedata {

bool IsFile(const std::filesystem::path& path);

[[noreturn]] void Fail(const Json& at, const std::string& path, const std::string& what);

// JSON paths as messages show them: "objects[2].components", "overrides[\"Parent/Child\"]".
inline std::string Member(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}
inline std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }
inline std::string Keyed(const std::string& path, std::string_view key) { return path + "[" + QuoteJson(key) + "]"; }

// Fails on a key of `object` not in `allowed`.
void CheckKeys(const Json& object, const std::string& path, std::initializer_list<std::string_view> allowed);
// The member `key` of `object`, which must be there and of `kind` (`expected` says it in words).
const Json& Required(const Json& object, const std::string& path, std::string_view key, Json::Kind kind,
                     const char* expected);

}  // namespace scenedata
}  // namespace df
