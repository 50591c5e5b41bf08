#include "platform/backend/ReplayBackend.h"

#include "platform/Engine.h"
#include "platform/Input.h"

namespace df {

ReplayBackend::ReplayBackend(const std::vector<RecordedFrame>& frames, std::unique_ptr<Backend> window)
    : frames_(frames), window_(std::move(window)) {}

ReplayBackend::~ReplayBackend() = default;

float ReplayBackend::BeginFrame(Engine& engine, Pointer& pointer) {
    if (window_) {
        // The window's events still close and pause it; what it would hand the game is dropped.
        Pointer ignored = pointer;
        std::vector<std::string>& keys = engine.keys().pressed;
        const size_t before = keys.size();
        window_->BeginFrame(engine, ignored);
        keys.resize(before);
        if (engine.paused()) return 0;
    }
    if (next_ >= frames_.size()) return 0;
    const RecordedFrame& frame = frames_[next_++];
    pointer.deviceHeld = frame.hold != RecordedFrame::Hold::Up;
    pointer.deviceTouch = frame.hold == RecordedFrame::Hold::Touch;
    pointer.devicePosition = frame.position;
    std::vector<std::string>& keys = engine.keys().pressed;
    keys.insert(keys.end(), frame.keys.begin(), frame.keys.end());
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

bool ReplayBackend::closeRequested() const { return next_ >= frames_.size() || windowClosed(); }

}  // namespace df
