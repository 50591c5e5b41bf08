/*
 * Draws one frame of the engine through SDL: the main camera's background, then world sprites,
 * widgets, notices and an optional overlay, all laid out in canvas coordinates with y up. Each
 * thing drawn gets a Placement, and textures come from caches that are filled on first use and
 * stamped with the frame number. Eviction runs last in a frame, when everything drawn in it
 * already carries the new stamp. SVG sprites are rasterised near the size they appear at, while
 * text is rendered once and tinted as it is drawn. An asset that cannot be used is reported once
 * and its place is filled with a magenta box.
 */
#include "platform/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Notices.h"
#include "platform/RasterCache.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLayout.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"

namespace df {

namespace {

constexpr uint64_t kTextKeepFrames = 3;      // a text texture unused this long is dropped
constexpr uint64_t kRasterKeepFrames = 120;  // likewise a sprite raster of a size no longer drawn
// Upper limit for either side of a raster, both for the size looked up and for the size asked of
// the rasteriser.
constexpr int kMaxRaster = 4096;

// Values outside 0..1 are clamped before the cast, which would otherwise wrap around; 0.5 becomes
// 127.5 and rounds to 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Counter-clockwise with y up: (1, 0) turned by 90 degrees becomes (0, 1). An angle of exactly 0
// returns the input untouched, so upright things pick up no rounding error.
Vec2 Turn(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * std::numbers::pi_v<float> / 180, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Raster sizes come in steps of about 6%, so a sprite that grows a little reuses its raster
// (drawn slightly smaller) instead of being rasterised again every frame.
int RasterSize(float pixels) {
    int n = std::clamp(static_cast<int>(std::ceil(pixels)), 1, kMaxRaster);
    // The step is the largest power of two not above n / 16, and 1 for anything below 32. For 101
    // pixels, n >> 4 is 6, the step grows to 4 and the result is 104; sizes 101 to 104 therefore
    // share one raster.
    int step = 1;
    while ((n >> 4) >= step * 2) step *= 2;
    return std::min((n + step - 1) / step * step, kMaxRaster);
}

// The suffix has to be given in lower case, since only the characters of `s` are lowered before
// the comparison.
bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), s.end() - suffix.size(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The size an SVG gives itself, as the rasteriser reads it: width="160" height="90" in plain
// pixels ("px" allowed), or without those a viewBox of whole width and height. False when it says
// it another way (units, percentages); then it has to be drawn to learn it.
bool SvgSize(std::string_view svg, int& w, int& h) {
    // Only the opening tag is searched, so the width or height of a shape inside the drawing
    // cannot be mistaken for that of the whole.
    size_t start = svg.find("<svg");
    size_t end = start == std::string_view::npos ? start : svg.find('>', start);
    if (end == std::string_view::npos) return false;
    std::string_view tag = svg.substr(start, end - start);
    // The value of an attribute of the tag; `found` false when it is absent.
    auto attribute = [tag](std::string_view name, bool& found) {
        found = false;
        for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
            size_t q = at + name.size();
            // Reading tag[at - 1] needs no bounds check: the tag begins with "<svg", so no
            // attribute name can match at position 0.
            if (!std::isspace(static_cast<unsigned char>(tag[at - 1])) || q + 1 >= tag.size() || tag[q] != '=')
                continue;  // part of another name, e.g. stroke-width
            found = true;
            size_t close = tag[q + 1] == '"' || tag[q + 1] == '\'' ? tag.find(tag[q + 1], q + 2) : std::string_view::npos;
            // An unquoted or unterminated value yields an empty view with `found` still true,
            // which makes the number parse fail instead of falling through to the viewBox.
            return close == std::string_view::npos ? std::string_view() : tag.substr(q + 2, close - q - 2);
        }
        return std::string_view();
    };
    auto whole = [](std::string_view text, int& out) {
        // The number must use up the whole text: "160" passes, while "160.5" and "100%" stop early
        // and fail. `out` may have been written even then, so the sizes mean something only when
        // SvgSize returns true.
        auto [past, error] = std::from_chars(text.data(), text.data() + text.size(), out);
        return error == std::errc() && past == text.data() + text.size() && out > 0;
    };
    bool hasW = false, hasH = false;
    std::string_view width = attribute("width", hasW), height = attribute("height", hasH);
    // One of the two attributes is enough to rule out the viewBox; with width alone the answer is
    // false and the caller measures the drawing by rasterising it.
    if (hasW || hasH) {
        if (width.ends_with("px")) width.remove_suffix(2);
        if (height.ends_with("px")) height.remove_suffix(2);
        return hasW && hasH && whole(width, w) && whole(height, h);
    }
    bool hasBox = false;
    std::string_view box = attribute("viewBox", hasBox);
    std::string_view parts[4];
    // Splits on spaces and commas: "0 0 160 90" gives "0", "0", "160", "90", of which the last two
    // become the size. Fewer than four parts fail inside the loop, and a fifth fails the check
    // after it.
    for (auto& part : parts) {
        size_t first = box.find_first_not_of(" ,");
        if (first == std::string_view::npos) return false;
        box.remove_prefix(first);
        // After the last number there is no separator, so find_first_of gives npos and the minimum
        // takes the rest of the text.
        size_t last = std::min(box.find_first_of(" ,"), box.size());
        part = box.substr(0, last);
        box.remove_prefix(last);
    }
    return box.find_first_not_of(" ,") == std::string_view::npos && whole(parts[2], w) && whole(parts[3], h);
}

// Where something lands on the canvas (y up): centre, extent, turn (degrees, counter-clockwise)
// and mirroring.
struct Placement {
    Vec2 centre;
    float w = 0, h = 0;
    float degrees = 0;
    bool flipH = false, flipV = false;
    float unit = 1;  // canvas pixels per unit of the widget's own measures (font size)
};

// For widgets under a canvas, where a unit of position is already a canvas pixel. The sign of the
// scale is split off into the flips, so w and h stay non-negative: a size of 40 at scale -1.5 is
// 60 wide and mirrored.
Placement PlaceOnCanvas(const Transform& t, Vec2 size) {
    Vec3 scale = t.lossyScale();
    return {t.position().xy(), std::abs(size.x * scale.x), std::abs(size.y * scale.y), t.rotation(),
            scale.x < 0, scale.y < 0, std::abs(scale.y)};
}

// As PlaceOnCanvas, but the camera maps the position and its pixels per unit multiply the extents
// and the font unit.
Placement PlaceInWorld(const Transform& t, Vec2 size, const Camera& camera) {
    Vec3 scale = t.lossyScale();
    float ppu = camera.PixelsPerUnit();
    return {camera.WorldToScreenPoint(t.position()), std::abs(size.x * scale.x) * ppu,
            std::abs(size.y * scale.y) * ppu, t.rotation(), scale.x < 0, scale.y < 0, std::abs(scale.y) * ppu};
}

// Tests the circle around the box, whose radius is half the diagonal, so the answer holds for
// whatever turn it has. A 30 x 40 box has radius 25. Near the edge it may keep something just out
// of view, but it does not drop a visible box.
bool OffCanvas(const Placement& p) {
    float r = 0.5f * std::hypot(p.w, p.h);
    return p.centre.x + r < 0 || p.centre.x - r > kCanvasWidth || p.centre.y + r < 0 || p.centre.y - r > kCanvasHeight;
}

// `is_transparent`, here and in the equality, lets a map with std::string keys be searched by
// string_view without building a string.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The borrowed form of a text key, made for a lookup. It points into the caller's text, so what is
// stored in the map is the owning TextKey. Colour is no part of either: one texture serves every
// tint.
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
// Both key forms are brought to the same view, so hash and equality agree whichever is passed.
// Were they to differ, lookups would miss stored entries and the same text would be rendered
// again.
TextKeyView View(const TextKeyView& k) { return k; }
TextKeyView View(const TextKey& k) { return {k.text, k.pixels, k.bold, k.wrap, k.align}; }
struct TextKeyHash {
    using is_transparent = void;
    template <class K>
    size_t operator()(const K& key) const {
        TextKeyView k = View(key);
        size_t h = std::hash<std::string_view>{}(k.text);
        // Alignment and weight are packed into one number without overlap: alignment 1 in bold
        // gives 3, alignment 1 in regular gives 2.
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

// Owns the textures and fonts in its maps and arrays, but not `target`. SDL textures belong to the
// renderer that made them, so this must be destroyed while `target` still exists.
struct Renderer::Impl {
    SDL_Renderer* target;
    bool fontsReady = false;
    uint64_t frame = 0;
    int scene = -1;  // the engine's scene at the last draw
    float pixelScale = 1;  // output pixels per canvas pixel
    std::string dataDir, assetsDir;

    struct Raster {
        int w, h;
        SDL_Texture* texture;
        uint64_t lastUsed;
    };
    // What is known of one sprite file. A usable one has either `png` or `svg` with its rasters,
    // and a positive natural size; with `missing` set the rest is not used for drawing.
    struct SpriteAsset {
        bool missing = false;
        std::string svg;  // the file, kept for rasterising at new sizes
        uint64_t key = 0;  // of its text, in the raster cache
        int naturalW = 0, naturalH = 0;
        SDL_Texture* png = nullptr;
        std::vector<Raster> rasters;
    };
    // Keyed by the sprite's path below assetsDir. Entries stay until the renderer goes; only their
    // rasters are dropped earlier.
    std::unordered_map<std::string, SpriteAsset, StringHash, std::equal_to<>> sprites;

    struct TextTexture {
        SDL_Texture* texture;
        int w, h;
        uint64_t lastUsed;
    };
    std::unordered_map<TextKey, TextTexture, TextKeyHash, TextKeyEqual> texts;
    // Index 0 is the regular face and 1 the bold one, in all three arrays. One open font per face
    // is resized on demand.
    std::array<TTF_Font*, 2> fonts{};
    std::array<int, 2> fontPixels{};
    std::array<bool, 2> fontFailed{};

    std::unordered_set<std::string, StringHash, std::equal_to<>> reported;
    RasterCache rasterCache;
    std::function<void(float)> overlay;

    explicit Impl(SDL_Renderer* r) : target(r) {
        fontsReady = TTF_Init() == 0;
        if (!fontsReady) Report("ttf", std::string("text drawing is off: ") + TTF_GetError());
    }

    // Fonts must be closed before TTF_Quit, and TTF_Quit may only answer a TTF_Init that
    // succeeded.
    ~Impl() {
        for (auto& [path, asset] : sprites) {
            if (asset.png) SDL_DestroyTexture(asset.png);
            for (auto& r : asset.rasters) SDL_DestroyTexture(r.texture);
        }
        for (auto& [key, text] : texts) SDL_DestroyTexture(text.texture);
        for (TTF_Font* f : fonts)
            if (f) TTF_CloseFont(f);
        if (fontsReady) TTF_Quit();
    }

    // One line per key for the renderer's lifetime; without this a broken sprite would print again
    // on every frame.
    void Report(std::string_view key, const std::string& message) {
        if (reported.contains(key)) return;
        reported.emplace(key);
        std::fprintf(stderr, "%s\n", message.c_str());
    }

    // The surface remains the caller's to free. Linear scaling matters because rasters are usually
    // a little larger than the place they are drawn in.
    SDL_Texture* MakeTexture(SDL_Surface* surface) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(target, surface);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    }

    // ---- frame ----

    void Draw(Engine& engine) {
        // Counted before anything is drawn, so that whatever this frame uses is stamped with the
        // current number and has age 0 in Evict.
        ++frame;
        // Another scene draws other sprites: the last one's rasters go first, so that the two
        // sets never add up (a raster wanted again comes back from the raster cache).
        if (engine.activeSceneIndex() != scene) {
            scene = engine.activeSceneIndex();
            DropRasters();
        }
        if (assetsDir.empty() || dataDir != engine.options().dataDir) {
            dataDir = engine.options().dataDir;
            assetsDir = (dataDir.empty() ? std::string(".") : dataDir) + "/assets/";
        }
        float sx = 1, sy = 1;
        SDL_RenderGetScale(target, &sx, &sy);
        // Only the horizontal scale is kept; raster and font sizes are all derived from it.
        pixelScale = sx > 0 ? sx : 1;

        // Clearing covers the letterbox bars too; the canvas itself gets the camera's colour.
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
        SDL_RenderClear(target);
        const Camera* camera = engine.mainCamera();
        Color bg = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
        SDL_SetRenderDrawColor(target, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
        SDL_RenderFillRect(target, nullptr);
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);

        // Without a camera, world sprites and widgets outside a canvas are skipped, while canvas
        // widgets, notices and the overlay are still drawn.
        if (camera)
            for (SpriteRenderer* s : engine.graphics().DrawOrder()) DrawSpriteRenderer(*s, *camera);
        engine.ui().ForEachWidget([&](Widget& widget, const Canvas* canvas) {
            if (canvas) DrawWidget(widget, PlaceOnCanvas(widget.transform(), widget.size));
            else if (camera) DrawWidget(widget, PlaceInWorld(widget.transform(), widget.size, *camera));
        });
        DrawNotices(engine.notices());
        if (overlay) overlay(pixelScale);
        Evict();
    }

    // Keeps the entries themselves with their SVG text, natural size and PNG texture, so no file
    // is read again afterwards.
    void DropRasters() {
        for (auto& [path, asset] : sprites) {
            for (const Raster& r : asset.rasters) SDL_DestroyTexture(r.texture);
            asset.rasters.clear();
        }
    }

    void Evict() {
        for (auto it = texts.begin(); it != texts.end();) {
            // A text last drawn in frame 10 survives frame 13 and goes in frame 14. Text that
            // changes all the time, such as a counter, would otherwise pile up textures.
            if (frame - it->second.lastUsed > kTextKeepFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
        // Rasters are checked on every 30th frame only, so one lives 121 to 150 frames past its
        // last use: last drawn in frame 10, it is dropped in frame 150.
        if (frame % 30 != 0) return;
        for (auto& [path, asset] : sprites)
            std::erase_if(asset.rasters, [this](const Raster& r) {
                if (frame - r.lastUsed <= kRasterKeepFrames) return false;
                SDL_DestroyTexture(r.texture);
                return true;
            });
    }

    // ---- sprites ----

    void DrawSpriteRenderer(const SpriteRenderer& s, const Camera& camera) {
        if (!s.sprite || s.color.a <= 0) return;
        Placement p = PlaceInWorld(s.transform(), s.size, camera);
        // The two mirrorings cancel out: a negative x scale together with flipX draws the sprite
        // unmirrored.
        p.flipH = p.flipH != s.flipX;
        DrawSprite(s.sprite, p, s.color, false);
    }

    void DrawSprite(const Sprite& sprite, Placement p, Color tint, bool preserveAspect) {
        // Comes before the asset lookup, so a sprite that has not yet come into view costs no file
        // read. It also keeps a zero height out of the division below.
        if (p.w <= 0 || p.h <= 0 || OffCanvas(p)) return;
        SpriteAsset& asset = Asset(sprite.path());
        SDL_Texture* texture = nullptr;
        if (!asset.missing) {
            // Shrinks the box to the drawing's proportions around the same centre. A 160 x 90
            // drawing in a 200 x 200 box becomes 200 x 112.5. This precedes RasterFor, so the
            // raster is made for the size really drawn.
            if (preserveAspect && asset.naturalW > 0 && asset.naturalH > 0) {
                float aspect = static_cast<float>(asset.naturalW) / asset.naturalH;
                if (p.w / p.h > aspect) p.w = p.h * aspect;
                else p.h = p.w / aspect;
            }
            texture = asset.png ? asset.png : RasterFor(asset, sprite.path(), p.w * pixelScale, p.h * pixelScale);
        }
        if (texture) Blit(texture, p, tint);
        else FillQuad(p, {1, 0, 1, 1});
    }

    // Loads on first request and remembers failures too, so a bad file is tried once. The returned
    // reference stays valid when more sprites are added, since unordered_map does not move its
    // elements.
    SpriteAsset& Asset(const std::string& path) {
        if (auto it = sprites.find(path); it != sprites.end()) return it->second;
        SpriteAsset& asset = sprites[path];
        std::string file = assetsDir + path;
        std::string problem;
        if (EndsWithNoCase(path, ".svg")) {
            std::ifstream in(file, std::ios::binary);
            if (in) asset.svg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            asset.key = RasterCache::KeyOf(asset.svg);
            if (!in && asset.svg.empty()) {
                // With a size readable from the tag, a 1 x 1 raster is enough to prove the file
                // draws. If the size is not readable, or that trial fails, the next branch
                // rasterises at natural size and takes the measures from the result.
                problem = "cannot be read";
            } else if (SDL_Surface* tiny = SvgSize(asset.svg, asset.naturalW, asset.naturalH) ? Rasterise(asset.svg, 1, 1) : nullptr) {
                SDL_FreeSurface(tiny);  // it draws; its size is written in it, so drawn this small
            } else if (SDL_Surface* natural = Rasterise(asset.svg, 0, 0)) {
                asset.naturalW = natural->w;
                asset.naturalH = natural->h;
                SDL_FreeSurface(natural);
            } else {
                problem = std::string("is not a drawable SVG (") + IMG_GetError() + ")";
            }
        } else if (SDL_Surface* image = IMG_Load(file.c_str())) {
            asset.naturalW = image->w;
            asset.naturalH = image->h;
            asset.png = MakeTexture(image);
            SDL_FreeSurface(image);
            if (!asset.png) problem = std::string("cannot be made a texture (") + SDL_GetError() + ")";
        } else {
            problem = std::string("cannot be loaded (") + IMG_GetError() + ")";
        }
        if (!problem.empty()) {
            asset.missing = true;
            asset.svg.clear();
            Report(file, "sprite " + file + ": " + problem + "; drawn as a magenta box");
        }
        return asset;
    }

    // A size of 0 x 0 asks for the drawing's own size. The stream reads straight from `svg`
    // without copying and is closed here, as the loader leaves it open; the returned surface is
    // the caller's to free.
    static SDL_Surface* Rasterise(const std::string& svg, int w, int h) {
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        if (!rw) return nullptr;
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        return s;
    }

    // Expects an asset that loaded, since it divides by the natural size. The lookup goes by the
    // stepped size, which is why that size is stored with the raster and not the larger one asked
    // of the rasteriser.
    SDL_Texture* RasterFor(SpriteAsset& asset, const std::string& path, float pixelsW, float pixelsH) {
        int w = RasterSize(pixelsW), h = RasterSize(pixelsH);
        for (Raster& r : asset.rasters)
            if (r.w == w && r.h == h) {
                r.lastUsed = frame;
                return r.texture;
            }
        // The rasteriser keeps the drawing's proportions and fits the asked box, so ask for one
        // that makes the raster at least w x h; a stretched sprite is then only ever shrunk.
        float aspect = static_cast<float>(asset.naturalW) / asset.naturalH;
        // A 160 x 90 drawing wanted at 100 x 100 is asked for at 178 x 100: height 100 needs a
        // width of 177.8, and width 100 needs a height of only 57.
        int askW = std::min(kMaxRaster, std::max(w, static_cast<int>(std::ceil(h * aspect))));
        int askH = std::min(kMaxRaster, std::max(h, static_cast<int>(std::ceil(w / aspect))));
        SDL_Surface* surface = rasterCache.Load(asset.key, askW, askH);
        if (!surface) {
            surface = Rasterise(asset.svg, askW, askH);
            rasterCache.Save(asset.key, askW, askH, surface);
        }
        SDL_Texture* texture = surface ? MakeTexture(surface) : nullptr;
        if (surface) SDL_FreeSurface(surface);
        if (!texture) {
            // The size is part of the key, because a drawing that fails at one size may work at
            // another. Nothing is stored on failure, so the next draw tries again without a second
            // message.
            Report(path + "@" + std::to_string(w) + "x" + std::to_string(h),
                   "sprite " + assetsDir + path + ": cannot be drawn at " + std::to_string(w) + "x" + std::to_string(h) +
                       " (" + SDL_GetError() + "); drawn as a magenta box");
            return nullptr;
        }
        asset.rasters.push_back({w, h, texture, frame});
        return texture;
    }

    // ---- widgets ----

    void DrawWidget(Widget& widget, const Placement& p) {
        // The first matching kind draws the widget; one that is none of these four draws nothing.
        if (auto* text = dynamic_cast<Text*>(&widget)) DrawText(*text, p);
        else if (auto* image = dynamic_cast<Image*>(&widget)) DrawImage(*image, p);
        else if (auto* button = dynamic_cast<Button*>(&widget)) DrawButton(*button, p);
        else if (auto* toggle = dynamic_cast<Toggle*>(&widget)) DrawToggle(*toggle, p);
    }

    static Color ButtonTint(const Button& b) { return b.interactable ? b.normalColor : b.disabledColor; }

    void DrawImage(const Image& image, const Placement& p) {
        Color tint = image.color;
        // A button on the same object colours its image here, and DrawButton leaves a button with
        // an image alone, so the pair is painted once.
        if (const auto* button = image.gameObject().GetComponent<Button>()) tint = Multiply(tint, ButtonTint(*button));
        if (tint.a <= 0 || OffCanvas(p)) return;
        if (image.sprite) DrawSprite(image.sprite, p, tint, image.preserveAspect);
        else FillQuad(p, tint);
    }

    void DrawButton(const Button& button, const Placement& p) {
        if (button.image() || OffCanvas(p)) return;  // its image draws it
        FillRounded(p, p.w, p.h, ButtonTint(button));
    }

    void DrawToggle(const Toggle& toggle, const Placement& p) {
        if (OffCanvas(p)) return;
        // The box is a square on the shorter side, centred in the widget. With s = 50 the white
        // part is 42 wide, leaving a dark rim of 4 all round.
        float s = std::min(p.w, p.h);
        FillRounded(p, s, s, {0.25f, 0.25f, 0.25f, 1});
        FillRounded(p, s * 0.84f, s * 0.84f, {1, 1, 1, 1});
        if (!toggle.isOn) return;
        // The tick as two strokes, a to b and b to c, in offsets from the centre with y up: down
        // to the low point b, then up to the right.
        const Vec2 a{-0.28f * s, 0.02f * s}, b{-0.08f * s, -0.2f * s}, c{0.3f * s, 0.24f * s};
        FillSegment(p, a, b, 0.07f * s, toggle.color);
        FillSegment(p, b, c, 0.07f * s, toggle.color);
    }

    void DrawText(const Text& text, const Placement& p) {
        if (text.text.empty() || text.color.a <= 0) return;
        // Glyphs are rendered in output pixels so they stay sharp on a scaled window: font size 24
        // at unit 1 and scale 1.5 gives 36. Sizes outside 1..2000 are not drawn.
        int pixels = static_cast<int>(std::lround(text.fontSize * p.unit * pixelScale));
        if (pixels < 1 || pixels > 2000) return;
        int wrap = p.w > 0 ? static_cast<int>(std::lround(p.w * pixelScale)) : 0;
        TextTexture* rendered = TextFor(text.text, pixels, text.bold, wrap, static_cast<int>(text.alignment));
        if (!rendered) return;
        float w = rendered->w / pixelScale, h = rendered->h / pixelScale;
        // The texture is as wide as its lines, not as the widget, so it has to be shifted inside
        // the widget's width. The shift is turned with the widget to run along the text.
        const float offset = TextLinesOffset(text.alignment, w, p.w);
        // Takes no flips from the widget, so text under a negative scale still reads the right way
        // round.
        Placement at{p.centre + Turn({offset, 0}, p.degrees), w, h, p.degrees, false, false, p.unit};
        // Left out for turned text, whose edges do not run along the pixel grid anyway.
        if (at.degrees == 0) at.centre = OnWholePixels(at.centre, w, h);
        if (OffCanvas(at)) return;
        if (text.shadow.a > 0) {  // white text stays readable over pale skies
            Placement below = at;
            const float drop = TextShadowDrop(text) * p.unit;
            below.centre = at.centre + Turn({drop, -drop}, at.degrees);
            // Draws the same texture again in the shadow's colour. Its opacity is multiplied by
            // the text's, so both fade together.
            Blit(rendered->texture, below, {text.shadow.r, text.shadow.g, text.shadow.b, text.shadow.a * text.color.a});
        }
        Blit(rendered->texture, at, text.color);
    }

    // White bold lines on a dark rounded panel each, from the top of the canvas down.
    void DrawNotices(const Notices& notices) {
        constexpr int kFontSize = 24;
        constexpr float kWrap = 1000, kPadX = 28, kPadY = 14, kTop = 24, kGap = 10;
        const int pixels = static_cast<int>(std::lround(kFontSize * pixelScale));
        const int wrap = static_cast<int>(std::lround(kWrap * pixelScale));
        float top = kCanvasHeight - kTop;
        for (const Notices::Shown& notice : notices.Showing()) {
            TextTexture* rendered = TextFor(notice.text, pixels, true, wrap, static_cast<int>(TextAlign::Center));
            // A notice that cannot be rendered takes up no room; the next one moves into its
            // place.
            if (!rendered) continue;
            const float w = rendered->w / pixelScale, h = rendered->h / pixelScale;
            // `top` is the panel's upper edge, and the centre lies half the text plus the padding
            // below it. For text 30 high the panel is 58 high and the next one starts 68 lower.
            Placement panel{{kCanvasWidth / 2, top - h / 2 - kPadY}, w + 2 * kPadX, h + 2 * kPadY};
            FillRounded(panel, panel.w, panel.h, {0.18f, 0.1f, 0.04f, 0.88f * notice.opacity});
            Placement at{OnWholePixels(panel.centre, w, h), w, h};
            Blit(rendered->texture, at, {1, 1, 1, notice.opacity});
            top -= panel.h + kGap;
        }
    }

    // Where an upright w x h box centred near `centre` has its corner on whole output pixels: text
    // placed half a pixel off would be blurred across every glyph.
    Vec2 OnWholePixels(Vec2 centre, float w, float h) const {
        auto snap = [this](float v) { return std::round(v * pixelScale) / pixelScale; };
        // At scale 1, a 41 wide text centred on 100 has its left edge at 79.5, which snaps to 80
        // and moves the centre to 100.5. The vertical edge is measured from the top of the canvas,
        // because output rows are counted from there.
        return {snap(centre.x - w / 2) + w / 2, kCanvasHeight - snap(kCanvasHeight - centre.y - h / 2) - h / 2};
    }

    // The pointer leads into the cache and holds until Evict drops the entry at the end of a later
    // frame; adding other texts does not move it.
    TextTexture* TextFor(const std::string& text, int pixels, bool bold, int wrap, int align) {
        TextKeyView key{text, pixels, bold, wrap, align};
        if (auto it = texts.find(key); it != texts.end()) {
            it->second.lastUsed = frame;
            return &it->second;
        }
        TTF_Font* font = Font(bold, pixels);
        if (!font) return nullptr;
        SDL_Surface* surface = RenderTextLines(font, text, wrap, static_cast<TextAlign>(align));
        SDL_Texture* texture = surface ? MakeTexture(surface) : nullptr;
        // The measures are copied out here because the surface is freed on the next line.
        TextTexture made{texture, surface ? surface->w : 0, surface ? surface->h : 0, frame};
        if (surface) SDL_FreeSurface(surface);
        if (!texture) {
            Report("text:" + text, "text \"" + text + "\": cannot be drawn (" + TTF_GetError() + ")");
            return nullptr;
        }
        return &texts.emplace(TextKey{text, pixels, bold, wrap, align}, made).first->second;
    }

    TTF_Font* Font(bool bold, int pixels) {
        int i = bold ? 1 : 0;
        // A face that failed to open is not tried again, so a missing font file costs one attempt
        // rather than one for each text in each frame.
        if (!fontsReady || fontFailed[i]) return nullptr;
        if (!fonts[i]) {
            fonts[i] = TTF_OpenFont(TextFontFile(bold), pixels);
            if (!fonts[i]) {
                fontFailed[i] = true;
                Report(TextFontFile(bold), std::string("font ") + TextFontFile(bold) + ": " + TTF_GetError() +
                                               " (from the package fonts-dejavu-core); texts are not drawn");
                return nullptr;
            }
        } else if (fontPixels[i] != pixels) {
            // Resizing throws away the glyphs SDL_ttf has cached for the font, so it is done only
            // when the size differs from the last one used.
            TTF_SetFontSize(fonts[i], pixels);
        }
        fontPixels[i] = pixels;
        return fonts[i];
    }

    // ---- primitives (canvas coordinates, y up; SDL's y goes down) ----

    void Blit(SDL_Texture* texture, const Placement& p, Color tint) {
        // SDL keeps colour and alpha on the texture, and one texture may serve several tints in a
        // frame, so both are set before every copy.
        SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
        SDL_SetTextureAlphaMod(texture, Channel(tint.a));
        // The rectangle starts at the upper edge, which lies at centre.y + h / 2 above the canvas
        // bottom. The angle is negated because SDL turns clockwise.
        SDL_FRect dst{p.centre.x - p.w / 2, kCanvasHeight - p.centre.y - p.h / 2, p.w, p.h};
        int flip = (p.flipH ? SDL_FLIP_HORIZONTAL : 0) | (p.flipV ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(target, texture, nullptr, &dst, -p.degrees, nullptr, static_cast<SDL_RendererFlip>(flip));
    }

    // A convex outline given around the placement's centre, before its turn and mirroring.
    void FillPolygon(const Placement& p, const Vec2* points, int count, Color color) {
        constexpr int kMax = 64;
        // Points past the 64th are dropped, which keeps the fixed arrays within bounds.
        count = std::min(count, kMax);
        SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
        std::array<SDL_Vertex, kMax> vertices;
        std::array<int, kMax * 3> indices;
        for (int i = 0; i < count; ++i) {
            // Mirrored first and turned second; the other way round, a mirrored shape would lean
            // to the opposite side.
            Vec2 local{p.flipH ? -points[i].x : points[i].x, p.flipV ? -points[i].y : points[i].y};
            Vec2 at = p.centre + Turn(local, p.degrees);
            vertices[i] = {{at.x, kCanvasHeight - at.y}, c, {0, 0}};
        }
        int n = 0;
        // A fan of triangles from point 0, which fills the outline correctly only if it is convex.
        // Four points give 0-1-2 and 0-2-3; fewer than three give no triangles.
        for (int i = 1; i + 1 < count; ++i) {
            indices[n++] = 0;
            indices[n++] = i;
            indices[n++] = i + 1;
        }
        SDL_RenderGeometry(target, nullptr, vertices.data(), count, indices.data(), n);
    }

    void FillQuad(const Placement& p, Color color) {
        const Vec2 corners[4] = {{-p.w / 2, -p.h / 2}, {p.w / 2, -p.h / 2}, {p.w / 2, p.h / 2}, {-p.w / 2, p.h / 2}};
        FillPolygon(p, corners, 4, color);
    }

    // w and h are passed apart from the placement so a smaller shape can share its centre and
    // turn, as the toggle's inner box does. The corner radius is a fifth of the shorter side: 10
    // for a 100 x 50 panel.
    void FillRounded(const Placement& p, float w, float h, Color color) {
        constexpr int kSteps = 6;  // per corner
        float r = std::min(w, h) * 0.2f;
        std::array<Vec2, 4 * (kSteps + 1)> points;
        // Counter-clockwise from the upper right, matching the angles below: corner 0 sweeps 0 to
        // 90 degrees, corner 1 sweeps 90 to 180. In another order the outline would cross itself.
        // The straight sides come from joining one arc's end to the next arc's start.
        const Vec2 centres[4] = {{w / 2 - r, h / 2 - r}, {-w / 2 + r, h / 2 - r}, {-w / 2 + r, -h / 2 + r}, {w / 2 - r, -h / 2 + r}};
        int n = 0;
        for (int corner = 0; corner < 4; ++corner)
            for (int i = 0; i <= kSteps; ++i) {
                float a = (corner * 90.0f + 90.0f * i / kSteps) * std::numbers::pi_v<float> / 180;
                points[n++] = centres[corner] + Vec2{std::cos(a) * r, std::sin(a) * r};
            }
        FillPolygon(p, points.data(), n, color);
    }

    void FillSegment(const Placement& p, Vec2 a, Vec2 b, float halfWidth, Color color) {
        Vec2 d = b - a;
        float len = d.Length();
        // Two equal points have no direction, and the division below would be by zero.
        if (len <= 0) return;
        Vec2 n = Vec2{-d.y, d.x} * (halfWidth / len);
        Vec2 e = d * (halfWidth / len);  // squared ends overlap at the joint
        // From (0, 0) to (10, 0) with half width 2, n is (0, 2) and e is (2, 0), so the quad spans
        // x from -2 to 12 and y from -2 to 2.
        const Vec2 quad[4] = {a - e + n, b + e + n, b + e - n, a - e - n};
        FillPolygon(p, quad, 4, color);
    }
};

// The SDL renderer is borrowed and has to outlive this object, whose destructor still frees
// textures made with it.
Renderer::Renderer(SDL_Renderer* target) : impl_(std::make_unique<Impl>(target)) {}
Renderer::~Renderer() = default;

void Renderer::Draw(Engine& engine) { impl_->Draw(engine); }

// Replaces the previous overlay; an empty function turns it off. It is called last in each draw,
// above the notices, with the number of output pixels per canvas pixel.
void Renderer::SetOverlay(std::function<void(float)> overlay) { impl_->overlay = std::move(overlay); }

bool Renderer::Capture(Engine& engine, const std::string& path) {
    SDL_Renderer* target = impl_->target;
    // Draws a frame of its own and reads it back before it is presented, as the contents are not
    // dependable after that. It counts as a frame for the caches, and the overlay is in the
    // picture.
    Draw(engine);
    // SDL reads the canvas area (inside any letterbox bars) in output pixels.
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(target, &outW, &outH) != 0 || outW <= 0 || outH <= 0) {
        std::fprintf(stderr, "screenshot %s: no output to read (%s)\n", path.c_str(), SDL_GetError());
        return false;
    }
    float sx = 1, sy = 1;
    SDL_RenderGetScale(target, &sx, &sy);
    // The small addition makes up for an inexact scale: a product of 1919.9999 would otherwise be
    // floored to 1919 and lose a column. The clamp keeps the image within the buffer below.
    int w = std::clamp(static_cast<int>(std::floor(kCanvasWidth * static_cast<double>(sx) + 1e-3)), 1, outW);
    int h = std::clamp(static_cast<int>(std::floor(kCanvasHeight * static_cast<double>(sy) + 1e-3)), 1, outH);
    // Rows are as long as the full output, three bytes to a pixel. The image below is given the
    // same pitch with its own smaller width, so whatever lies right of the canvas area is skipped.
    const int pitch = outW * 3;
    std::vector<unsigned char> pixels(static_cast<size_t>(pitch) * outH);
    if (SDL_RenderReadPixels(target, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), pitch) != 0) {
        std::fprintf(stderr, "screenshot %s: cannot read the frame (%s)\n", path.c_str(), SDL_GetError());
        return false;
    }
    // The surface uses the vector's memory without copying it, so `pixels` has to stay alive and
    // unresized until the surface is freed.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 24, pitch, SDL_PIXELFORMAT_RGB24);
    bool saved = image && IMG_SavePNG(image, path.c_str()) == 0;
    if (!saved) std::fprintf(stderr, "screenshot %s: cannot write the PNG (%s)\n", path.c_str(), IMG_GetError());
    if (image) SDL_FreeSurface(image);
    return saved;
}

}  // namespace df
