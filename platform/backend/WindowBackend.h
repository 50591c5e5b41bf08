#pragma once
// The SDL2 window: a resizable, high-DPI aware "Drakefeast" window with the game's icon, showing
// the 1280x720 canvas with the margins its shape allows (platform/Screen.h; black bars beyond). Reads
// the left mouse button or the first finger into the pointer's device fields (canvas pixels,
// origin bottom-left, through the letterbox), a press or a lift a frame, so that the game sees
// each of a quick tap or a quick lift and press; a drag that leaves the window still ends where
// the button comes up. F11 toggles fullscreen.
//
// The game is paused (Engine::SetPaused) while the window is minimised, hidden, out of focus or
// covered by its page (SetCovered: the game hears the player is away first), and while the window
// asks "Quit Drakefeast?" over the frozen game, on the game's own panel with its orange buttons.
// Esc and a phone's back key (KeyCode::Escape, KeyCode::Back) close the question (as No); else they
// go to Engine::PressKey, where the local advertisement closes once its Close button can be
// clicked or the game takes them (it goes one screen up; a level opens and closes its pause
// panel); a key nothing took (on the title) asks the question. Enter answers Yes. The window's
// close button quits at once.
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
    void PressKey(Engine& engine, KeyCode key) override;
    void SetCovered(Engine& engine, bool covered) override;
    bool Screenshot(Engine& engine, const std::string& path) override;
    bool windowed() const override { return true; }
    void EndWithProcess() override;
    bool closeRequested() const override { return closeRequested_; }

    bool askingToQuit() const;
    // For a replay, where the game hears the recorded keys alone: the window's own keys only
    // answer or ask the quit question.
    void KeepKeysFromGame() { keysReachGame_ = false; }
    // Sets the window's inner size in screen pixels, as dragging its border does.
    void Resize(int width, int height);

private:
    struct Impl;
    explicit WindowBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    bool closeRequested_ = false;
    bool keysReachGame_ = true;
};

}  // namespace df
