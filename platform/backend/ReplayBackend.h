#pragma once
// Frames from a recording (platform/Recording.h): each game frame takes the next recorded time
// step, pointer and keys, whatever the clock says. Headless, or shown in a window: the window
// then draws, pauses (a paused frame takes nothing from the recording) and can be closed, but
// its own mouse and keys do not reach the game.
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Recording.h"

namespace df {

class ReplayBackend : public Backend {
public:
    // `frames` must outlive the backend; `window` is null headless.
    ReplayBackend(const std::vector<RecordedFrame>& frames, std::unique_ptr<Backend> window);
    ~ReplayBackend() override;

    float BeginFrame(Engine& engine, Pointer& pointer) override;
    void Present(Engine& engine) override;
    void Idle() override;
    bool Screenshot(Engine& engine, const std::string& path) override;
    bool windowed() const override;
    // Once every frame has been played, or the window was closed.
    bool closeRequested() const override;

    size_t played() const { return next_; }
    bool windowClosed() const { return window_ && window_->closeRequested(); }

private:
    const std::vector<RecordedFrame>& frames_;
    std::unique_ptr<Backend> window_;
    size_t next_ = 0;
};

}  // namespace df
