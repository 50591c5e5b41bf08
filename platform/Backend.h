#pragma once
// Where frames come from and go to: headless (fixed 1/60 s, no window) or an SDL2 window, both
// in backend/ (HeadlessBackend.h, WindowBackend.h).
#include <string>

namespace df {

class Engine;
struct Pointer;
enum class KeyCode;

class Backend {
public:
    virtual ~Backend() = default;
    // Reads input into the pointer's device fields; returns this frame's time in seconds.
    virtual float BeginFrame(Engine& engine, Pointer& pointer) = 0;
    // Draws the frame (nothing headless).
    virtual void Present(Engine& engine) { (void)engine; }
    // Called by a paused run instead of a game frame: waits a little for input (nothing headless).
    virtual void Idle() {}
    // A key pressed on this backend, by its device or by a script: Engine::PressKey, and what the
    // backend itself does with a key nothing took (the window asks before quitting).
    virtual void PressKey(Engine& engine, KeyCode key);
    // The page covers the game, or uncovers it again (a phone held upright shows the notice to
    // turn it): a window tells the game the player is away (Engine::PlayerAway) and pauses till it
    // is uncovered. Headless nothing is shown, so nothing is covered.
    virtual void SetCovered(Engine& engine, bool covered) { (void)engine, (void)covered; }
    // Writes a PNG of the last frame; false with a reason on stderr when it cannot.
    virtual bool Screenshot(Engine& engine, const std::string& path);
    virtual bool windowed() const { return false; }
    // The process ends as soon as this backend goes: a window is left for the system to close.
    virtual void EndWithProcess() {}
    virtual bool closeRequested() const { return false; }
};

}  // namespace df
