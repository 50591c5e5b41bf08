#pragma once
// How a text widget is set, in one place for the renderer and for layout checks: DejaVu Sans
// (regular or bold) at the font size, the lines wrapped at the box's width and aligned in it,
// the box's centre at the widget's, and the shadow a little below and to the right.
#include <map>
#include <string>
#include <tuple>

#include "platform/Math.h"
#include "platform/Widgets.h"

struct SDL_Surface;
struct _TTF_Font;

namespace df {

const char* TextFontFile(bool bold);
// The text in white on clear, its lines wrapped at `wrap` pixels (0: never) and each aligned as
// `align` says; null when it cannot be drawn (TTF_GetError says why).
SDL_Surface* RenderTextLines(_TTF_Font* font, const std::string& text, int wrap, TextAlign align);
// From the box's centre to the rendered lines' centre, along the box's x axis: left and right
// alignment put the lines against that side of the box (past the other one when they are wider).
float TextLinesOffset(TextAlign align, float linesWidth, float boxWidth);
// How far the shadow falls, right and down, before the widget's scale (as its font size is).
float TextShadowDrop(const Text& text);

// Where a text's ink lands when drawn: relative to the widget's centre, y up, in the units its
// position is in (canvas pixels on a screen canvas). Empty when nothing is drawn.
struct TextInk {
    Vec2 min, max;
    bool empty() const { return !(min.x < max.x && min.y < max.y); }
};

// Measures texts as the renderer draws them, without a window: the ink of the rendered lines,
// with the shadow when the widget has one.
class TextMeasure {
public:
    TextMeasure();  // throws std::runtime_error when SDL_ttf or a font cannot be opened
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // `words` drawn as `widget` draws its text (its font size, boldness, alignment, box and
    // shadow, under its world scale) at `pixelsPerUnit` output pixels per unit of its position:
    // 1 for a screen canvas drawn at 1280x720.
    TextInk Ink(const Text& widget, const std::string& words, float pixelsPerUnit = 1);

private:
    _TTF_Font* Font(bool bold, int pixels);
    // The ink inside the rendered lines (x right, y down, in pixels) and the lines' size.
    struct Lines {
        int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;  // inkRight <= inkLeft: none
        int w = 0, h = 0;
    };
    const Lines& Render(const std::string& words, int pixels, bool bold, int wrap, TextAlign align);

    _TTF_Font* fonts_[2] = {nullptr, nullptr};
    std::map<std::tuple<std::string, int, bool, int, int>, Lines> measured_;
};

}  // namespace df
