#pragma once
// The backend without a window, the engine's default: every frame is 1/60 s and reads no
// input device.
#include <memory>
#include <string>

#include "platform/Backend.h"

namespace df {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;
    float BeginFrame(Engine& engine, Pointer& pointer) override;
    // Draws the current state offscreen (an SDL software renderer, no video driver needed), a
    // picture of the screen's size in the engine's options. Frames themselves do no drawing at all.
    bool Screenshot(Engine& engine, const std::string& path) override;

private:
    struct Offscreen;
    std::unique_ptr<Offscreen> offscreen_;  // made by the first screenshot
};

}  // namespace df
