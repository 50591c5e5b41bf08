#pragma once
// Frames from a recording (platform/Recording.h): each game frame takes the next recorded time
// step and pointer, whatever the clock says, and the recorded keys are pressed before it, as they
// were. Headless, or shown in a window: the window then draws, pauses (a paused frame takes
// nothing from the recording) and can be closed, and its Esc asks before quitting, but its own
// mouse and keys do not reach the game.
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Recording.h"

namespace df {

class WindowBackend;

class ReplayBackend : public Backend {
public:
    // `frames` must outlive the backend; `window` is null headless.
    ReplayBackend(const std::vector<RecordedFrame>& frames, std::unique_ptr<WindowBackend> window);
    ~ReplayBackend() override;

    float BeginFrame(Engine& engine, Pointer& pointer) override;
    void Present(Engine& engine) override;
    void Idle() override;
    bool Screenshot(Engine& engine, const std::string& path) override;
    bool windowed() const override;
    // Once every frame has been played, or the window was closed.
    bool closeRequested() const override;

    size_t played() const { return next_; }
    bool windowClosed() const;

private:
    const std::vector<RecordedFrame>& frames_;
    std::unique_ptr<WindowBackend> window_;
    size_t next_ = 0;
};

}  // namespace df
