#pragma once
// Where frames come from and go to: headless (fixed 1/60 s, no window) or an SDL2 window.
#include <memory>
#include <string>

namespace df {

class Engine;
struct Pointer;

class Backend {
public:
    virtual ~Backend() = default;
    // Reads input into the pointer's device fields; returns this frame's time in seconds.
    virtual float BeginFrame(Engine& engine, Pointer& pointer) = 0;
    // Draws the frame (nothing headless).
    virtual void Present(Engine& engine) { (void)engine; }
    // Called by a paused run instead of a game frame: waits a little for input (nothing headless).
    virtual void Idle() {}
    // Writes a PNG of the last frame; false with a reason on stderr when it cannot.
    virtual bool Screenshot(Engine& engine, const std::string& path);
    virtual bool windowed() const { return false; }
    virtual bool closeRequested() const { return false; }
};

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;
    float BeginFrame(Engine& engine, Pointer& pointer) override;
    // Draws the current state offscreen (an SDL software renderer, no video driver needed).
    // Frames themselves do no drawing at all.
    bool Screenshot(Engine& engine, const std::string& path) override;

private:
    struct Offscreen;
    std::unique_ptr<Offscreen> offscreen_;  // made by the first screenshot
};

}  // namespace df
