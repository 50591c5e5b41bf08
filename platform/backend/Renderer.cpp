#include "platform/backend/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Notices.h"
#include "platform/Particles.h"
#include "platform/Screen.h"
#include "platform/SpriteRenderer.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "platform/WholeFile.h"
#include "platform/backend/RasterCache.h"
#include "platform/backend/WidgetPainter.h"

namespace df {

namespace {

constexpr uint64_t kRasterKeepFrames = 120;  // a sprite raster of a size not drawn this long is dropped
constexpr int kMaxRaster = 4096;
constexpr float kHugeBlit = 2;  // canvases a blit may span before only its visible part is drawn
constexpr size_t kExactRastersPerFrame = 1;  // made in place of shipped stand-ins before each frame

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Raster sizes come in steps of about 6%, so a sprite that grows a little reuses its raster
// (drawn slightly smaller) instead of being rasterised again every frame.
int RasterSize(float pixels) {
    int n = std::clamp(static_cast<int>(std::ceil(pixels)), 1, kMaxRaster);
    int step = 1;
    while ((n >> 4) >= step * 2) step *= 2;
    return std::min((n + step - 1) / step * step, kMaxRaster);
}

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), s.end() - suffix.size(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The size an SVG gives itself, as the rasteriser reads it: width="160" height="90" in plain
// pixels ("px" allowed), or without those a viewBox of whole width and height. False when it says
// it another way (units, percentages); then it has to be drawn to learn it.
bool SvgSize(std::string_view svg, int& w, int& h) {
    size_t start = svg.find("<svg");
    size_t end = start == std::string_view::npos ? start : svg.find('>', start);
    if (end == std::string_view::npos) return false;
    std::string_view tag = svg.substr(start, end - start);
    // The value of an attribute of the tag; `found` false when it is absent.
    auto attribute = [tag](std::string_view name, bool& found) {
        found = false;
        for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
            size_t q = at + name.size();
            if (!std::isspace(static_cast<unsigned char>(tag[at - 1])) || q + 1 >= tag.size() || tag[q] != '=')
                continue;  // part of another name, e.g. stroke-width
            found = true;
            size_t close = tag[q + 1] == '"' || tag[q + 1] == '\'' ? tag.find(tag[q + 1], q + 2) : std::string_view::npos;
            return close == std::string_view::npos ? std::string_view() : tag.substr(q + 2, close - q - 2);
        }
        return std::string_view();
    };
    auto whole = [](std::string_view text, int& out) {
        auto [past, error] = std::from_chars(text.data(), text.data() + text.size(), out);
        return error == std::errc() && past == text.data() + text.size() && out > 0;
    };
    bool hasW = false, hasH = false;
    std::string_view width = attribute("width", hasW), height = attribute("height", hasH);
    if (hasW || hasH) {
        if (width.ends_with("px")) width.remove_suffix(2);
        if (height.ends_with("px")) height.remove_suffix(2);
        return hasW && hasH && whole(width, w) && whole(height, h);
    }
    bool hasBox = false;
    std::string_view box = attribute("viewBox", hasBox);
    std::string_view parts[4];
    for (auto& part : parts) {
        size_t first = box.find_first_not_of(" ,");
        if (first == std::string_view::npos) return false;
        box.remove_prefix(first);
        size_t last = std::min(box.find_first_of(" ,"), box.size());
        part = box.substr(0, last);
        box.remove_prefix(last);
    }
    return box.find_first_not_of(" ,") == std::string_view::npos && whole(parts[2], w) && whole(parts[3], h);
}

Placement PlaceOnCanvas(const Widget& widget) {
    const Transform& t = widget.transform();
    Vec3 scale = t.lossyScale();
    const Vec2 size = widget.size;
    return {t.position().xy() + Vec2{widget.ScreenShift(), 0}, std::abs(size.x * scale.x), std::abs(size.y * scale.y), t.rotation(),
            scale.x < 0, scale.y < 0, std::abs(scale.y)};
}

Placement PlaceInWorld(const Transform& t, Vec2 size, const Camera& camera) {
    Vec3 scale = t.lossyScale();
    float ppu = camera.PixelsPerUnit();
    return {camera.WorldToScreenPoint(t.position()), std::abs(size.x * scale.x) * ppu,
            std::abs(size.y * scale.y) * ppu, t.rotation(), scale.x < 0, scale.y < 0, std::abs(scale.y) * ppu};
}

// The rasters the build made: $DRAKEFEAST_RASTERS when set (empty for none), else rasters/ of
// the made folder when the build made one, else of the data folder (installed, or packed in a page).
std::string ShippedRasters(const EngineOptions& options) {
    if (const char* chosen = std::getenv("DRAKEFEAST_RASTERS")) return chosen;
    std::error_code error;
    std::string made = options.madeDir + "/rasters";
    if (!options.madeDir.empty() && std::filesystem::is_directory(made, error)) return made;
    return (options.dataDir.empty() ? std::string(".") : options.dataDir) + "/rasters";
}

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

struct Renderer::Impl final : PaintTarget {
    SDL_Renderer* target;
    uint64_t frame_ = 0;
    int scene = -1;  // the engine's scene at the last draw
    float pixelScale_ = 1;  // output pixels per canvas pixel
    Screen screen_;         // the engine's at the last draw
    std::string dataDir, assetsDir;

    struct Raster {
        int w, h;  // the box asked of the rasteriser
        SDL_Texture* texture;
        uint64_t lastUsed;
        bool standIn = false;  // a shipped raster of a nearby size, until the exact one is made
    };
    struct SpriteAsset {
        bool missing = false;
        std::string svg;  // the file, kept for rasterising at new sizes
        uint64_t key = 0;  // of its text, in the raster cache
        int naturalW = 0, naturalH = 0;
        bool drawn = false;  // an SVG whose size was read from its text: drawn once, or found kept
        SDL_Texture* png = nullptr;
        std::vector<Raster> rasters;
    };
    std::unordered_map<std::string, SpriteAsset, StringHash, std::equal_to<>> sprites;

    std::unordered_set<std::string, StringHash, std::equal_to<>> reported;
    RasterCache rasterCache;
    struct StandIn {
        std::string path;
        int w, h;  // the box the exact raster is asked at
    };
    std::vector<StandIn> standInsDrawn;  // oldest first
    bool exactOnly = false;  // a screenshot shows the rasters the player will see
    std::function<void(PaintTarget&)> overlay;
    WidgetPainter widgets{*this};  // last: it may report as it starts

    explicit Impl(SDL_Renderer* r) : target(r) {}

    ~Impl() {
        for (auto& [path, asset] : sprites) {
            if (asset.png) SDL_DestroyTexture(asset.png);
            for (auto& r : asset.rasters) SDL_DestroyTexture(r.texture);
        }
    }

    // ---- what widgets are drawn with ----

    float pixelScale() const override { return pixelScale_; }
    const Screen& screen() const override { return screen_; }
    uint64_t frame() const override { return frame_; }

    void Report(std::string_view key, const std::string& message) override {
        if (reported.contains(key)) return;
        reported.emplace(key);
        std::fprintf(stderr, "%s\n", message.c_str());
    }

    SDL_Texture* MakeTexture(SDL_Surface* surface) override {
        return Blended(SDL_CreateTextureFromSurface(target, surface));
    }

    // Every sprite texture blends and scales smoothly; null stays null.
    static SDL_Texture* Blended(SDL_Texture* t) {
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    }

    // A kept raster read straight into a texture like MakeTexture's.
    struct TextureSink final : RasterSink {
        Impl& impl;
        SDL_Texture* texture = nullptr;
        int width = 0;
        explicit TextureSink(Impl& i) : impl(i) {}
        bool Begin(int w, int h) override {
            texture = Blended(SDL_CreateTexture(impl.target, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h));
            width = w;
            return texture != nullptr;
        }
        bool Rows(int y, int rows, const unsigned char* pixels) override {
            const SDL_Rect strip{0, y, width, rows};
            return SDL_UpdateTexture(texture, &strip, pixels, 4 * width) == 0;
        }
        void Abandon() override {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
    };

    // ---- frame ----

    void Draw(Engine& engine) {
        ++frame_;
        // Another scene draws other sprites: the last one's rasters go first, so that the two
        // sets never add up (a raster wanted again comes back from the raster cache).
        const bool newScene = engine.activeSceneIndex() != scene;
        if (newScene) {
            scene = engine.activeSceneIndex();
            DropRasters();
        }
        // Before this frame, not after the last: the frame that drew the stand-ins is shown first.
        MakeExactRasters(kExactRastersPerFrame);
        if (assetsDir.empty() || dataDir != engine.options().dataDir) {
            dataDir = engine.options().dataDir;
            assetsDir = (dataDir.empty() ? std::string(".") : dataDir) + "/assets/";
            rasterCache.Ship(ShippedRasters(engine.options()));
        }
        FitScreen(engine.screen());

        // Clearing covers the letterbox bars too; the drawn area gets the camera's colour. A
        // screen of a shape the drawn area fills keeps no bars: the part pixel that rounding the
        // scale leaves at an edge gets the camera's colour too.
        const Camera* camera = engine.mainCamera();
        Color bg = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
        const Color bars = Filled() ? bg : Color{0, 0, 0, 1};
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(target, Channel(bars.r), Channel(bars.g), Channel(bars.b), 255);
        SDL_RenderClear(target);
        SDL_SetRenderDrawColor(target, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
        SDL_RenderFillRect(target, nullptr);
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        // The driver lets the textures the last frame drew go only once it draws again: the clear
        // goes to it before the new scene's rasters are made.
        if (newScene) SDL_RenderFlush(target);

        if (camera) {
            for (SpriteRenderer* s : engine.graphics().DrawOrder()) DrawSpriteRenderer(*s, *camera);
            const float ppu = camera->PixelsPerUnit();
            engine.particles().ForEach(false, [&](const ParticleView& p) {
                DrawParticle(p, camera->WorldToScreenPoint({p.centre.x, p.centre.y, 0}), p.size * ppu);
            });
        }
        engine.ui().ForEachWidget([&](Widget& widget, const Canvas* canvas) {
            if (canvas) widgets.Draw(widget, PlaceOnCanvas(widget));
            else if (camera) widgets.Draw(widget, PlaceInWorld(widget.transform(), widget.size, *camera));
        });
        engine.particles().ForEach(true, [&](const ParticleView& p) { DrawParticle(p, p.centre, p.size); });
        widgets.DrawNotices(engine.notices());
        if (overlay) overlay(*this);
        Evict();
    }

    // The output shows the screen's drawn area (the canvas and its margins), scaled to fit.
    void FitScreen(const Screen& screen) {
        screen_ = screen;
        const int w = static_cast<int>(screen.width()), h = static_cast<int>(kCanvasHeight);
        int lw = 0, lh = 0;
        SDL_RenderGetLogicalSize(target, &lw, &lh);
        if (lw != w || lh != h) SDL_RenderSetLogicalSize(target, w, h);
        float sx = 1, sy = 1;
        SDL_RenderGetScale(target, &sx, &sy);
        pixelScale_ = sx > 0 ? sx : 1;
    }

    // The drawn area fills the output but for less than an output pixel on a side.
    bool Filled() const {
        int outW = 0, outH = 0;
        if (SDL_GetRendererOutputSize(target, &outW, &outH) != 0) return false;
        return outW - screen_.width() * pixelScale_ < 1 && outH - kCanvasHeight * pixelScale_ < 1;
    }

    void DropRasters() {
        for (auto& [path, asset] : sprites) {
            for (const Raster& r : asset.rasters) SDL_DestroyTexture(r.texture);
            asset.rasters.clear();
        }
        standInsDrawn.clear();
    }

    // The exact rasters of up to `count` stand-ins still drawn, from the ones drawn first: a
    // frame is never held up by more than that, and what the player sees is sharp a few frames on.
    void MakeExactRasters(size_t count) {
        size_t made = 0, next = 0;
        for (; next < standInsDrawn.size() && made < count; ++next) {
            const StandIn& wanted = standInsDrawn[next];
            auto it = sprites.find(wanted.path);
            if (it == sprites.end()) continue;
            for (Raster& r : it->second.rasters)
                if (r.standIn && r.w == wanted.w && r.h == wanted.h) {
                    MakeExact(it->second, r);
                    ++made;
                }
        }
        standInsDrawn.erase(standInsDrawn.begin(), standInsDrawn.begin() + static_cast<std::ptrdiff_t>(next));
    }

    void Evict() {
        widgets.DropUnused();
        if (frame_ % 30 != 0) return;
        for (auto& [path, asset] : sprites)
            std::erase_if(asset.rasters, [this](const Raster& r) {
                if (frame_ - r.lastUsed <= kRasterKeepFrames) return false;
                SDL_DestroyTexture(r.texture);
                return true;
            });
    }

    // ---- sprites ----

    void DrawSpriteRenderer(const SpriteRenderer& s, const Camera& camera) {
        if (!s.sprite || s.color.a <= 0) return;
        Placement p = PlaceInWorld(s.transform(), s.size, camera);
        p.flipH = p.flipH != s.flipX;
        DrawSprite(s.sprite, p, s.color, false);
    }

    void DrawParticle(const ParticleView& p, Vec2 centre, float pixels) {
        if (p.alpha <= 0 || pixels <= 0) return;
        DrawSprite(*p.sprite, {centre, pixels, pixels, p.degrees, false, false, 1}, {1, 1, 1, p.alpha}, true);
    }

    void DrawSprite(const Sprite& sprite, Placement p, Color tint, bool preserveAspect) override {
        if (p.w <= 0 || p.h <= 0 || OffScreen(p, screen_)) return;
        SpriteAsset& asset = Asset(sprite.path());
        SDL_Texture* texture = nullptr;
        if (!asset.missing) {
            if (preserveAspect && asset.naturalW > 0 && asset.naturalH > 0) {
                float aspect = static_cast<float>(asset.naturalW) / asset.naturalH;
                if (p.w / p.h > aspect) p.w = p.h * aspect;
                else p.h = p.w / aspect;
            }
            texture = asset.png ? asset.png : RasterFor(asset, sprite.path(), p.w * pixelScale_, p.h * pixelScale_);
        }
        if (texture) Blit(texture, p, tint);
        else FillQuad(p, {1, 0, 1, 1});
    }

    SpriteAsset& Asset(const std::string& path) {
        if (auto it = sprites.find(path); it != sprites.end()) return it->second;
        SpriteAsset& asset = sprites[path];
        std::string file = assetsDir + path;
        std::string problem;
        if (EndsWithNoCase(path, ".svg")) {
            const bool read = ReadWholeFile(file, asset.svg);
            asset.key = RasterCache::KeyOf(asset.svg);
            if (!read) problem = "cannot be read";
            // Whether it draws is learnt from its first raster: a kept one needs no SVG drawn.
            else if (!SvgSize(asset.svg, asset.naturalW, asset.naturalH)) problem = Drawable(asset);
        } else if (SDL_Surface* image = IMG_Load(file.c_str())) {
            asset.naturalW = image->w;
            asset.naturalH = image->h;
            asset.png = MakeTexture(image);
            SDL_FreeSurface(image);
            if (!asset.png) problem = std::string("cannot be made a texture (") + SDL_GetError() + ")";
        } else {
            problem = std::string("cannot be loaded (") + IMG_GetError() + ")";
        }
        if (!problem.empty()) Missing(path, asset, problem);
        return asset;
    }

    void Missing(const std::string& path, SpriteAsset& asset, const std::string& problem) {
        const std::string file = assetsDir + path;
        asset.missing = true;
        asset.svg.clear();
        Report(file, "sprite " + file + ": " + problem + "; drawn as a magenta box");
    }

    // Empty when the SVG draws (its natural size then known); else why not.
    static std::string Drawable(SpriteAsset& asset) {
        if (SDL_Surface* tiny = asset.naturalW > 0 ? Rasterise(asset.svg, 1, 1) : nullptr) {
            SDL_FreeSurface(tiny);  // its size is written in it, so drawn this small
        } else if (SDL_Surface* natural = Rasterise(asset.svg, 0, 0)) {
            asset.naturalW = natural->w;
            asset.naturalH = natural->h;
            SDL_FreeSurface(natural);
        } else {
            return std::string("is not a drawable SVG (") + IMG_GetError() + ")";
        }
        asset.drawn = true;
        return {};
    }

    static SDL_Surface* Rasterise(const std::string& svg, int w, int h) {
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        if (!rw) return nullptr;
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        return s;
    }

    SDL_Texture* RasterFor(SpriteAsset& asset, const std::string& path, float pixelsW, float pixelsH) {
        int w = RasterSize(pixelsW), h = RasterSize(pixelsH);
        // The rasteriser keeps the drawing's proportions and fits the asked box, so ask for one
        // that makes the raster at least w x h; a stretched sprite is then only ever shrunk.
        // Sizes that ask for the same box share its raster (a blinking eye, a bar filling up).
        float aspect = static_cast<float>(asset.naturalW) / asset.naturalH;
        int askW = std::min(kMaxRaster, std::max(w, static_cast<int>(std::ceil(h * aspect))));
        int askH = std::min(kMaxRaster, std::max(h, static_cast<int>(std::ceil(w / aspect))));
        for (Raster& r : asset.rasters)
            if (r.w == askW && r.h == askH) {
                r.lastUsed = frame_;
                if (r.standIn && exactOnly) MakeExact(asset, r);
                return r.texture;
            }
        TextureSink kept{*this};
        bool standIn = false;
        if (!rasterCache.Load(asset.key, askW, askH, kept) && !exactOnly) {
            int nearW = askW, nearH = askH;
            standIn = rasterCache.LoadNearby(asset.key, nearW, nearH, kept);
        }
        SDL_Texture* texture = kept.texture;
        if (!texture) texture = MakeRaster(asset, askW, askH);
        if (!texture && !asset.drawn) {
            // The first raster failed: a drawing that never draws is missing, not too big.
            if (std::string problem = Drawable(asset); !problem.empty()) {
                Missing(path, asset, problem);
                return nullptr;
            }
        }
        asset.drawn = asset.drawn || texture != nullptr;
        if (!texture) {
            Report(path + "@" + std::to_string(w) + "x" + std::to_string(h),
                   "sprite " + assetsDir + path + ": cannot be drawn at " + std::to_string(w) + "x" + std::to_string(h) +
                       " (" + SDL_GetError() + "); drawn as a magenta box");
            return nullptr;
        }
        asset.rasters.push_back({askW, askH, texture, frame_, standIn});
        if (standIn) standInsDrawn.push_back({path, askW, askH});
        return texture;
    }

    // A stand-in no more: a failed one keeps its stand-in and is not tried again every frame.
    void MakeExact(const SpriteAsset& asset, Raster& r) {
        if (SDL_Texture* exact = MakeRaster(asset, r.w, r.h)) {
            SDL_DestroyTexture(r.texture);
            r.texture = exact;
        }
        r.standIn = false;
    }

    // The SVG drawn at the asked box, kept in the raster cache; null when it cannot be.
    SDL_Texture* MakeRaster(const SpriteAsset& asset, int askW, int askH) {
        SDL_Surface* surface = Rasterise(asset.svg, askW, askH);
        if (!surface) return nullptr;
        rasterCache.Save(asset.key, askW, askH, surface);
        SDL_Texture* texture = MakeTexture(surface);
        SDL_FreeSurface(surface);
        return texture;
    }

    // ---- primitives (canvas coordinates, y up; SDL's y goes down and starts at the screen's left edge) ----

    void Blit(SDL_Texture* texture, const Placement& p, Color tint) override {
        SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
        SDL_SetTextureAlphaMod(texture, Channel(tint.a));
        SDL_FRect dst{p.centre.x + screen_.margin - p.w / 2, kCanvasHeight - p.centre.y - p.h / 2, p.w, p.h};
        int flip = (p.flipH ? SDL_FLIP_HORIZONTAL : 0) | (p.flipV ? SDL_FLIP_VERTICAL : 0);
        SDL_Rect part;
        const SDL_Rect* src = nullptr;
        if (p.degrees == 0 && (dst.w > kHugeBlit * kCanvasWidth || dst.h > kHugeBlit * kCanvasHeight)) {
            if (!VisiblePart(texture, p, screen_, dst, part)) return;
            src = &part;
        }
        SDL_RenderCopyExF(target, texture, src, &dst, -p.degrees, nullptr, static_cast<SDL_RendererFlip>(flip));
    }

    // A blit many times the canvas's size would cost a scaled copy of all of it (the software
    // renderer makes one): only the source pixels that land on the screen go, whole pixels of the
    // texture at the very places they would have had. False when nothing of it is on the screen.
    static bool VisiblePart(SDL_Texture* texture, const Placement& p, const Screen& screen, SDL_FRect& dst, SDL_Rect& src) {
        const SDL_FRect canvas{0, 0, screen.width(), kCanvasHeight};
        SDL_FRect seen;
        if (!SDL_IntersectFRect(&dst, &canvas, &seen)) return false;
        int tw = 0, th = 0;
        if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return false;
        // Texture pixels per canvas pixel along each side, and the seen span in texture pixels,
        // counted from the side the texture starts on (the far one when mirrored).
        const float sx = tw / dst.w, sy = th / dst.h;
        float from = seen.x - dst.x, to = from + seen.w;
        if (p.flipH) std::tie(from, to) = std::pair{dst.w - to, dst.w - from};
        const int left = std::clamp(static_cast<int>(std::floor(from * sx)), 0, tw);
        const int right = std::clamp(static_cast<int>(std::ceil(to * sx)), left, tw);
        from = seen.y - dst.y, to = from + seen.h;
        if (p.flipV) std::tie(from, to) = std::pair{dst.h - to, dst.h - from};
        const int top = std::clamp(static_cast<int>(std::floor(from * sy)), 0, th);
        const int bottom = std::clamp(static_cast<int>(std::ceil(to * sy)), top, th);
        if (right <= left || bottom <= top) return false;
        src = {left, top, right - left, bottom - top};
        const float x0 = p.flipH ? tw - right : left, y0 = p.flipV ? th - bottom : top;
        dst = {dst.x + x0 / sx, dst.y + y0 / sy, src.w / sx, src.h / sy};
        return true;
    }

    void FillPolygon(const Placement& p, const Vec2* points, int count, Color color) override {
        constexpr int kMax = 64;
        count = std::min(count, kMax);
        SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
        std::array<SDL_Vertex, kMax> vertices;
        std::array<int, kMax * 3> indices;
        for (int i = 0; i < count; ++i) {
            Vec2 local{p.flipH ? -points[i].x : points[i].x, p.flipV ? -points[i].y : points[i].y};
            Vec2 at = p.centre + Turn(local, p.degrees);
            vertices[i] = {{at.x + screen_.margin, kCanvasHeight - at.y}, c, {0, 0}};
        }
        int n = 0;
        for (int i = 1; i + 1 < count; ++i) {
            indices[n++] = 0;
            indices[n++] = i;
            indices[n++] = i + 1;
        }
        SDL_RenderGeometry(target, nullptr, vertices.data(), count, indices.data(), n);
    }

    void FillQuad(const Placement& p, Color color) override {
        const Vec2 corners[4] = {{-p.w / 2, -p.h / 2}, {p.w / 2, -p.h / 2}, {p.w / 2, p.h / 2}, {-p.w / 2, p.h / 2}};
        FillPolygon(p, corners, 4, color);
    }

};

Renderer::Renderer(SDL_Renderer* target) : impl_(std::make_unique<Impl>(target)) {}
Renderer::~Renderer() = default;

void Renderer::Draw(Engine& engine) { impl_->Draw(engine); }

void Renderer::SetOverlay(std::function<void(PaintTarget&)> overlay) { impl_->overlay = std::move(overlay); }

namespace {

// The PNG in memory: SDL_image's writer does not check its own writes to a file (a full disk
// leaves an empty file and reports success), so the file is written where every write is checked.
bool EncodePng(SDL_Surface* image, std::string& png) {
    SDL_RWops* out = SDL_AllocRW();
    if (!out) return false;
    out->hidden.unknown.data1 = &png;
    out->write = [](SDL_RWops* rw, const void* bytes, size_t size, size_t count) -> size_t {
        auto* into = static_cast<std::string*>(rw->hidden.unknown.data1);
        into->append(static_cast<const char*>(bytes), size * count);
        return count;
    };
    out->size = [](SDL_RWops* rw) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
    };
    out->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return SDL_SetError("a PNG in memory is written in order"); };
    out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    out->close = [](SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    };
    return IMG_SavePNG_RW(image, out, 1) == 0 && !png.empty();
}

}  // namespace

bool Renderer::Capture(Engine& engine, const std::string& path) {
    SDL_Renderer* target = impl_->target;
    impl_->exactOnly = true;
    Draw(engine);
    impl_->exactOnly = false;
    // SDL reads the drawn area (inside any letterbox bars) in output pixels.
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(target, &outW, &outH) != 0 || outW <= 0 || outH <= 0) {
        std::fprintf(stderr, "screenshot %s: no output to read (%s)\n", path.c_str(), SDL_GetError());
        return false;
    }
    float sx = 1, sy = 1;
    SDL_RenderGetScale(target, &sx, &sy);
    const float drawnWidth = impl_->screen_.width();
    int w = std::clamp(static_cast<int>(std::floor(drawnWidth * static_cast<double>(sx) + 1e-3)), 1, outW);
    int h = std::clamp(static_cast<int>(std::floor(kCanvasHeight * static_cast<double>(sy) + 1e-3)), 1, outH);
    const int pitch = outW * 3;
    std::vector<unsigned char> pixels(static_cast<size_t>(pitch) * outH);
    if (SDL_RenderReadPixels(target, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), pitch) != 0) {
        std::fprintf(stderr, "screenshot %s: cannot read the frame (%s)\n", path.c_str(), SDL_GetError());
        return false;
    }
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 24, pitch, SDL_PIXELFORMAT_RGB24);
    std::string png;
    bool encoded = image && EncodePng(image, png);
    if (image) SDL_FreeSurface(image);
    if (!encoded) {
        std::fprintf(stderr, "screenshot %s: cannot make the PNG (%s)\n", path.c_str(), IMG_GetError());
        return false;
    }
    std::string why;
    if (WriteWholeFile(path, png, why)) return true;
    std::fprintf(stderr, "screenshot %s: cannot write the PNG (%s)\n", path.c_str(), why.c_str());
    return false;
}

}  // namespace df
