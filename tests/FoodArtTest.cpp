#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The food icons under assets/food/ as the game's rasteriser (SDL_image's nanosvg) draws them.
namespace df {
namespace {

constexpr int kFoods = 53;
constexpr int kSize = 64;   // raster size of every check
constexpr int kThumb = 16;  // size of the look-alike comparison

const std::string kFoodDir = DRAKEFEAST_SOURCE_DATA "/assets/food/";

std::vector<std::string> IconNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kFoods; ++i) names.push_back("food" + std::to_string(i));
    names.push_back("unknown");
    return names;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One icon rasterised at kSize x kSize, as straight RGBA bytes (empty if it would not draw).
struct Raster {
    std::vector<std::uint8_t> rgba;
    std::string error;

    std::uint8_t Alpha(int x, int y) const { return rgba[(y * kSize + x) * 4 + 3]; }
};

Raster Rasterise(const std::string& svg) {
    Raster out;
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, kSize, kSize) : nullptr;
    if (rw) SDL_RWclose(rw);
    SDL_Surface* surface = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (!surface || surface->w != kSize || surface->h != kSize) {
        out.error = surface ? "drawn at " + std::to_string(surface->w) + "x" + std::to_string(surface->h) : IMG_GetError();
        if (surface) SDL_FreeSurface(surface);
        return out;
    }
    out.rgba.resize(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        std::copy(row, row + kSize * 4, out.rgba.begin() + y * kSize * 4);
    }
    SDL_FreeSurface(surface);
    return out;
}

// Every file is read and drawn once for the whole suite.
class FoodArt : public testing::Test {
protected:
    struct Icon {
        std::string name, path, svg;
        Raster raster;
    };

    static void SetUpTestSuite() {
        icons_ = new std::vector<Icon>;
        for (const std::string& name : IconNames()) {
            Icon icon{name, kFoodDir + name + ".svg", {}, {}};
            icon.svg = ReadFile(icon.path);
            if (!icon.svg.empty()) icon.raster = Rasterise(icon.svg);
            icons_->push_back(std::move(icon));
        }
    }
    static void TearDownTestSuite() {
        delete icons_;
        icons_ = nullptr;
    }

    // Only icons that exist and draw; the first test reports the others.
    static std::vector<const Icon*> Drawn() {
        std::vector<const Icon*> drawn;
        for (const Icon& icon : *icons_)
            if (!icon.raster.rgba.empty()) drawn.push_back(&icon);
        return drawn;
    }

    static std::vector<Icon>* icons_;
};

std::vector<FoodArt::Icon>* FoodArt::icons_ = nullptr;

TEST_F(FoodArt, EveryIconIsASmallPlainSvgThatDraws) {
    // What nanosvg skips without a word, so the icon would silently draw wrong.
    const std::array<const char*, 9> unsupported = {"<text", "<filter", "<mask", "<clipPath", "<style",
                                                    "<image", "<use", "href", "<pattern"};
    for (const Icon& icon : *icons_) {
        ASSERT_FALSE(icon.svg.empty()) << icon.path << ": missing or empty";
        EXPECT_LT(icon.svg.size(), 4096u) << icon.path << ": keep icons under 4 KB";
        EXPECT_NE(icon.svg.find("viewBox=\"0 0 128 128\""), std::string::npos) << icon.path << ": needs viewBox 0 0 128 128";
        for (const char* token : unsupported)
            EXPECT_EQ(icon.svg.find(token), std::string::npos) << icon.path << ": uses " << token << ", which nanosvg ignores";
        EXPECT_TRUE(icon.raster.error.empty()) << icon.path << ": does not draw at 64x64 (" << icon.raster.error << ")";
    }
}

TEST_F(FoodArt, EveryIconIsAFilledCentredShapeOnNothing) {
    constexpr int kOpaque = 32;
    for (const Icon* icon : Drawn()) {
        const Raster& r = icon->raster;
        int x0 = kSize, y0 = kSize, x1 = -1, y1 = -1;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (r.Alpha(x, y) > kOpaque) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y);
                    x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        ASSERT_GE(x1, 0) << icon->path << ": draws nothing visible";
        const float cx = (x0 + x1 + 1) / 2.0f, cy = (y0 + y1 + 1) / 2.0f, slack = 0.1f * kSize;
        EXPECT_NEAR(cx, kSize / 2.0f, slack) << icon->path << ": off centre, content spans x " << x0 << ".." << x1;
        EXPECT_NEAR(cy, kSize / 2.0f, slack) << icon->path << ": off centre, content spans y " << y0 << ".." << y1;
        // A thrown food's collider is about 0.9 of the width: the drawing has to fill most of it.
        EXPECT_GE(std::max(x1 - x0, y1 - y0) + 1, 0.7f * kSize) << icon->path << ": too small in its box";
        for (auto [x, y] : std::array<std::pair<int, int>, 4>{{{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}}})
            EXPECT_EQ(r.Alpha(x, y), 0) << icon->path << ": corner " << x << "," << y << " is not transparent";
    }
}

// Mean of each kSize/kThumb square, colours weighted by coverage so transparent pixels count as nothing.
std::vector<float> Thumbnail(const Raster& r) {
    constexpr int block = kSize / kThumb;
    std::vector<float> thumb(kThumb * kThumb * 4, 0.0f);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const std::uint8_t* p = &r.rgba[(y * kSize + x) * 4];
            const float alpha = p[3] / 255.0f;
            float* t = &thumb[((y / block) * kThumb + x / block) * 4];
            for (int c = 0; c < 3; ++c) t[c] += p[c] / 255.0f * alpha / (block * block);
            t[3] += alpha / (block * block);
        }
    return thumb;
}

float MeanDifference(const std::vector<float>& a, const std::vector<float>& b) {
    float sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
    return sum / a.size();
}

TEST(FoodArtThumbnail, TellsACopyFromARecolourAndAShift) {
    // The look-alike limit below sits between these: a copy or a faint tint is caught, a real
    // recolour (the golden apple is the apple's shape in gold) or a moved shape is not.
    auto disc = [](int cx, std::array<std::uint8_t, 3> colour) {
        Raster r;
        r.rgba.assign(kSize * kSize * 4, 0);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if ((x - cx) * (x - cx) + (y - 32) * (y - 32) < 26 * 26) {
                    std::uint8_t* p = &r.rgba[(y * kSize + x) * 4];
                    p[0] = colour[0], p[1] = colour[1], p[2] = colour[2], p[3] = 255;
                }
        return Thumbnail(r);
    };
    const auto red = disc(32, {220, 40, 30});
    EXPECT_LT(MeanDifference(red, disc(32, {226, 44, 30})), 0.02f);
    EXPECT_GT(MeanDifference(red, disc(32, {240, 190, 30})), 0.02f);
    EXPECT_GT(MeanDifference(red, disc(38, {220, 40, 30})), 0.02f);
}

TEST_F(FoodArt, NoTwoIconsLookAlike) {
    constexpr float kLookAlike = 0.02f;
    const std::vector<const Icon*> drawn = Drawn();
    std::vector<std::vector<float>> thumbs;
    for (const Icon* icon : drawn) thumbs.push_back(Thumbnail(icon->raster));
    std::ostringstream alike;
    for (std::size_t a = 0; a < drawn.size(); ++a)
        for (std::size_t b = a + 1; b < drawn.size(); ++b)
            if (float d = MeanDifference(thumbs[a], thumbs[b]); d < kLookAlike)
                alike << "\n  " << drawn[a]->name << " and " << drawn[b]->name << " (difference " << d << ")";
    EXPECT_TRUE(alike.str().empty()) << "icons too alike to tell apart at a glance:" << alike.str();
}

}  // namespace
}  // namespace df
