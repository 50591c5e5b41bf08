#pragma once
// A screenshot read back for tests, addressed in canvas pixels (origin bottom-left, y up)
// whatever size it was taken at. A picture wider than 16:9 shows the screen's margins beside the
// canvas (platform/Screen.h): the canvas is its middle, 720 canvas pixels high.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/Input.h"
#include "platform/Math.h"

namespace df {

struct Rgb {
    int r, g, b;
};

class Picture {
public:
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // A pixel by its own coordinates (origin top-left).
    Rgb Pixel(int px, int py) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + py * surface_->pitch + px * 3;
        return {p[0], p[1], p[2]};
    }

    // Picture pixels per canvas pixel across, and the margin beside the canvas in canvas pixels.
    float scaleX() const { return surface_->w / (kCanvasWidth + 2 * margin()); }
    float margin() const {
        const float drawn = surface_->w * kCanvasHeight / surface_->h;
        return drawn > kCanvasWidth + 1 ? (drawn - kCanvasWidth) / 2 : 0;
    }

    // The pixel showing a canvas point (x may lie in the margins, from -margin()).
    Rgb At(float x, float y) const {
        int px = std::clamp(static_cast<int>((x + margin()) * scaleX()), 0, surface_->w - 1);
        int py = std::clamp(static_cast<int>((kCanvasHeight - y) * surface_->h / kCanvasHeight), 0, surface_->h - 1);
        return Pixel(px, py);
    }

    // One colour all over (sampled every third canvas pixel).
    bool Flat() const {
        Rgb first = At(0, kCanvasHeight - 1);
        for (float y = 0; y < kCanvasHeight; y += 3)
            for (float x = 0; x < kCanvasWidth; x += 3) {
                Rgb c = At(x, y);
                if (c.r != first.r || c.g != first.g || c.b != first.b) return false;
            }
        return true;
    }

    // Canvas points of a rectangle, one per canvas pixel, whose colour matches.
    int Count(Vec2 min, Vec2 max, const std::function<bool(Rgb)>& match) const {
        int n = 0;
        for (float y = min.y; y < max.y; y += 1)
            for (float x = min.x; x < max.x; x += 1) n += match(At(x, y));
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace df
