// Sprite rasters kept on disk between runs: what was saved comes back pixel for pixel, under the
// SVG text and the size it was asked at only; anything damaged or foreign reads as "not kept".
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/backend/RasterCache.h"

namespace df {
namespace {

namespace fs = std::filesystem;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A raster whose every pixel differs, so a row out of place shows.
Surface Raster(int w, int h) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = static_cast<Uint8>(x * 40), p[1] = static_cast<Uint8>(y * 60), p[2] = 7, p[3] = static_cast<Uint8>(200 + x);
        }
    return s;
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

struct RasterCacheTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("drakefeast-raster-cache-" + std::to_string(::getpid()));
    RasterCacheTest() { fs::remove_all(folder); }
    ~RasterCacheTest() override { fs::remove_all(folder); }
    RasterCache cache{folder.string()};
    const uint64_t key = RasterCache::KeyOf("<svg width='5' height='3'/>");
};

TEST_F(RasterCacheTest, ARasterComesBackUnderItsSvgAndAskedSizeOnly) {
    Surface saved = Raster(5, 3);  // asked at 8 x 8, it keeps the drawing's proportions
    cache.Save(key, 8, 8, saved.get());
    Surface loaded(cache.Load(key, 8, 8));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(SamePixels(saved.get(), loaded.get()));
    EXPECT_FALSE(Surface(cache.Load(key, 8, 9)));
    EXPECT_FALSE(Surface(cache.Load(RasterCache::KeyOf("<svg width='5' height='4'/>"), 8, 8)));
    EXPECT_FALSE(Surface(RasterCache(folder.string()).Load(key + 1, 8, 8)));
}

TEST_F(RasterCacheTest, ADamagedEntryReadsAsNotKept) {
    Surface saved = Raster(5, 3);
    cache.Save(key, 5, 3, saved.get());
    ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    fs::path entry = fs::directory_iterator(folder)->path();
    struct Case { const char* what; std::streamoff keep; };
    for (const Case& c : {Case{"cut in its pixels", 16 + 20}, Case{"cut in its header", 10}, Case{"empty", 0}}) {
        fs::resize_file(entry, static_cast<uintmax_t>(c.keep));
        EXPECT_FALSE(Surface(cache.Load(key, 5, 3))) << c.what;
    }
    std::ofstream(entry, std::ios::binary) << "not a raster at all, just text that is long enough";
    EXPECT_FALSE(Surface(cache.Load(key, 5, 3))) << "foreign";
}

TEST_F(RasterCacheTest, AFolderGrownPastItsLimitIsEmptiedByTheNextRunsFirstSave) {
    fs::create_directories(folder);
    fs::path old = folder / "old.rgba";
    std::ofstream(old).put('x');
    fs::resize_file(old, RasterCache::kMaxBytes + 1);  // sparse: no disk is used
    Surface saved = Raster(2, 2);
    cache.Save(key, 2, 2, saved.get());
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(Surface(cache.Load(key, 2, 2)));
}

// A long run keeps the folder under its cap too (in a browser the folder is the heap).
TEST_F(RasterCacheTest, SavesPastTheCapWithinOneRunStartTheFolderAgain) {
    const uint64_t entry = 16 + 4 * 8 * 8;
    RasterCache small(folder.string(), 3 * entry);
    auto bytes = [&] {
        uint64_t sum = 0;
        for (const auto& e : fs::directory_iterator(folder)) sum += e.file_size();
        return sum;
    };
    Surface saved = Raster(8, 8);
    for (int i = 0; i < 10; ++i) {
        small.Save(key + i, 8, 8, saved.get());
        EXPECT_LE(bytes(), 3 * entry) << "after save " << i;
        EXPECT_TRUE(Surface(small.Load(key + i, 8, 8))) << "the newest raster is kept";
    }
}

TEST_F(RasterCacheTest, WithoutAWritableFolderNothingIsKeptAndNothingFails) {
    fs::create_directories(folder);
    fs::path file = folder / "a-file";
    std::ofstream(file).put('x');
    RasterCache blocked((file / "rasters").string());  // a folder inside a file cannot be made
    Surface saved = Raster(2, 2);
    blocked.Save(key, 2, 2, saved.get());
    EXPECT_FALSE(Surface(blocked.Load(key, 2, 2)));
}

}  // namespace
}  // namespace df
