#include "platform/backend/RasterCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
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

constexpr size_t kStripBytes = 256 << 10;  // read at a time: the most held beside the sink's copy

// The raster of a file asked at w x h: the rasteriser fits it in that box (to a pixel, as it
// rounds), so a larger header belongs to another file, as does a length other than the header's.
// False when the file is not such a raster.
bool ReadRaster(const std::string& path, int w, int h, RasterSink& sink) {
    File f(std::fopen(path.c_str(), "rb"));
    Header header;
    if (!f || std::fread(&header, sizeof header, 1, f.get()) != 1 || std::memcmp(header.magic, kMagic, 8) != 0 ||
        header.w == 0 || header.h == 0 || static_cast<uint64_t>(header.w) * header.h > RasterCache::kMaxPixels)
        return false;
    const int rw = static_cast<int>(header.w), rh = static_cast<int>(header.h);
    const bool fits = rw <= w + 1 && rh <= h + 1;
    std::error_code error;
    if (!fits || fs::file_size(path, error) != sizeof header + 4ull * rw * rh || error) return false;
    if (!sink.Begin(rw, rh)) return false;
    // Whole strips of rows per read (in a browser each read is a call out of the wasm).
    const size_t row = 4ull * rw;
    const int stripRows = static_cast<int>(std::clamp<size_t>(kStripBytes / row, 1, rh));
    std::vector<unsigned char> strip(row * stripRows);
    for (int y = 0; y < rh; y += stripRows) {
        const int rows = std::min(stripRows, rh - y);
        if (std::fread(strip.data(), row, rows, f.get()) != static_cast<size_t>(rows) || !sink.Rows(y, rows, strip.data())) {
            sink.Abandon();
            return false;
        }
    }
    return true;
}

// A raster read into an RGBA surface.
struct SurfaceSink final : RasterSink {
    SDL_Surface* surface = nullptr;
    bool Begin(int w, int h) override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        return surface != nullptr;
    }
    bool Rows(int y, int rows, const unsigned char* pixels) override {
        const size_t row = 4ull * surface->w;
        for (int i = 0; i < rows; ++i)
            std::memcpy(static_cast<unsigned char*>(surface->pixels) + static_cast<size_t>(y + i) * surface->pitch,
                        pixels + i * row, row);
        return true;
    }
    void Abandon() override {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
};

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

std::string RasterCache::PathOf(const std::string& folder, uint64_t key, int w, int h) {
    char name[64];
    std::snprintf(name, sizeof name, "%016" PRIx64 "-%dx%d.rgba", key, w, h);
    return folder + "/" + name;
}

void RasterCache::Ship(const std::string& folder) {
    shipped_ = folder;
    shippedSizes_.clear();
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) return;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        // Only names this cache writes: a name it would write for another size is another file.
        const std::string name = entry.path().filename().string();
        uint64_t key = 0;
        int w = 0, h = 0;
        if (std::sscanf(name.c_str(), "%16" SCNx64 "-%dx%d", &key, &w, &h) == 3 && w > 0 && h > 0 &&
            name == fs::path(PathOf("", key, w, h)).filename())
            shippedSizes_[key].emplace_back(w, h);
    }
}

SDL_Surface* RasterCache::Load(uint64_t key, int w, int h) const {
    SurfaceSink sink;
    return Load(key, w, h, sink) ? sink.surface : nullptr;
}

bool RasterCache::Load(uint64_t key, int w, int h, RasterSink& sink) const {
    if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > kMaxPixels) return false;
    if (!folder_.empty() && ReadRaster(PathOf(folder_, key, w, h), w, h, sink)) return true;
    auto sizes = shippedSizes_.find(key);
    if (sizes == shippedSizes_.end() || std::find(sizes->second.begin(), sizes->second.end(), std::pair{w, h}) == sizes->second.end())
        return false;
    return ReadRaster(PathOf(shipped_, key, w, h), w, h, sink);
}

SDL_Surface* RasterCache::LoadNearby(uint64_t key, int& w, int& h) const {
    SurfaceSink sink;
    return LoadNearby(key, w, h, sink) ? sink.surface : nullptr;
}

bool RasterCache::LoadNearby(uint64_t key, int& w, int& h, RasterSink& sink) const {
    auto sizes = shippedSizes_.find(key);
    if (w <= 0 || h <= 0 || sizes == shippedSizes_.end()) return false;
    auto within = [&](std::pair<int, int> s) {
        const float rx = static_cast<float>(s.first) / w, ry = static_cast<float>(s.second) / h;
        return rx <= kNearby && ry <= kNearby && rx * kNearby >= 1 && ry * kNearby >= 1;
    };
    auto covers = [&](std::pair<int, int> s) { return s.first >= w && s.second >= h; };
    auto area = [](std::pair<int, int> s) { return static_cast<int64_t>(s.first) * s.second; };
    // Shrinking blurs nothing: the smallest that covers the box first, then the largest of the rest.
    auto better = [&](std::pair<int, int> a, std::pair<int, int> b) {
        if (covers(a) != covers(b)) return covers(a);
        return covers(a) ? area(a) < area(b) : area(a) > area(b);
    };
    std::vector<std::pair<int, int>> near;
    std::copy_if(sizes->second.begin(), sizes->second.end(), std::back_inserter(near), within);
    std::sort(near.begin(), near.end(), better);
    for (auto s : near)
        if (ReadRaster(PathOf(shipped_, key, s.first, s.second), s.first, s.second, sink)) {
            w = s.first;
            h = s.second;
            return true;
        }
    return false;
}

void RasterCache::Save(uint64_t key, int w, int h, SDL_Surface* raster) {
    if (folder_.empty() || !raster || static_cast<int64_t>(raster->w) * raster->h > kMaxPixels) return;
    std::error_code error;
    if (!checked_) {
        checked_ = true;
        fs::create_directories(folder_, error);
        bytes_ = 0;
        for (const auto& entry : fs::directory_iterator(folder_, error))
            if (entry.is_regular_file(error)) bytes_ += entry.file_size(error);
    }
    // Past the cap the folder starts again: what stays in use is drawn anew and kept once more.
    const uint64_t size = sizeof(Header) + 4ull * raster->w * raster->h;
    if (bytes_ + size > maxBytes_) {
        for (const auto& entry : fs::directory_iterator(folder_, error)) fs::remove(entry.path(), error);
        bytes_ = 0;
    }
    SDL_Surface* rgba = raster->format->format == SDL_PIXELFORMAT_RGBA32
                            ? raster
                            : SDL_ConvertSurfaceFormat(raster, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    // Written aside, then moved in place: a reader never sees half a file.
    std::string path = PathOf(folder_, key, w, h);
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
        written = std::fflush(f.get()) == 0 && written;
    }
    if (rgba != raster) SDL_FreeSurface(rgba);
    if (written) fs::rename(part, path, error);
    if (!written || error) fs::remove(part, error);
    else bytes_ += size;
}

}  // namespace df
