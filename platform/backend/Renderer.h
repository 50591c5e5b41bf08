#pragma once
// Paints the engine's current state onto an SDL renderer whose logical size is the 1280x720
// canvas: the main camera's background, the world's sprites and widgets, then the screen
// canvases. The window and headless screenshots share it. Widgets are drawn by WidgetPainter.h
// with the renderer's sprites and shapes.
//
// Sprites and images come from <dataDir>/assets/: SVGs are rasterised at the size they cover on
// the output (again when that size changes), PNGs are loaded once. A missing asset is reported
// once and drawn as a magenta box. Text uses DejaVu Sans (bold or regular) at the output's
// real pixel scale, so it stays sharp on any window size.
#include <functional>
#include <memory>
#include <string>

struct SDL_Renderer;

namespace df {

class Engine;
class PaintTarget;

class Renderer {
public:
    // `target` stays the caller's and must outlive this renderer.
    explicit Renderer(SDL_Renderer* target);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Draw(Engine& engine);
    // Draws the current state and writes what the canvas shows as a PNG; false with a reason
    // on stderr when it cannot.
    bool Capture(Engine& engine, const std::string& path);
    // Drawn over everything on every draw and capture, with what widgets are drawn with (the
    // window's quit question).
    void SetOverlay(std::function<void(PaintTarget&)> overlay);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace df
