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
//
// Rasters the build made (the first scene's, at the sizes a window or a phone draws them) lie in
// a shipped folder of the same layout, read only: a first start ever, or a first visit to the
// page, shows its first frame without drawing an SVG. The user's folder is looked in first.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SDL_Surface;

namespace df {

// Where a raster's pixels go as they are read: a strip of rows at a time, so that a large raster
// is never held twice (read whole, then copied into its texture).
class RasterSink {
public:
    virtual ~RasterSink() = default;
    virtual bool Begin(int w, int h) = 0;  // false when it cannot take a raster of that size
    // RGBA rows from y down, 4 * w bytes each without padding.
    virtual bool Rows(int y, int rows, const unsigned char* pixels) = 0;
    virtual void Abandon() = 0;  // after Begin, when the file ends short or Rows failed
};

class RasterCache {
public:
#ifdef __EMSCRIPTEN__
    static constexpr uint64_t kMaxBytes = 12ull << 20;
#else
    static constexpr uint64_t kMaxBytes = 64ull << 20;
#endif
    static constexpr int kMaxPixels = 2048 * 2048;  // larger rasters are not kept

    // How far a shipped raster's size may be from the one asked for to stand in for it.
    static constexpr float kNearby = 1.12f;

    // The user's cache folder; `folder` instead when not empty (tests), holding at most maxBytes.
    explicit RasterCache(std::string folder = {}, uint64_t maxBytes = kMaxBytes);

    // The folder of shipped rasters (none when empty or not there); its names are read now.
    void Ship(const std::string& folder);

    static uint64_t KeyOf(std::string_view svg);
    // The raster made when the SVG was asked for at w x h (it keeps its proportions, so it may
    // be smaller), as an RGBA surface the caller frees; null when there is none.
    SDL_Surface* Load(uint64_t key, int w, int h) const;
    // The same raster handed to the sink; false when there is none (or the sink did not take it).
    bool Load(uint64_t key, int w, int h, RasterSink& sink) const;
    // A shipped raster of the SVG asked at a size within kNearby of w x h on both sides, to be
    // drawn scaled until the exact one is made: the smallest of those at least w x h, else the
    // largest. Its asked size goes into w and h. Null when there is none.
    SDL_Surface* LoadNearby(uint64_t key, int& w, int& h) const;
    bool LoadNearby(uint64_t key, int& w, int& h, RasterSink& sink) const;
    void Save(uint64_t key, int w, int h, SDL_Surface* raster);
    const std::string& folder() const { return folder_; }

private:
    static std::string PathOf(const std::string& folder, uint64_t key, int w, int h);
    std::string folder_;  // empty: no cache
    std::string shipped_;
    std::map<uint64_t, std::vector<std::pair<int, int>>> shippedSizes_;  // asked sizes, by key
    uint64_t maxBytes_;
    bool checked_ = false;  // the folder was made and its size checked (on the first save)
    uint64_t bytes_ = 0;    // in the folder, as far as this cache knows
};

}  // namespace df
