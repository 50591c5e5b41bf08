/*
 * Runs the game in an SDL window: it turns window events into pointer state, measures frame time
 * and puts the drawn canvas on screen. Create acquires SDL video, the window, a render target and
 * the Renderer in that order, and Impl gives them back in reverse. BeginFrame drains the event
 * queue and writes positions in canvas pixels. One held finger owns the pointer until it lifts,
 * and mouse input is ignored meanwhile.
 */
#include "platform/WindowBackend.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Input.h"
#include "platform/Renderer.h"

namespace df {

struct WindowBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* target = nullptr;
    std::unique_ptr<Renderer> renderer;
    Uint64 lastFrame = 0;
    bool fingerDown = false;
    SDL_FingerID finger = 0;

    ~Impl() {
        renderer.reset();  // its textures belong to the target
        if (target) SDL_DestroyRenderer(target);
        if (window) SDL_DestroyWindow(window);
        // Pairs with the SDL_InitSubSystem in Create, so an Impl may exist only after that call
        // has succeeded.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // With a logical size set, SDL already maps mouse positions onto the canvas in pixels and
    // finger positions onto it normalised, both with y down; the canvas has y up.
    static Vec2 FromMouse(int x, int y) { return {static_cast<float>(x), kCanvasHeight - static_cast<float>(y)}; }
    // (0.5, 0.25) from SDL, a quarter of the way down, becomes (640, 540) on the 1280x720 canvas.
    static Vec2 FromFinger(float x, float y) { return {x * kCanvasWidth, (1 - y) * kCanvasHeight}; }
};

WindowBackend::WindowBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WindowBackend::~WindowBackend() = default;

std::unique_ptr<WindowBackend> WindowBackend::Create(Engine&, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // From here on an early return destroys impl, which frees whatever was made so far.
    auto impl = std::make_unique<Impl>();
    impl->window = SDL_CreateWindow("Drakefeast", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight),
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    impl->target = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Falls back to software drawing where no accelerated renderer with vsync can be had.
    if (!impl->target) impl->target = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->target) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    // Makes SDL scale the fixed canvas to the window's size and map event positions back onto it,
    // which the conversions in Impl rely on.
    SDL_RenderSetLogicalSize(impl->target, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
    impl->renderer = std::make_unique<Renderer>(impl->target);
    return std::unique_ptr<WindowBackend>(new WindowBackend(std::move(impl)));
}

float WindowBackend::BeginFrame(Engine&, Pointer& pointer) {
    Impl& w = *impl_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_KEYDOWN:
            // Repeats are skipped so that holding F11 toggles once.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                bool full = SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(w.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch also arrives as mouse events; the finger events below already count it.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || w.fingerDown) break;
            pointer.deviceHeld = e.type == SDL_MOUSEBUTTONDOWN;
            pointer.devicePosition = Impl::FromMouse(e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || w.fingerDown) break;
            pointer.devicePosition = Impl::FromMouse(e.motion.x, e.motion.y);
            break;
        case SDL_FINGERDOWN:
            // Further fingers are ignored while the first is down.
            if (w.fingerDown) break;
            w.fingerDown = true;
            w.finger = e.tfinger.fingerId;
            pointer.deviceHeld = true;
            pointer.devicePosition = Impl::FromFinger(e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (!w.fingerDown || e.tfinger.fingerId != w.finger) break;
            // Set for the lift as well as for motion, so the press ends where the finger left the
            // screen.
            pointer.devicePosition = Impl::FromFinger(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERUP) {
                w.fingerDown = false;
                pointer.deviceHeld = false;
            }
            break;
        default:
            break;
        }
    }
    Uint64 now = SDL_GetPerformanceCounter();
    // lastFrame is 0 until the first frame, which therefore counts as 1/60 s.
    float dt = w.lastFrame ? static_cast<float>(static_cast<double>(now - w.lastFrame) / SDL_GetPerformanceFrequency())
                           : 1.0f / 60;
    w.lastFrame = now;
    // A long stall moves the game on by at most a tenth of a second: a 2 s pause counts as 0.1 s.
    return std::clamp(dt, 0.0f, 0.1f);
}

void WindowBackend::Present(Engine& engine) {
    impl_->renderer->Draw(engine);
    SDL_RenderPresent(impl_->target);
}

bool WindowBackend::Screenshot(Engine& engine, const std::string& path) {
    return impl_->renderer->Capture(engine, path);
}

}  // namespace df
