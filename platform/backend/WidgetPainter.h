#pragma once
// Draws the widgets for the renderer: a text as its lines set as TextLayout.h says, kept as a
// texture while it is drawn; an image as its sprite, or a box of its colour without one (both
// tinted by the button on its object); a button without an image as a rounded box; a toggle as
// a box with its check mark when on. The renderer says where each widget lands and offers what
// widgets are drawn with (PaintTarget).
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>

#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Screen.h"

struct SDL_Surface;
struct SDL_Texture;

namespace df {

class Notices;
class Sprite;
class Widget;

// Where something lands on the canvas (y up): centre, extent, turn (degrees, counter-clockwise)
// and mirroring.
struct Placement {
    Vec2 centre;
    float w = 0, h = 0;
    float degrees = 0;
    bool flipH = false, flipV = false;
    float unit = 1;  // canvas pixels per unit of the widget's own measures (font size)
};

// Nothing of it lands on the screen, margins included.
inline bool OffScreen(const Placement& p, const Screen& screen) {
    float r = 0.5f * std::hypot(p.w, p.h);
    return p.centre.x + r < screen.left() || p.centre.x - r > screen.right() || p.centre.y + r < 0 ||
           p.centre.y - r > kCanvasHeight;
}

inline Vec2 Turn(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * std::numbers::pi_v<float> / 180, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The renderer's side: its output and its sprites. Shapes are given around the placement's
// centre, before its turn and mirroring, in canvas pixels.
class PaintTarget {
public:
    virtual float pixelScale() const = 0;  // output pixels per canvas pixel
    virtual const Screen& screen() const = 0;  // what is drawn around the canvas
    virtual uint64_t frame() const = 0;    // counts draws
    virtual void Report(std::string_view key, const std::string& message) = 0;  // once per key, on stderr
    virtual SDL_Texture* MakeTexture(SDL_Surface* surface) = 0;  // null when it cannot
    virtual void Blit(SDL_Texture* texture, const Placement& p, Color tint) = 0;
    virtual void FillPolygon(const Placement& p, const Vec2* points, int count, Color color) = 0;  // convex
    virtual void FillQuad(const Placement& p, Color color) = 0;
    virtual void DrawSprite(const Sprite& sprite, Placement p, Color tint, bool preserveAspect) = 0;

protected:
    ~PaintTarget() = default;
};

class WidgetPainter {
public:
    // `target` must outlive the painter.
    explicit WidgetPainter(PaintTarget& target);
    ~WidgetPainter();
    WidgetPainter(const WidgetPainter&) = delete;
    WidgetPainter& operator=(const WidgetPainter&) = delete;

    void Draw(Widget& widget, const Placement& p);
    // The notices to the player: white bold lines on a dark rounded panel each, from the top of
    // the canvas down, over the scene.
    void DrawNotices(const Notices& notices);
    // After each frame: drops the text textures that were not drawn lately.
    void DropUnused();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace df
