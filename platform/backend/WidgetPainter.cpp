/*
 * Turns widgets and notices into tinted textures and convex polygons on a PaintTarget. Text is the
 * costly part: its lines are rasterised once in white at output pixel size, kept in a map keyed by
 * what shapes those pixels, and coloured at each blit. Sizes are multiplied by pixelScale to
 * rasterise and divided by it to place the result on the canvas. Each use stamps a text with the
 * target's frame number, and DropUnused later destroys the ones whose stamp is too old.
 */
#include "platform/backend/WidgetPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <functional>
#include <unordered_map>

#include "platform/GameObject.h"
#include "platform/Notices.h"
#include "platform/Widgets.h"
#include "platform/backend/TextLayout.h"

namespace df {

namespace {

constexpr uint64_t kTextKeepFrames = 3;  // a text texture unused this long is dropped

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color ButtonTint(const Button& b) { return b.interactable ? b.normalColor : b.disabledColor; }

// A key that borrows its string, so looking up a text already rendered copies nothing. Colour is
// left out on purpose: it is applied when blitting, so a fading text keeps one texture.
struct TextKeyView {
    std::string_view text;
    int pixels;
    bool bold;
    int wrap;
    int align;
    bool operator==(const TextKeyView&) const = default;
};
struct TextKey {
    std::string text;
    int pixels;
    bool bold;
    int wrap;
    int align;
};
TextKeyView View(const TextKeyView& k) { return k; }
TextKeyView View(const TextKey& k) { return {k.text, k.pixels, k.bold, k.wrap, k.align}; }
// With is_transparent here and in TextKeyEqual, find() accepts a TextKeyView against stored
// TextKeys. Both kinds must hash alike, which is why both go through View.
struct TextKeyHash {
    using is_transparent = void;
    template <class K>
    size_t operator()(const K& key) const {
        TextKeyView k = View(key);
        size_t h = std::hash<std::string_view>{}(k.text);
        // Alignment and boldness share one number without clashing: alignment 1 gives 2 when
        // regular and 3 when bold.
        for (int v : {k.pixels, k.wrap, k.align * 2 + (k.bold ? 1 : 0)}) h = h * 1000003u ^ std::hash<int>{}(v);
        return h;
    }
};
struct TextKeyEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const { return View(a) == View(b); }
};

}  // namespace

struct WidgetPainter::Impl {
    PaintTarget& target;
    bool fontsReady = false;

    struct TextTexture {
        SDL_Texture* texture;
        int w, h;
        uint64_t lastUsed;
    };
    // References to elements survive a rehash, so the pointers TextFor hands out stay good until
    // DropUnused erases the entry.
    std::unordered_map<TextKey, TextTexture, TextKeyHash, TextKeyEqual> texts;
    std::array<TTF_Font*, 2> fonts{};
    std::array<int, 2> fontPixels{};
    // A font that failed to open is not tried again for the painter's lifetime.
    std::array<bool, 2> fontFailed{};

    explicit Impl(PaintTarget& t) : target(t) {
        fontsReady = TTF_Init() == 0;
        if (!fontsReady) target.Report("ttf", std::string("text drawing is off: ") + TTF_GetError());
    }

    ~Impl() {
        // The textures belong to the SDL renderer, so the painter has to go before it does. Fonts
        // are likewise closed before TTF_Quit.
        for (auto& [key, text] : texts) SDL_DestroyTexture(text.texture);
        for (TTF_Font* f : fonts)
            if (f) TTF_CloseFont(f);
        if (fontsReady) TTF_Quit();
    }

    void Draw(Widget& widget, const Placement& p) {
        if (auto* text = dynamic_cast<Text*>(&widget)) DrawText(*text, p);
        else if (auto* image = dynamic_cast<Image*>(&widget)) DrawImage(*image, p);
        else if (auto* button = dynamic_cast<Button*>(&widget)) DrawButton(*button, p);
        else if (auto* toggle = dynamic_cast<Toggle*>(&widget)) DrawToggle(*toggle, p);
    }

    void DropUnused() {
        const uint64_t frame = target.frame();
        for (auto it = texts.begin(); it != texts.end();) {
            // With a limit of 3, a text last used in frame 10 is still kept in frame 13 and goes
            // in frame 14.
            if (frame - it->second.lastUsed > kTextKeepFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }

    // ---- widgets ----

    void DrawImage(const Image& image, const Placement& p) {
        Color tint = image.color;
        if (const auto* button = image.gameObject().GetComponent<Button>()) tint = Multiply(tint, ButtonTint(*button));
        if (tint.a <= 0 || OffScreen(p, target.screen())) return;
        if (image.sprite) target.DrawSprite(image.sprite, p, tint, image.preserveAspect);
        else target.FillQuad(p, tint);
    }

    void DrawButton(const Button& button, const Placement& p) {
        if (button.image() || OffScreen(p, target.screen())) return;  // its image draws it
        FillRounded(p, p.w, p.h, ButtonTint(button));
    }

    void DrawToggle(const Toggle& toggle, const Placement& p) {
        if (OffScreen(p, target.screen())) return;
        float s = std::min(p.w, p.h);
        FillRounded(p, s, s, {0.25f, 0.25f, 0.25f, 1});
        // The white square covers 84% of the dark one, leaving a border of 8% on each side: 4
        // pixels when s is 50.
        FillRounded(p, s * 0.84f, s * 0.84f, {1, 1, 1, 1});
        if (!toggle.isOn) return;
        // The check mark's corners around the box's centre, y up: from the left, down to the low
        // joint, then up to the right.
        const Vec2 a{-0.28f * s, 0.02f * s}, b{-0.08f * s, -0.2f * s}, c{0.3f * s, 0.24f * s};
        FillSegment(p, a, b, 0.07f * s, toggle.color);
        FillSegment(p, b, c, 0.07f * s, toggle.color);
    }

    void DrawText(const Text& text, const Placement& p) {
        if (text.text.empty() || text.color.a <= 0) return;
        const float pixelScale = target.pixelScale();
        // A font size of 24 at unit 1 and pixelScale 1.5 is rasterised at 36 pixels. Sizes that
        // round below 1 or exceed 2000 are not drawn.
        int pixels = static_cast<int>(std::lround(text.fontSize * p.unit * pixelScale));
        if (pixels < 1 || pixels > 2000) return;
        int wrap = p.w > 0 ? static_cast<int>(std::lround(p.w * pixelScale)) : 0;
        TextTexture* rendered = TextFor(text.text, pixels, text.bold, wrap, static_cast<int>(text.alignment));
        if (!rendered) return;
        float w = rendered->w / pixelScale, h = rendered->h / pixelScale;
        const float offset = TextLinesOffset(text.alignment, w, p.w);
        // The offset is turned with the widget so that aligned lines stay against the box's side.
        // Mirroring is not passed on, so text stays readable on a flipped widget.
        Placement at{p.centre + Turn({offset, 0}, p.degrees), w, h, p.degrees, false, false, p.unit};
        if (at.degrees == 0) at.centre = OnWholePixels(at.centre, w, h);
        // Tested with the rendered size rather than the box, since lines can reach past the box.
        if (OffScreen(at, target.screen())) return;
        if (text.shadow.a > 0) {  // white text stays readable over pale skies
            Placement below = at;
            const float drop = TextShadowDrop(text) * p.unit;
            // The canvas has y up, so a negative y drops the shadow below. Its alpha is multiplied
            // by the text's so both fade together.
            below.centre = at.centre + Turn({drop, -drop}, at.degrees);
            target.Blit(rendered->texture, below,
                        {text.shadow.r, text.shadow.g, text.shadow.b, text.shadow.a * text.color.a});
        }
        target.Blit(rendered->texture, at, text.color);
    }

    void DrawNotices(const Notices& notices) {
        constexpr int kFontSize = 24;
        constexpr float kWrap = 1000, kPadX = 28, kPadY = 14, kTop = 24, kGap = 10;
        const float pixelScale = target.pixelScale();
        const int pixels = static_cast<int>(std::lround(kFontSize * pixelScale));
        const int wrap = static_cast<int>(std::lround(kWrap * pixelScale));
        // Upper edge of the next panel. At pixelScale 1 it starts at 696; a text 28 high makes a
        // panel 56 high centred at 668, and the next one starts at 630. A notice that cannot be
        // rendered takes no room.
        float top = kCanvasHeight - kTop;
        for (const Notices::Shown& notice : notices.Showing()) {
            TextTexture* rendered = TextFor(notice.text, pixels, true, wrap, static_cast<int>(TextAlign::Center));
            if (!rendered) continue;
            const float w = rendered->w / pixelScale, h = rendered->h / pixelScale;
            Placement panel{{kCanvasWidth / 2, top - h / 2 - kPadY}, w + 2 * kPadX, h + 2 * kPadY};
            FillRounded(panel, panel.w, panel.h, {0.18f, 0.1f, 0.04f, 0.88f * notice.opacity});
            Placement at{OnWholePixels(panel.centre, w, h), w, h};
            target.Blit(rendered->texture, at, {1, 1, 1, notice.opacity});
            top -= panel.h + kGap;
        }
    }

    // Where an upright w x h box centred near `centre` has its corner on whole output pixels: text
    // placed half a pixel off would be blurred across every glyph.
    Vec2 OnWholePixels(Vec2 centre, float w, float h) const {
        const float pixelScale = target.pixelScale(), margin = target.screen().margin;
        auto snap = [pixelScale](float v) { return std::round(v * pixelScale) / pixelScale; };
        // Both corners are rounded as distances from the output's top left: x includes the margin
        // beside the canvas, y is flipped. With no margin and pixelScale 1, a width of 31 centred
        // at 100 has its left edge at 84.5, which snaps to 85 and moves the centre to 100.5.
        return {snap(centre.x - w / 2 + margin) - margin + w / 2, kCanvasHeight - snap(kCanvasHeight - centre.y - h / 2) - h / 2};
    }

    // ---- text textures ----

    TextTexture* TextFor(const std::string& text, int pixels, bool bold, int wrap, int align) {
        // Failures are not stored: the next draw tries again, while Report speaks once per key.
        TextKeyView key{text, pixels, bold, wrap, align};
        if (auto it = texts.find(key); it != texts.end()) {
            it->second.lastUsed = target.frame();
            return &it->second;
        }
        TTF_Font* font = Font(bold, pixels);
        if (!font) return nullptr;
        SDL_Surface* surface = RenderTextLines(font, text, wrap, static_cast<TextAlign>(align));
        SDL_Texture* texture = surface ? target.MakeTexture(surface) : nullptr;
        TextTexture made{texture, surface ? surface->w : 0, surface ? surface->h : 0, target.frame()};
        if (surface) SDL_FreeSurface(surface);
        if (!texture) {
            target.Report("text:" + text, "text \"" + text + "\": cannot be drawn (" + TTF_GetError() + ")");
            return nullptr;
        }
        return &texts.emplace(TextKey{text, pixels, bold, wrap, align}, made).first->second;
    }

    // One font per weight is opened and resized on demand, so the returned font holds the
    // requested size only until the next call for that weight.
    TTF_Font* Font(bool bold, int pixels) {
        int i = bold ? 1 : 0;
        if (!fontsReady || fontFailed[i]) return nullptr;
        if (!fonts[i]) {
            fonts[i] = TTF_OpenFont(TextFontFile(bold), pixels);
            if (!fonts[i]) {
                fontFailed[i] = true;
                target.Report(TextFontFile(bold), std::string("font ") + TextFontFile(bold) + ": " + TTF_GetError() +
                                                      " (from the package fonts-dejavu-core); texts are not drawn");
                return nullptr;
            }
        } else if (fontPixels[i] != pixels) {
            TTF_SetFontSize(fonts[i], pixels);
        }
        fontPixels[i] = pixels;
        return fonts[i];
    }

    // ---- shapes ----

    void FillRounded(const Placement& p, float w, float h, Color color) {
        constexpr int kSteps = 6;  // per corner
        float r = std::min(w, h) * 0.2f;
        std::array<Vec2, 4 * (kSteps + 1)> points;
        // Counter-clockwise from the upper right, matching the quarter turn each corner's arc
        // covers below. Another order would make the outline cross itself and no longer be convex.
        const Vec2 centres[4] = {{w / 2 - r, h / 2 - r}, {-w / 2 + r, h / 2 - r}, {-w / 2 + r, -h / 2 + r}, {w / 2 - r, -h / 2 + r}};
        int n = 0;
        for (int corner = 0; corner < 4; ++corner)
            for (int i = 0; i <= kSteps; ++i) {
                // Both ends of each arc are included, 7 points per corner; corner 1 at step 3 lies
                // at 90 + 45 = 135 degrees.
                float a = (corner * 90.0f + 90.0f * i / kSteps) * std::numbers::pi_v<float> / 180;
                points[n++] = centres[corner] + Vec2{std::cos(a) * r, std::sin(a) * r};
            }
        target.FillPolygon(p, points.data(), n, color);
    }

    void FillSegment(const Placement& p, Vec2 a, Vec2 b, float halfWidth, Color color) {
        Vec2 d = b - a;
        float len = d.Length();
        // A segment without length has no direction, and the divisions below would be by zero.
        if (len <= 0) return;
        Vec2 n = Vec2{-d.y, d.x} * (halfWidth / len);
        Vec2 e = d * (halfWidth / len);  // squared ends overlap at the joint
        // From (0, 0) to (10, 0) with halfWidth 2, n is (0, 2) and e is (2, 0), giving a box from
        // (-2, -2) to (12, 2).
        const Vec2 quad[4] = {a - e + n, b + e + n, b + e - n, a - e - n};
        target.FillPolygon(p, quad, 4, color);
    }
};

WidgetPainter::WidgetPainter(PaintTarget& target) : impl_(std::make_unique<Impl>(target)) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
WidgetPainter::~WidgetPainter() = default;

void WidgetPainter::Draw(Widget& widget, const Placement& p) { impl_->Draw(widget, p); }
void WidgetPainter::DropUnused() { impl_->DropUnused(); }
void WidgetPainter::DrawNotices(const Notices& notices) { impl_->DrawNotices(notices); }

}  // namespace df
