#pragma once
// The SDL2 window: a resizable, high-DPI aware "Drakefeast" window with the game's icon, showing
// the 1280x720 canvas letterboxed (black bars keep it 16:9 whatever the window's shape). Reads
// the left mouse button or the first finger into the pointer's device fields (canvas pixels,
// origin bottom-left, through the letterbox); F11 toggles fullscreen.
//
// The game is paused (Engine::SetPaused) while the window is minimised, hidden or out of focus,
// and while the window asks "Quit Drakefeast?" over the frozen game, on the game's own panel with
// its orange buttons. Esc closes the question (as No) when it is open, goes to the game over an
// advertisement (which closes once its Close button can be clicked), or else asks the question;
// Enter answers Yes. Any other key goes to the game by its SDL name (Engine::keys), except F11 and
// while the question is open. The window's close button quits at once.
#include <memory>
#include <string>

#include "platform/Backend.h"

namespace df {

class WindowBackend : public Backend {
public:
    // Opens the window, or returns null with the reason in `error`.
    static std::unique_ptr<WindowBackend> Create(Engine& engine, std::string& error);
    ~WindowBackend() override;

    // Reads the window's events; returns the measured time since the last frame, within
    // [0, 0.1] s (1/60 s on the first frame and on the first after a pause).
    float BeginFrame(Engine& engine, Pointer& pointer) override;
    void Present(Engine& engine) override;
    void Idle() override;  // waits up to 0.1 s for an event: a paused game does not spin
    bool Screenshot(Engine& engine, const std::string& path) override;
    bool windowed() const override { return true; }
    bool closeRequested() const override { return closeRequested_; }

    bool askingToQuit() const;
    // Sets the window's inner size in screen pixels, as dragging its border does.
    void Resize(int width, int height);

private:
    struct Impl;
    explicit WindowBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    bool closeRequested_ = false;
};

}  // namespace df
