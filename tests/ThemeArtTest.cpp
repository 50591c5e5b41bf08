#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "flow/LevelTable.h"

// The level themes' art under assets/themes/ and the application icon, as the game's rasteriser
// (SDL_image's nanosvg) draws them.
namespace df {
namespace {

const std::string kAssets = DRAKEFEAST_SOURCE_DATA "/assets/";
const auto& kThemes = LevelTable::kThemes;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture as straight RGBA bytes; empty with `error` set when it cannot be drawn.
struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;

    std::uint8_t At(int x, int y, int channel) const { return rgba[(y * w + x) * 4 + channel]; }
    std::uint8_t Alpha(int x, int y) const { return At(x, y, 3); }
};

Picture FromSurface(SDL_Surface* raw) {
    Picture out;
    if (!raw) {
        out.error = IMG_GetError();
        return out;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        out.error = SDL_GetError();
        return out;
    }
    out.w = s->w;
    out.h = s->h;
    out.rgba.resize(static_cast<size_t>(out.w) * out.h * 4);
    for (int y = 0; y < out.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        std::copy(row, row + out.w * 4, out.rgba.begin() + static_cast<long>(y) * out.w * 4);
    }
    SDL_FreeSurface(s);
    return out;
}

// Width 0 draws the picture at its own size; a width alone keeps its proportions.
Picture Draw(const std::string& file, int width = 0) {
    std::string svg = ReadFile(file);
    if (svg.empty()) {
        Picture missing;
        missing.error = "cannot be read";
        return missing;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, width, 0) : nullptr;
    if (rw) SDL_RWclose(rw);  // the loader leaves its source open
    return FromSurface(raw);
}

// One sprite a level scene draws: where it lies and the size (in units) it is drawn at.
struct Piece {
    std::string file;
    float w, h;
};

// A backdrop rides with the camera and reaches the sides of a 21:9 screen: 1682 pixels of art at
// the level's 72 a unit.
constexpr float kSkyWidth = 1682.0f / 72;

std::vector<Piece> Pieces() {
    std::vector<Piece> pieces;
    for (const char* theme : kThemes) {
        std::string dir = std::string("themes/") + theme + "/";
        pieces.push_back({dir + "sky.svg", kSkyWidth, 10});
        pieces.push_back({dir + "floor.svg", 36, 2});
        pieces.push_back({dir + "platform.svg", 2.75f, 0.5f});  // the middle of the widths it is stretched to
        pieces.push_back({dir + "block.svg", 1, 2});
        pieces.push_back({dir + "bumper.svg", 0.6f, 3});
        pieces.push_back({dir + "ledge.svg", 3, 0.6f});
        pieces.push_back({dir + "ledge_piece.svg", 0.5f, 0.5f});
    }
    pieces.push_back({"themes/skyband.svg", 40, 1.2f});
    return pieces;
}

TEST(ThemeArt, EveryPieceDrawsInTheProportionsItIsShownAt) {
    // The renderer stretches a sprite to its drawn size: a drawing of other proportions comes out
    // squashed (a round sun turned egg), and a missing or broken file comes out a magenta box.
    for (const Piece& piece : Pieces()) {
        SCOPED_TRACE(piece.file);
        Picture p = Draw(kAssets + piece.file);
        ASSERT_TRUE(p.error.empty()) << p.error;
        EXPECT_NEAR(static_cast<float>(p.w) / p.h, piece.w / piece.h, 0.01f * piece.w / piece.h);
    }
}

TEST(ThemeArt, BackdropsCoverTheWholeView) {
    // A hole in a sky shows the camera's clear colour through the scenery.
    for (const char* theme : kThemes) {
        SCOPED_TRACE(theme);
        Picture sky = Draw(kAssets + "themes/" + theme + "/sky.svg", 841);  // half size: whole rows
        ASSERT_TRUE(sky.error.empty()) << sky.error;
        for (int y = 0; y < sky.h; y += 4)
            for (int x = 0; x < sky.w; x += 4) ASSERT_EQ(sky.Alpha(x, y), 255) << "at " << x << "," << y;
    }
}

TEST(ThemeArt, FloorsAreSolidFromTheFloorLineDown) {
    // The strip's top 0.4 of its 2 units is above the floor line (grass tips and snow lumps may
    // rise there); from the line down it is the ground, and a gap would show the sky beneath it.
    for (const char* theme : kThemes) {
        SCOPED_TRACE(theme);
        Picture floor = Draw(kAssets + "themes/" + theme + "/floor.svg", 1800);
        ASSERT_TRUE(floor.error.empty()) << floor.error;
        int line = static_cast<int>(std::ceil(floor.h * 0.2f)) + 1;
        for (int y = line; y < floor.h; y += 2)
            for (int x = 0; x < floor.w; x += 3) ASSERT_EQ(floor.Alpha(x, y), 255) << "at " << x << "," << y;
    }
}

TEST(ThemeArt, TheSkyBandLetsTheSkyShowThrough) {
    // The band lies over the backdrop at the top of a level, under the score line: a glow, not a wall.
    Picture band = Draw(kAssets + "themes/skyband.svg", 2000);
    ASSERT_TRUE(band.error.empty()) << band.error;
    double sum = 0;
    for (int y = 0; y < band.h; ++y)
        for (int x = 0; x < band.w; ++x) sum += band.Alpha(x, y);
    EXPECT_LT(sum / (255.0 * band.w * band.h), 0.4);
}

TEST(ThemeArt, TheIconPngIsDrawnFromTheIconSvg) {
    // The window and the desktop entry use the PNG; it must not lag behind an edited SVG
    // (cmake --build <dir> --target icon draws it again).
    Picture png = FromSurface(IMG_Load((kAssets + "icon.png").c_str()));
    ASSERT_TRUE(png.error.empty()) << png.error;
    ASSERT_EQ(png.w, 256);
    ASSERT_EQ(png.h, 256);
    Picture svg = Draw(kAssets + "icon.svg", 256);
    ASSERT_TRUE(svg.error.empty()) << svg.error;
    ASSERT_EQ(svg.h, 256);
    int differing = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            for (int c = 0; c < 4; ++c)
                if (std::abs(png.At(x, y, c) - svg.At(x, y, c)) > 8) {
                    ++differing;
                    break;
                }
    EXPECT_LT(differing, 256 * 256 / 100);
}

}  // namespace
}  // namespace df
