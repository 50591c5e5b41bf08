/*
 * Turns the JSON files under one data folder into Json values, or into lists of a file's members,
 * and words the faults found on the way. Every read goes through Text, which throws DataError when
 * a file can't be read. Parse makes a whole file's value; Outline only lists its members, and
 * ParseMember makes one member's value from text kept after the first such call. The scenedata
 * checks share Fail, which puts the place of the faulty value before the message.
 */
#include "platform/SceneFiles.h"

#include <algorithm>

#include "platform/FieldReader.h"
#include "platform/SceneData.h"
#include "platform/WholeFile.h"

namespace fs = std::filesystem;

namespace df {

SceneFiles::SceneFiles(std::string dataDir) : dataDir_(std::move(dataDir)) {}

fs::path SceneFiles::Full(const std::string& relative) const { return fs::path(dataDir_) / relative; }

namespace {

// A generated file names its generator in a top-level "generated" (JSON has no comments).
void CheckNote(const Json& note) {
    if (!note.isString())
        scenedata::Fail(note, "generated", "expected a string saying which tool wrote this file, got " + note.Describe());
}

}  // namespace

std::string SceneFiles::Text(const std::string& relative) const {
    std::string text;
    if (!ReadWholeFile(Full(relative).string(), text)) throw DataError(relative + ": can't read the file");
    return text;
}

Json SceneFiles::Parse(const std::string& relative) {
    // Inserting a name that is already there returns the old element, and a set's elements don't
    // move as it grows, so values of earlier files keep a valid name.
    Json doc = Json::Parse(Text(relative), *fileNames_.insert(relative).first);
    if (const Json* note = doc.isObject() ? doc.Find("generated") : nullptr) {
        // The check comes before Erase, as the note lives inside `doc`.
        CheckNote(*note);
        doc.Erase("generated");
    }
    return doc;
}

std::vector<JsonMember> SceneFiles::Outline(const std::string& relative, const char* what) {
    const std::string& name = *fileNames_.insert(relative).first;
    const std::string text = Text(relative);
    std::vector<JsonMember> members;
    if (!Json::Outline(text, name, members)) {
        // No outline could be made, so the whole text is parsed just to say what stands there in
        // place of an object, and where.
        const Json doc = Json::Parse(text, name);
        scenedata::Fail(doc, "", std::string("expected an object of ") + what + " by name, got " + doc.Describe());
    }
    for (auto m = members.begin(); m != members.end(); ++m)
        if (m->key == "generated") {
            CheckNote(Json::ParseMember(text, name, *m));
            // Erasing makes the loop's iterator invalid, so the loop ends here.
            members.erase(m);
            break;
        }
    return members;
}

Json SceneFiles::ParseMember(const std::string& relative, const JsonMember& member) {
    auto text = texts_.find(relative);
    // Only the first member asked of a file reads the disk; the next ones use the kept text.
    // `member` has to come from the Outline of the same file.
    if (text == texts_.end()) text = texts_.emplace(relative, Text(relative)).first;
    return Json::ParseMember(text->second, *fileNames_.insert(relative).first, member);
}

std::vector<std::string> SceneFiles::JsonFilesIn(const std::string& folder) const {
    std::vector<std::string> files;
    // With an error code a folder that can't be opened gives no entries, so the list is empty and
    // nothing is thrown for it.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(Full(folder), error))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(folder + "/" + entry.path().filename().string());
    // A folder is listed in no set order; sorting makes the result the same on each machine.
    std::sort(files.begin(), files.end());
    return files;
}

std::string SceneFiles::SceneFile(const Json& at, const std::string& path, const std::string& file) const {
    // The path is checked before the disk is asked about it. What comes back is still relative to
    // scenes/, not to the data folder.
    std::string problem = CheckDataPath(file);
    if (!problem.empty())
        scenedata::Fail(at, path, "expected a file path under scenes/, got " + QuoteJson(file) + " (" + problem + ")");
    if (!scenedata::IsFile(Full("scenes/" + file))) scenedata::Fail(at, path, "no file scenes/" + file);
    return file;
}

namespace scenedata {

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

void Fail(const Json& at, const std::string& path, const std::string& what) {
    throw DataError(at.Where() + ": " + (path.empty() ? "" : path + ": ") + what);
}

namespace {

std::string Joined(std::initializer_list<std::string_view> words) {
    std::string out;
    for (auto w : words)
        out += (out.empty() ? "" : ", ") + std::string(w);
    return out;
}

}  // namespace

void CheckKeys(const Json& object, const std::string& path, std::initializer_list<std::string_view> allowed) {
    // keys() and items() run in step, so item i gives the place of the unknown key i.
    for (size_t i = 0; i < object.keys().size(); ++i)
        if (std::find(allowed.begin(), allowed.end(), object.keys()[i]) == allowed.end())
            Fail(object.items()[i], Member(path, object.keys()[i]), "unknown key; expected one of " + Joined(allowed));
}

const Json& Required(const Json& object, const std::string& path, std::string_view key, Json::Kind kind,
                     const char* expected) {
    const Json* v = object.Find(key);
    // A missing member has no place of its own, so the message points at the object around it; one
    // of the wrong kind is blamed at its own value and path.
    if (!v) Fail(object, path, "expected a \"" + std::string(key) + "\" (" + expected + ")");
    if (v->kind() != kind) Fail(*v, Member(path, key), std::string("expected ") + expected + ", got " + v->Describe());
    return *v;
}

}  // namespace scenedata
}  // namespace df
