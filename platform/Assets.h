#pragma once
// Asset handles used as designer fields: a sprite (SVG or PNG) or an audio clip (WAV or OGG),
// named by their path under assets/.
#include <string>
#include <unordered_set>

namespace df {

class Sprite {
public:
    Sprite() = default;
    explicit Sprite(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    explicit operator bool() const { return !path_.empty(); }
    bool operator==(const Sprite&) const = default;

private:
    std::string path_;
};

class AudioClip {
public:
    AudioClip() = default;
    explicit AudioClip(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    // The name shown in the dump and tests: the file name without folder and extension.
    std::string name() const;
    explicit operator bool() const { return !path_.empty(); }
    bool operator==(const AudioClip&) const = default;

private:
    std::string path_;
};

// The file of an asset (its path under assets/): <madeDir>/assets/<path> when the build made it,
// else <dataDir>/assets/<path>. An empty madeDir is none; an empty dataDir the working folder.
std::string AssetFile(const std::string& dataDir, const std::string& madeDir, const std::string& path);
// The assets a build keeps beside its page rather than in its data (a browser's music), fetched
// when first played: their paths under assets/, one a line, in <dataDir>/assets/fetched.txt;
// none without that file.
std::unordered_set<std::string> FetchedAssets(const std::string& dataDir);
// The made folder that completes a data folder: the build's own for the build's source tree, none
// for any other (the installed data holds its sounds).
std::string MadeDirFor(const std::string& dataDir);

}  // namespace df

namespace df {

struct AnimationClip;

// An animation clip from the clip library (scenes/clips/), by name.
class Clip {
public:
    Clip() = default;
    Clip(std::string name, const AnimationClip* clip) : name_(std::move(name)), clip_(clip) {}
    const std::string& name() const { return name_; }
    const AnimationClip* get() const { return clip_; }
    explicit operator bool() const { return clip_ != nullptr; }

private:
    std::string name_;
    const AnimationClip* clip_ = nullptr;
};

}  // namespace df
