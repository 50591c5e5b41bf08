// Sprite rasters kept on disk between runs: what was saved comes back pixel for pixel, under the
// SVG text and the size it was asked at only; anything damaged or foreign reads as "not kept".
// The same holds of the rasters the build ships, and a shipped raster of a size near the one
// asked for stands in for it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

// A sink that copies what it is handed into one surface and notes the largest strip.
struct StripSink final : RasterSink {
    Surface surface;
    int nextRow = 0, widestStrip = 0, failAtRow = -1;
    bool refuse = false, abandoned = false;
    bool Begin(int w, int h) override {
        if (refuse) return false;
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        nextRow = 0;
        return true;
    }
    bool Rows(int y, int rows, const unsigned char* pixels) override {
        EXPECT_EQ(y, nextRow) << "strips come top down, each row once";
        if (failAtRow >= 0 && y + rows > failAtRow) return false;
        widestStrip = std::max(widestStrip, rows);
        for (int i = 0; i < rows; ++i)
            std::memcpy(static_cast<Uint8*>(surface->pixels) + (y + i) * surface->pitch, pixels + i * 4 * surface->w,
                        4 * surface->w);
        nextRow = y + rows;
        return true;
    }
    void Abandon() override { abandoned = true; }
};

TEST_F(RasterCacheTest, ALargeRasterIsHandedOverInStripsNeverWholeASecondTime) {
    Surface saved = Raster(1200, 700);
    cache.Save(key, 1200, 700, saved.get());
    StripSink sink;
    ASSERT_TRUE(cache.Load(key, 1200, 700, sink));
    ASSERT_TRUE(sink.surface);
    EXPECT_EQ(sink.nextRow, 700);
    EXPECT_TRUE(SamePixels(sink.surface.get(), saved.get()));
    EXPECT_LT(sink.widestStrip, 700 / 4) << "a strip is a small part of the raster";
    EXPECT_FALSE(sink.abandoned);

    StripSink failing;
    failing.failAtRow = 350;
    EXPECT_FALSE(cache.Load(key, 1200, 700, failing));
    EXPECT_TRUE(failing.abandoned) << "a sink that fails halfway is told the raster is not coming";
    StripSink refusing;
    refusing.refuse = true;
    EXPECT_FALSE(cache.Load(key, 1200, 700, refusing));
    EXPECT_FALSE(refusing.abandoned) << "nothing begun, nothing to abandon";
}

// Rasters the build made, in a folder of their own beside an empty user folder.
struct ShippedRasterTest : RasterCacheTest {
    fs::path shipped = folder / "shipped";
    RasterCache user{(folder / "user").string()};
    // The raster of `of` asked at w x h written into the shipped folder, and its file.
    fs::path Ship(uint64_t of, int w, int h, Surface raster) {
        RasterCache(shipped.string()).Save(of, w, h, raster.get());
        return shipped / Name(of, w, h);
    }
    // A raster's file name, as the cache writes it.
    static std::string Name(uint64_t of, int w, int h) {
        char text[64];
        std::snprintf(text, sizeof text, "%016llx-%dx%d.rgba", static_cast<unsigned long long>(of), w, h);
        return text;
    }
};

TEST_F(ShippedRasterTest, AShippedRasterIsFoundWhenTheUsersFolderHasNone) {
    Surface raster = Raster(5, 3);
    Ship(key, 8, 8, Raster(5, 3));
    user.Ship(shipped.string());
    Surface loaded(user.Load(key, 8, 8));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(SamePixels(raster.get(), loaded.get()));
    EXPECT_FALSE(Surface(user.Load(key, 8, 9))) << "another size";
    EXPECT_FALSE(Surface(user.Load(key + 1, 8, 8))) << "another SVG";
    EXPECT_TRUE(!fs::exists(folder / "user") || fs::is_empty(folder / "user")) << "a shipped raster is not copied";
    RasterCache none((folder / "other").string());
    none.Ship((folder / "not-there").string());
    EXPECT_FALSE(Surface(none.Load(key, 8, 8)));
}

TEST_F(ShippedRasterTest, AShippedRasterOfAnotherSizeVersionOrLengthIsNotUsed) {
    fs::path file = Ship(key, 5, 3, Raster(5, 3));
    ASSERT_FALSE(file.empty());
    auto bytesOf = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const fs::path wideFile = Ship(key, 9, 3, Raster(9, 3));
    const std::string good = bytesOf(file), wide = bytesOf(wideFile);
    fs::remove(wideFile);
    auto write = [&](const fs::path& path, const std::string& bytes) {
        fs::remove(file);
        std::ofstream(path, std::ios::binary) << bytes;
    };
    struct Case { const char* what; std::string bytes; int w, h; };
    std::string otherVersion = good, longer = good + "xx";
    otherVersion[7] = '0';
    const Case cases[] = {
        {"named for a smaller box than it was made in", good, 3, 2},
        {"of another format version", otherVersion, 5, 3},
        {"with bytes after its pixels", longer, 5, 3},
        {"cut in its pixels", good.substr(0, 16 + 20), 5, 3},
        {"cut in its header", good.substr(0, 10), 5, 3},
        {"empty", "", 5, 3},
        {"made in a wider box than its name says", wide, 5, 3},
        {"foreign", "not a raster at all, just text that is long enough", 5, 3},
    };
    for (const Case& c : cases) {
        const fs::path path = shipped / Name(key, c.w, c.h);
        write(path, c.bytes);
        RasterCache reader((folder / "user").string());
        reader.Ship(shipped.string());
        EXPECT_FALSE(Surface(reader.Load(key, c.w, c.h))) << c.what;
        int w = c.w, h = c.h;
        EXPECT_FALSE(Surface(reader.LoadNearby(key, w, h))) << c.what;
        file = path;
    }
}

TEST_F(ShippedRasterTest, FilesOfOtherNamesInTheShippedFolderAreLeftAlone) {
    fs::create_directories(shipped / (Name(key, 8, 8) + ".d"));
    for (const char* name : {"README", "rasters.stamp", "12-8x8.rgba", "-8x8.rgba", "zz-8x8.rgba"})
        std::ofstream(shipped / name) << "x";
    std::ofstream(shipped / (Name(key, 8, 8) + ".part")) << "x";  // a save cut short
    std::ofstream(shipped / Name(key, 0, 8)) << "x";
    user.Ship(shipped.string());
    int w = 8, h = 8;
    EXPECT_FALSE(Surface(user.Load(key, 8, 8)));
    EXPECT_FALSE(Surface(user.LoadNearby(key, w, h)));
    EXPECT_EQ(w, 8);
}

TEST_F(ShippedRasterTest, ANearbySizeStandsInLargerFirstAndOnlyWithinReach) {
    for (int side : {90, 100, 110}) Ship(key, side, side, Raster(side, side));
    Ship(key, 200, 100, Raster(200, 100));
    user.Ship(shipped.string());
    struct Case { int w, h, standInW; };
    const Case cases[] = {
        {95, 95, 100},    // the smallest at least as large: drawn a little smaller
        {104, 104, 110},
        {85, 85, 90},
        {120, 120, 110},  // none as large: the largest below
        {100, 100, 100},  // its own size is a stand-in too, when asked this way
        {124, 124, 0},    // too far above the largest
        {80, 80, 0},      // too far below the smallest
        {100, 120, 110},  // each side within reach
        {100, 50, 0},     // another shape is out of reach: 100 x 100 is twice as tall
        {200, 100, 200},
    };
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        Surface near(user.LoadNearby(key, w, h));
        EXPECT_EQ(near != nullptr, c.standInW != 0) << c.w << "x" << c.h;
        if (!near) continue;
        EXPECT_EQ(w, c.standInW) << c.w << "x" << c.h;
        EXPECT_EQ(near->w, c.standInW) << c.w << "x" << c.h;
    }
    int w = 95, h = 95;
    EXPECT_FALSE(Surface(user.LoadNearby(key + 1, w, h))) << "another SVG";
}

TEST_F(ShippedRasterTest, ADamagedNearbyRasterGivesWayToTheNextNearest) {
    fs::path nearest = Ship(key, 100, 100, Raster(100, 100));
    Ship(key, 104, 104, Raster(104, 104));
    fs::resize_file(nearest, 100);
    user.Ship(shipped.string());
    int w = 98, h = 98;
    Surface near(user.LoadNearby(key, w, h));
    ASSERT_TRUE(near);
    EXPECT_EQ(w, 104);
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
