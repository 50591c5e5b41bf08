/*
 * Turns words into SDL_ttf surfaces and works out where their visible pixels land. The painter and
 * TextMeasure both go through RenderTextLines and TextLinesOffset, so measured ink follows the
 * same line breaks and alignment as drawn text. Ink converts a widget's sizes to pixels, Render
 * rasterises and scans the alpha once per distinct set of inputs, and Ink maps the cached pixel
 * bounds back to units around the widget's centre.
 */
#include "platform/backend/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/GameObject.h"

namespace df {

namespace {
constexpr const char* kFontFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
}  // namespace

const char* TextFontFile(bool bold) { return kFontFiles[bold ? 1 : 0]; }

// The caller owns the surface and frees it with SDL_FreeSurface.
SDL_Surface* RenderTextLines(TTF_Font* font, const std::string& text, int wrap, TextAlign align) {
    // White, tinted when drawn: a colour change needs no new texture.
    const SDL_Color white{255, 255, 255, 255};
    // One line that fits is drawn as wide as its letters: wrapped lines come on a surface as wide
    // as the box (a big "3" counting down would take a screen's width), and the renderer aligns
    // the lines in the box either way (TextLinesOffset).
    int width = 0;
    // A newline must take the wrapped path, since the single-line call does not break lines. A
    // failed measurement falls through to it as well.
    if (text.find('\n') == std::string::npos && TTF_SizeUTF8(font, text.c_str(), &width, nullptr) == 0 &&
        (wrap <= 0 || width <= wrap))
        return TTF_RenderUTF8_Blended(font, text.c_str(), white);
    // The alignment is state kept on the font, which callers reuse between texts, so it is set
    // before each wrapped render.
    TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrap));
}

float TextLinesOffset(TextAlign align, float linesWidth, float boxWidth) {
    if (align == TextAlign::Left) return (linesWidth - boxWidth) / 2;
    if (align == TextAlign::Right) return (boxWidth - linesWidth) / 2;
    return 0;
}

float TextShadowDrop(const Text& text) { return std::max(1.0f, text.fontSize * 0.05f); }

// SDL_ttf counts its initialisations, so this one is paired with the TTF_Quit in the destructor.
// The fonts are opened later, by the first text that needs each.
TextMeasure::TextMeasure() {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
}

TextMeasure::~TextMeasure() {
    // Fonts have to be closed before TTF_Quit.
    for (TTF_Font* f : fonts_)
        if (f) TTF_CloseFont(f);
    TTF_Quit();
}

// One font per weight is kept and resized in place, so the returned font has the asked size only
// until the next call for that weight.
TTF_Font* TextMeasure::Font(bool bold, int pixels) {
    TTF_Font*& font = fonts_[bold ? 1 : 0];
    if (!font) {
        font = TTF_OpenFont(TextFontFile(bold), pixels);
        if (!font) throw std::runtime_error(std::string("font ") + TextFontFile(bold) + ": " + TTF_GetError());
    } else {
        TTF_SetFontSize(font, pixels);
    }
    return font;
}

// The returned reference stays valid while later texts are added, because std::map does not move
// its entries. A failed render throws before anything is cached.
const TextMeasure::Lines& TextMeasure::Render(const std::string& words, int pixels, bool bold, int wrap,
                                              TextAlign align) {
    auto key = std::make_tuple(words, pixels, bold, wrap, static_cast<int>(align));
    if (auto it = measured_.find(key); it != measured_.end()) return it->second;
    Lines lines;
    SDL_Surface* s = RenderTextLines(Font(bold, pixels), words, wrap, align);
    if (!s) throw std::runtime_error("text \"" + words + "\": cannot be drawn (" + TTF_GetError() + ")");
    lines.w = s->w;
    lines.h = s->h;
    // The bounds start inside out, so the first inked pixel sets all four, and a text of spaces
    // leaves inkRight at 0, which Ink reads as empty.
    lines.inkLeft = s->w;
    lines.inkTop = s->h;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are pitch bytes apart, which can be more than the width needs.
        const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Uint32 pixel = 0;
            SDL_memcpy(&pixel, row + static_cast<size_t>(x) * s->format->BytesPerPixel, s->format->BytesPerPixel);
            Uint8 r, g, b, a;
            SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
            if (a == 0) continue;
            lines.inkLeft = std::min(lines.inkLeft, x);
            // Right and bottom are exclusive: ink in columns 3 to 9 gives inkLeft 3 and inkRight
            // 10.
            lines.inkRight = std::max(lines.inkRight, x + 1);
            lines.inkTop = std::min(lines.inkTop, y);
            lines.inkBottom = std::max(lines.inkBottom, y + 1);
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return measured_.emplace(std::move(key), lines).first->second;
}

TextInk TextMeasure::Ink(const Text& widget, const std::string& words, float pixelsPerUnit) {
    if (words.empty()) return {};
    const Vec3 scale = widget.transform().lossyScale();
    const float unit = std::abs(scale.y), boxW = std::abs(widget.size.x * scale.x);
    // Font size 24 under a scale of 2 at 1.5 pixels per unit is rendered at 72 pixels.
    const int pixels = static_cast<int>(std::lround(widget.fontSize * unit * pixelsPerUnit));
    if (pixels < 1) return {};
    const int wrap = boxW > 0 ? static_cast<int>(std::lround(boxW * pixelsPerUnit)) : 0;
    const Lines& lines = Render(words, pixels, widget.bold, wrap, widget.alignment);
    if (lines.inkRight <= lines.inkLeft) return {};
    const float w = lines.w / pixelsPerUnit, h = lines.h / pixelsPerUnit;
    // The lines are centred vertically on the widget, and y flips from down to up: with h 40,
    // inkTop 8 and inkBottom 30 at one pixel per unit, y runs from -10 to 12.
    const float left = TextLinesOffset(widget.alignment, w, boxW) - w / 2, top = h / 2;
    TextInk ink{{left + lines.inkLeft / pixelsPerUnit, top - lines.inkBottom / pixelsPerUnit},
                {left + lines.inkRight / pixelsPerUnit, top - lines.inkTop / pixelsPerUnit}};
    // The shadow falls right and down, so it can push out just those two sides.
    if (widget.shadow.a > 0) {
        const float drop = TextShadowDrop(widget) * unit;
        ink.max.x += drop;
        ink.min.y -= drop;
    }
    return ink;
}

}  // namespace df
