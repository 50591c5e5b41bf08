#pragma once
// Rasters of SVG sprites kept on disk between runs, in $XDG_CACHE_HOME/drakefeast/rasters (else
// ~/.cache/...): reading a raster's pixels costs far less than drawing the SVG again, so a start
// after the first shows its first frame sooner. An entry is found by the SVG's text, the
// rasteriser's version and the size asked for, so an edited asset is simply drawn anew. The
// folder is emptied when a raster would take it past kMaxBytes. Any failure (no folder, a damaged
// file) just means drawing the SVG.
//
// In a browser the folder is in memory (the page's file system) and gone with the page: there
// it saves drawing a scene's sprites again when the player comes back to it, and its cap is
// what it may add to the heap.
#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace df {

class RasterCache {
public:
#ifdef __EMSCRIPTEN__
    static constexpr uint64_t kMaxBytes = 12ull << 20;
#else
    static constexpr uint64_t kMaxBytes = 64ull << 20;
#endif
    static constexpr int kMaxPixels = 2048 * 2048;  // larger rasters are not kept

    // The user's cache folder; `folder` instead when not empty (tests), holding at most maxBytes.
    explicit RasterCache(std::string folder = {}, uint64_t maxBytes = kMaxBytes);

    static uint64_t KeyOf(std::string_view svg);
    // The raster made when the SVG was asked for at w x h (it keeps its proportions, so it may
    // be smaller), as an RGBA surface the caller frees; null when there is none.
    SDL_Surface* Load(uint64_t key, int w, int h) const;
    void Save(uint64_t key, int w, int h, SDL_Surface* raster);
    const std::string& folder() const { return folder_; }

private:
    std::string PathOf(uint64_t key, int w, int h) const;
    std::string folder_;  // empty: no cache
    uint64_t maxBytes_;
    bool checked_ = false;  // the folder was made and its size checked (on the first save)
    uint64_t bytes_ = 0;    // in the folder, as far as this cache knows
};

}  // namespace df
