#pragma once
// Rasters of SVG sprites kept on disk between runs, in $XDG_CACHE_HOME/drakefeast/rasters (else
// ~/.cache/...): reading a raster's pixels costs far less than drawing the SVG again, so a start
// after the first shows its first frame sooner. An entry is found by the SVG's text, the
// rasteriser's version and the size asked for, so an edited asset is simply drawn anew. The
// folder is emptied when it grows past kMaxBytes. Any failure (no folder, a damaged file) just
// means drawing the SVG.
#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace df {

class RasterCache {
public:
    static constexpr uint64_t kMaxBytes = 64ull << 20;
    static constexpr int kMaxPixels = 2048 * 2048;  // larger rasters are not kept

    // The user's cache folder; `folder` instead when not empty (tests).
    explicit RasterCache(std::string folder = {});

    static uint64_t KeyOf(std::string_view svg);
    // The raster made when the SVG was asked for at w x h (it keeps its proportions, so it may
    // be smaller), as an RGBA surface the caller frees; null when there is none.
    SDL_Surface* Load(uint64_t key, int w, int h) const;
    void Save(uint64_t key, int w, int h, SDL_Surface* raster);
    const std::string& folder() const { return folder_; }

private:
    std::string PathOf(uint64_t key, int w, int h) const;
    std::string folder_;  // empty: no cache
    bool checked_ = false;  // the folder was made and its size checked (on the first save)
};

}  // namespace df
