#include "platform/backend/ReplayBackend.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/backend/WindowBackend.h"

namespace df {

ReplayBackend::ReplayBackend(const std::vector<RecordedFrame>& frames, std::unique_ptr<WindowBackend> window)
    : frames_(frames), window_(std::move(window)) {
    if (window_) window_->KeepKeysFromGame();
}

ReplayBackend::~ReplayBackend() = default;

float ReplayBackend::BeginFrame(Engine& engine, Pointer& pointer) {
    if (window_) {
        // The window's events still close and pause it; its pointer is dropped, and its keys
        // never reach the game (KeepKeysFromGame).
        Pointer ignored = pointer;
        window_->BeginFrame(engine, ignored);
        if (engine.paused()) return 0;
    }
    if (next_ >= frames_.size()) return 0;
    const RecordedFrame& frame = frames_[next_++];
    pointer.deviceHeld = frame.hold != RecordedFrame::Hold::Up;
    pointer.deviceTouch = frame.hold == RecordedFrame::Hold::Touch;
    pointer.devicePosition = frame.position;
    engine.SetScreen({frame.margin});  // the widgets anchored to a side stand where they stood
    // Where the window and a script press them too: before the frame runs.
    for (KeyCode key : frame.keys) engine.PressKey(key);
    return frame.dt;
}

void ReplayBackend::Present(Engine& engine) {
    if (window_) window_->Present(engine);
}

void ReplayBackend::Idle() {
    if (window_) window_->Idle();
}

bool ReplayBackend::Screenshot(Engine& engine, const std::string& path) {
    return window_ ? window_->Screenshot(engine, path) : Backend::Screenshot(engine, path);
}

bool ReplayBackend::windowed() const { return window_ && window_->windowed(); }

bool ReplayBackend::windowClosed() const { return window_ && window_->closeRequested(); }

bool ReplayBackend::closeRequested() const { return next_ >= frames_.size() || windowClosed(); }

}  // namespace df
