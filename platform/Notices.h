#pragma once
// Short messages from the engine to the player ("Your progress can't be saved: the disk is
// full."), each shown over the scene for a few seconds of game time, so a paused game keeps
// showing it. The renderer draws them at the top of the canvas, oldest first, over everything
// but the window's own questions; the dump lists them.
#include <string>
#include <vector>

namespace df {

class Engine;

class Notices {
public:
    static constexpr double kSeconds = 6;
    static constexpr double kFadeSeconds = 0.5;  // the last of them, fading out

    explicit Notices(const Engine& engine) : engine_(engine) {}

    void Show(std::string text);

    struct Shown {
        std::string text;
        float opacity;  // 1, falling to 0 over the last kFadeSeconds
    };
    std::vector<Shown> Showing() const;

private:
    struct Notice {
        std::string text;
        double until;
    };
    const Engine& engine_;
    std::vector<Notice> notices_;
};

}  // namespace df
