/*
 * Lets the engine run without a window at a fixed frame time, drawing only when a screenshot is
 * asked for. The first screenshot builds an offscreen surface, a software renderer on it and a
 * Renderer, and later ones reuse them. Two default bodies of the Backend base class live here too.
 */
#include "platform/backend/HeadlessBackend.h"

#include <SDL.h>

#include <cstdio>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/backend/Renderer.h"

namespace df {

void Backend::PressKey(Engine& engine, KeyCode key) { engine.PressKey(key); }

bool Backend::Screenshot(Engine&, const std::string& path) {
    std::fprintf(stderr, "screenshot %s: this backend draws nothing\n", path.c_str());
    return false;
}

struct HeadlessBackend::Offscreen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* target = nullptr;
    std::unique_ptr<Renderer> renderer;

    ~Offscreen() {
        renderer.reset();  // its textures belong to the target
        // The software renderer draws into the surface, so it must go before the surface does.
        if (target) SDL_DestroyRenderer(target);
        if (surface) SDL_FreeSurface(surface);
    }
};

HeadlessBackend::HeadlessBackend() = default;
// Defined here because destroying the unique_ptr needs the complete Offscreen.
HeadlessBackend::~HeadlessBackend() = default;

float HeadlessBackend::BeginFrame(Engine&, Pointer&) { return 1.0f / 60; }

bool HeadlessBackend::Screenshot(Engine& engine, const std::string& path) {
    if (!offscreen_) {
        // Kept local until complete: a failure frees the parts already made, and the next
        // screenshot tries again.
        auto made = std::make_unique<Offscreen>();
        made->surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight),
                                                       32, SDL_PIXELFORMAT_ARGB8888);
        if (made->surface) made->target = SDL_CreateSoftwareRenderer(made->surface);
        if (!made->target) {
            std::fprintf(stderr, "screenshot %s: cannot make an offscreen canvas (%s)\n", path.c_str(), SDL_GetError());
            return false;
        }
        SDL_RenderSetLogicalSize(made->target, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
        made->renderer = std::make_unique<Renderer>(made->target);
        offscreen_ = std::move(made);
    }
    return offscreen_->renderer->Capture(engine, path);
}

}  // namespace df
