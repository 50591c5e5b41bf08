/*
 * Keeps each drawn raster as one file of raw RGBA pixels behind a small header, so that a later
 * request can read it back. The caller takes a key from the SVG's text and passes it to both Load
 * and Save with the box it asked for; key and box make the file's name, while the header holds the
 * size the raster really has. Load changes no state, whereas Save keeps a running count of the
 * folder's bytes and empties the folder when the next file would pass the cap.
 */
#include "platform/backend/RasterCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/Fnv1a.h"

namespace fs = std::filesystem;

namespace df {

namespace {

constexpr char kMagic[8] = {'D', 'F', 'R', 'A', 'S', 'T', 'R', '1'};

// Written and read as it lies in memory: 16 bytes, in the machine's own byte order.
struct Header {
    char magic[8];
    uint32_t w, h;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string UserCacheFolder() {
    // Relative values are to be ignored, as the XDG base directory rules say.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        return (fs::path(xdg) / "drakefeast" / "rasters").string();
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return (fs::path(home) / ".cache" / "drakefeast" / "rasters").string();
    // An empty folder name turns the cache off: Load and Save return at once.
    return {};
}

}  // namespace

RasterCache::RasterCache(std::string folder, uint64_t maxBytes)
    : folder_(folder.empty() ? UserCacheFolder() : std::move(folder)), maxBytes_(maxBytes) {}

uint64_t RasterCache::KeyOf(std::string_view svg) {
    // Another rasteriser may draw the same SVG a little differently.
    const SDL_version* v = IMG_Linked_Version();
    char version[32];
    std::snprintf(version, sizeof version, "SDL_image %d.%d.%d\n", v->major, v->minor, v->patch);
    // The version's hash seeds the text's, so a change in either gives another key.
    return Fnv1a(svg, Fnv1a(version));
}

std::string RasterCache::PathOf(uint64_t key, int w, int h) const {
    // Key 0x2a at 130 x 100 gives "000000000000002a-130x100.rgba".
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.rgba", static_cast<unsigned long long>(key), w, h);
    return folder_ + "/" + name;
}

SDL_Surface* RasterCache::Load(uint64_t key, int w, int h) const {
    if (folder_.empty() || w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > kMaxPixels) return nullptr;
    File f(std::fopen(PathOf(key, w, h).c_str(), "rb"));
    Header header;
    // The size is bounded before it is used, so a damaged header can't ask for more than 16 MiB of
    // pixels.
    if (!f || std::fread(&header, sizeof header, 1, f.get()) != 1 || std::memcmp(header.magic, kMagic, 8) != 0 ||
        header.w == 0 || header.h == 0 || static_cast<uint64_t>(header.w) * header.h > kMaxPixels)
        return nullptr;
    w = static_cast<int>(header.w);
    h = static_cast<int>(header.h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* pixels = static_cast<unsigned char*>(s->pixels);
    // Row by row, as the surface's pitch may be wider than 4 * w bytes; a file that ends early
    // gives null.
    for (int y = 0; y < h; ++y)
        if (std::fread(pixels + static_cast<size_t>(y) * s->pitch, 4, w, f.get()) != static_cast<size_t>(w)) {
            SDL_FreeSurface(s);
            return nullptr;
        }
    return s;
}

void RasterCache::Save(uint64_t key, int w, int h, SDL_Surface* raster) {
    if (folder_.empty() || !raster || static_cast<int64_t>(raster->w) * raster->h > kMaxPixels) return;
    std::error_code error;
    if (!checked_) {
        // Set before the work, so a folder that can't be made is not tried again at each save.
        checked_ = true;
        fs::create_directories(folder_, error);
        bytes_ = 0;
        for (const auto& entry : fs::directory_iterator(folder_, error))
            if (entry.is_regular_file(error)) bytes_ += entry.file_size(error);
    }
    // Past the cap the folder starts again: what stays in use is drawn anew and kept once more.
    const uint64_t size = sizeof(Header) + 4ull * raster->w * raster->h;
    // A 100 x 50 raster counts 16 + 20000 = 20016 bytes; reaching the cap exactly is still
    // allowed.
    if (bytes_ + size > maxBytes_) {
        for (const auto& entry : fs::directory_iterator(folder_, error)) fs::remove(entry.path(), error);
        bytes_ = 0;
    }
    SDL_Surface* rgba = raster->format->format == SDL_PIXELFORMAT_RGBA32
                            ? raster
                            : SDL_ConvertSurfaceFormat(raster, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    // Written aside, then moved in place: a reader never sees half a file.
    std::string path = PathOf(key, w, h);
    // The process id keeps two running games from writing the same part file.
    std::string part = path + "." + std::to_string(getpid());
    bool written = false;
    if (File f{std::fopen(part.c_str(), "wb")}) {
        Header header;
        std::memcpy(header.magic, kMagic, 8);
        header.w = static_cast<uint32_t>(rgba->w);
        header.h = static_cast<uint32_t>(rgba->h);
        written = std::fwrite(&header, sizeof header, 1, f.get()) == 1;
        const auto* pixels = static_cast<const unsigned char*>(rgba->pixels);
        for (int y = 0; written && y < rgba->h; ++y)
            written = std::fwrite(pixels + static_cast<size_t>(y) * rgba->pitch, 4, rgba->w, f.get()) ==
                      static_cast<size_t>(rgba->w);
        // Flushing here brings out a failed buffered write while it can still stop the rename.
        written = std::fflush(f.get()) == 0 && written;
    }
    // Only a converted copy is freed; the raster stays the caller's.
    if (rgba != raster) SDL_FreeSurface(rgba);
    if (written) fs::rename(part, path, error);
    if (!written || error) fs::remove(part, error);
    else bytes_ += size;
}

}  // namespace df
