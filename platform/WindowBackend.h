#pragma once
// The SDL2 window: a resizable, high-DPI aware "Drakefeast" window showing the 1280x720 canvas
// letterboxed. Reads the left mouse button or the first finger into the pointer's device
// fields (canvas pixels, origin bottom-left); F11 toggles fullscreen; closing it ends the run.
#include <memory>
#include <string>

#include "platform/Backend.h"

namespace df {

class WindowBackend : public Backend {
public:
    // Opens the window, or returns null with the reason in `error`.
    static std::unique_ptr<WindowBackend> Create(Engine& engine, std::string& error);
    ~WindowBackend() override;

    float BeginFrame(Engine& engine, Pointer& pointer) override;  // measured, within [0, 0.1] s
    void Present(Engine& engine) override;
    bool Screenshot(Engine& engine, const std::string& path) override;
    bool windowed() const override { return true; }
    bool closeRequested() const override { return closeRequested_; }

private:
    struct Impl;
    explicit WindowBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    bool closeRequested_ = false;
};

}  // namespace df
