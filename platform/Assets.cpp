/*
 * Turns asset paths into files on disk, preferring what the build made over the data folder, and
 * reads the list of assets to be fetched.
 */
#include "platform/Assets.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace df {

std::string AssetFile(const std::string& dataDir, const std::string& madeDir, const std::string& path) {
    if (!madeDir.empty()) {
        std::string made = madeDir + "/assets/" + path;
        std::error_code error;
        // The error_code form makes a missing or unreadable file count as false instead of
        // throwing.
        if (std::filesystem::is_regular_file(made, error)) return made;
    }
    return (dataDir.empty() ? std::string() : dataDir + "/") + "assets/" + path;
}

std::unordered_set<std::string> FetchedAssets(const std::string& dataDir) {
    std::unordered_set<std::string> paths;
    std::ifstream list((dataDir.empty() ? std::string() : dataDir + "/") + "assets/fetched.txt");
    for (std::string line; std::getline(list, line);)
        if (!line.empty()) paths.insert(line);
    return paths;
}

std::string MadeDirFor(const std::string& dataDir) {
    std::error_code error;
    // Compares the folders themselves, not their spelling; a folder that doesn't exist gives an
    // empty result.
    return std::filesystem::equivalent(dataDir, DRAKEFEAST_SOURCE_DATA, error) ? DRAKEFEAST_MADE_DATA : "";
}

std::string AudioClip::name() const {
    auto slash = path_.find_last_of('/');
    // The folder goes first, so a dot in its name can't cut the result: "a.b/song.ogg" gives
    // "song".
    std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    auto dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

}  // namespace df
