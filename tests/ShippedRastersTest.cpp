// The title's first frame drawn from the rasters the build ships: every one it needs is there, a
// shipped raster is drawn instead of its SVG, one that does not fit is drawn anew from the SVG,
// and a raster of a nearby size is shown only until the exact one is made.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/WholeFile.h"
#include "platform/backend/RasterCache.h"
#include "platform/backend/Renderer.h"
#include "tests/Picture.h"
#include "tests/TempFolder.h"

namespace df {
namespace {

namespace fs = std::filesystem;

const Vec2 kSkyPoint{980, 690};  // canvas pixels where the title shows only its sky
const Rgb kGreen{0, 255, 0};

bool Same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// An environment variable set (or unset) for the test's length.
struct Env {
    std::string name;
    std::optional<std::string> was;
    Env(std::string n, std::optional<std::string> value) : name(std::move(n)) {
        if (const char* old = std::getenv(name.c_str())) was = old;
        Set(value);
    }
    ~Env() { Set(was); }
    void Set(const std::optional<std::string>& value) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
};

struct ShippedRastersTest : ::testing::Test {
    TempFolder temp;
    Env cache{"XDG_CACHE_HOME", temp / "cache"};
    Env shipped{"DRAKEFEAST_RASTERS", std::nullopt};
    fs::path userRasters = temp.path / "cache" / "drakefeast" / "rasters";
    std::optional<Engine> engine;
    int shots = 0;

    // The title after its first frame on a screen of w x h.
    void Title(int w, int h) {
        EngineOptions o;
        o.dataDir = DRAKEFEAST_SOURCE_DATA;
        o.ads = "none";
        o.screenWidth = w;
        o.screenHeight = h;
        engine.reset();
        ResetClassWideFields();
        engine.emplace(o);
        engine->LoadSceneNow(0);
        engine->Frame(1.0f / 60);
    }
    std::string Shot() {
        std::string path = temp / ("shot" + std::to_string(shots++) + ".png");
        EXPECT_TRUE(engine->backend().Screenshot(*engine, path));
        return path;
    }
    // Rasters the game drew from SVGs (and kept in the user's cache).
    int RastersDrawn() const {
        std::error_code error;
        int n = 0;
        for (const auto& e : fs::directory_iterator(userRasters, error)) n += e.is_regular_file();
        return n;
    }
    static std::string SkyKey() {
        std::string svg;
        EXPECT_TRUE(ReadWholeFile(std::string(DRAKEFEAST_SOURCE_DATA) + "/assets/title/sky.svg", svg));
        char hex[20];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(RasterCache::KeyOf(svg)));
        return hex;
    }
    static fs::path SkyIn(const fs::path& folder) {
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().starts_with(SkyKey())) return e.path();
        ADD_FAILURE() << "no raster of the title's sky in " << folder;
        return {};
    }
    // The build's set (a folder under the made one) copied, its sky painted green; its sky's file.
    fs::path GreenSkyIn(const std::string& set) {
        const fs::path copy = temp.path / "shipped";
        fs::copy(fs::path(DRAKEFEAST_MADE_DATA) / set, copy);
        fs::path sky = SkyIn(copy);
        std::fstream file(sky, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(16);  // past the header
        for (auto n = (fs::file_size(sky) - 16) / 4; n > 0; --n) file.write("\x00\xff\x00\xff", 4);
        shipped.Set(copy.string());
        return sky;
    }
};

TEST_F(ShippedRastersTest, TheTitlesFirstFrameNeedsNoSvgDrawnAndLooksAsIfItDrewThem) {
    struct Case { const char* set; int w, h; std::optional<std::string> chosen; };
    const Case cases[] = {
        {"rasters", 1280, 720, std::nullopt},  // the window's, found by itself
        {"web/rasters", 1688, 780, std::string(DRAKEFEAST_MADE_DATA) + "/web/rasters"},  // a phone's, as a page packs it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        fs::remove_all(userRasters);
        shipped.Set(c.chosen);
        Title(c.w, c.h);
        Picture fromShipped(Shot());
        EXPECT_EQ(RastersDrawn(), 0) << "every raster of the first frame is shipped";

        shipped.Set(std::string());
        Title(c.w, c.h);
        Picture drawn(Shot());
        EXPECT_GT(RastersDrawn(), 0);
        ASSERT_TRUE(fromShipped.loaded() && drawn.loaded());
        ASSERT_EQ(fromShipped.width(), drawn.width());
        int differ = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) differ += !Same(fromShipped.Pixel(x, y), drawn.Pixel(x, y));
        EXPECT_EQ(differ, 0) << "pixels that differ from the frame drawn from the SVGs";
    }
}

TEST_F(ShippedRastersTest, AShippedRasterIsDrawnInsteadOfItsSvg) {
    GreenSkyIn("rasters");
    Title(1280, 720);
    EXPECT_TRUE(Same(Picture(Shot()).At(kSkyPoint.x, kSkyPoint.y), kGreen));
}

TEST_F(ShippedRastersTest, AShippedRasterThatDoesNotFitIsDrawnAnewFromItsSvg) {
    shipped.Set(std::string());
    Title(1280, 720);
    const Rgb sky = Picture(Shot()).At(kSkyPoint.x, kSkyPoint.y);
    ASSERT_FALSE(Same(sky, kGreen));

    struct Case { const char* what; std::function<void(const fs::path&)> spoil; };
    const Case cases[] = {
        {"cut short", [](const fs::path& f) { fs::resize_file(f, 1000); }},
        {"emptied", [](const fs::path& f) { fs::resize_file(f, 0); }},
        {"of another format", [](const fs::path& f) { std::fstream(f, std::ios::in | std::ios::out | std::ios::binary).write("DFRASTR0", 8); }},
        {"saying it is twice as wide", [](const fs::path& f) {
             std::fstream file(f, std::ios::in | std::ios::out | std::ios::binary);
             file.seekg(8);
             uint32_t w = 0;
             file.read(reinterpret_cast<char*>(&w), 4);
             w *= 2;
             file.seekp(8);
             file.write(reinterpret_cast<const char*>(&w), 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(temp.path / "shipped");
        fs::remove_all(userRasters);
        c.spoil(GreenSkyIn("rasters"));
        Title(1280, 720);
        EXPECT_TRUE(Same(Picture(Shot()).At(kSkyPoint.x, kSkyPoint.y), sky));
        EXPECT_EQ(RastersDrawn(), 1) << "the sky alone is drawn from its SVG";
    }
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TargetFree {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// A phone of another size than the shipped rasters': they are drawn scaled at first, then the
// exact ones are made a frame at a time; a screenshot always shows the exact ones.
TEST_F(ShippedRastersTest, ANearbySizeStandsInOnlyUntilTheExactRasterIsMade) {
    const fs::path sky = GreenSkyIn("web/rasters");
    const int w = 1334, h = 750, shippedCount = static_cast<int>(std::distance(fs::directory_iterator(sky.parent_path()), {}));
    Title(w, h);
    std::unique_ptr<SDL_Surface, SurfaceFree> surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    std::unique_ptr<SDL_Renderer, TargetFree> target(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(surface && target);
    auto skyShown = [&] {
        const float scale = h / kCanvasHeight, margin = (w / scale - kCanvasWidth) / 2;
        const int x = static_cast<int>((kSkyPoint.x + margin) * scale), y = static_cast<int>((kCanvasHeight - kSkyPoint.y) * scale);
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return Rgb{p[0], p[1], p[2]};
    };
    {
        Renderer renderer(target.get());
        renderer.Draw(*engine);
        EXPECT_TRUE(Same(skyShown(), kGreen)) << "the first frame draws the shipped sky, scaled";
        EXPECT_EQ(RastersDrawn(), 0) << "the first frame waits for no raster to be drawn";
        int frames = 1;
        for (; frames <= shippedCount && Same(skyShown(), kGreen); ++frames) {
            engine->Frame(1.0f / 60);
            renderer.Draw(*engine);
        }
        EXPECT_FALSE(Same(skyShown(), kGreen)) << "still the stand-in after " << frames << " frames";
        EXPECT_GE(RastersDrawn(), 1);
    }
    fs::remove_all(userRasters);
    Title(w, h);
    EXPECT_FALSE(Same(Picture(Shot()).At(kSkyPoint.x, kSkyPoint.y), kGreen)) << "a screenshot shows a stand-in";
}

}  // namespace
}  // namespace df
