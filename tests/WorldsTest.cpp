// The ten worlds as a player sees them, drawn headless: in the first level of each world the
// white texts of the interface read against what is drawn under them, the buttons stand out
// from it and the sky band shows over the sky; on each world's page of the map, its heading and
// buttons read too.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "flow/LevelTable.h"
#include "interface/GradePaginas_Script.h"
#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/SpriteRenderer.h"
#include "platform/Widgets.h"
#include "tests/Picture.h"

namespace df {
namespace {

// The relative luminance of a colour and the contrast of two, as the WCAG define them.
double Luminance(Rgb c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

int Difference(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// Large bold text, as the interface's white texts are (28 px and more), reads at 3:1 and up.
constexpr double kLargeTextContrast = 3.0;
// Each stretch of this many levels is a world: the first level of each is where one begins.
constexpr int kLevelsAWorld = 20;

struct Area {
    Vec2 min, max;
};

class WorldsTest : public GameFixture {
protected:
    void TearDown() override {
        for (const std::string& path : shots_) std::remove(path.c_str());
    }

    std::string Shot() {
        std::string path = testing::TempDir() + "drakefeast-worlds-" + std::to_string(getpid()) + "-" +
                           std::to_string(shots_.size()) + ".png";
        shots_.push_back(path);
        EXPECT_TRUE(engine.backend().Screenshot(engine, path));
        return path;
    }

    // The widgets of kind T showing on a canvas now that `wanted` takes, with their rectangles.
    template <typename T>
    std::vector<std::pair<T*, Area>> Showing(bool (*wanted)(const T&)) {
        std::vector<std::pair<T*, Area>> out;
        for (const auto& o : engine.objects()) {
            if (!o->activeInHierarchy()) continue;
            T* w = o->GetComponent<T>();
            Area a;
            if (w && w->enabled && w->onScreenCanvas() && wanted(*w) && w->ScreenRect(a.min, a.max))
                out.push_back({w, a});
        }
        return out;
    }

    // Whether a widget is drawn straight over the backdrop, not on a panel or button of its own.
    static bool OnTheBackdrop(const Widget& w) {
        for (Transform* at = w.gameObject().transform.parent(); at; at = at->parent())
            if (at->gameObject().GetComponent<Image>()) return false;
        return true;
    }
    static bool WhiteOnTheBackdrop(const Text& t) {
        return t.color.r == 1 && t.color.g == 1 && t.color.b == 1 && t.text.find_first_not_of(' ') != std::string::npos &&
               OnTheBackdrop(t);
    }
    static bool ButtonOnTheBackdrop(const Button& b) { return b.image() && b.image()->enabled && OnTheBackdrop(b); }

    // The picture as it is, and without the given parts.
    template <typename T>
    std::string ShotWithout(const std::vector<T*>& parts) {
        for (T* c : parts) c->enabled = false;
        std::string path = Shot();
        for (T* c : parts) c->enabled = true;
        return path;
    }

    // The white texts on the backdrop against what is drawn under them: the contrast of the
    // letters with the picture drawn without the texts, at the pixels the texts turn white.
    void ExpectWhiteTextsRead(const Picture& with, const std::string& where) {
        auto texts = Showing<Text>(&WhiteOnTheBackdrop);
        ASSERT_FALSE(texts.empty()) << where;
        std::vector<Text*> parts;
        for (auto& shown : texts) parts.push_back(shown.first);
        Picture without(ShotWithout(parts));
        for (auto& [text, a] : texts) {
            std::vector<double> contrasts;
            for (float y = a.min.y + 0.5f; y < a.max.y; ++y)
                for (float x = a.min.x + 0.5f; x < a.max.x; ++x) {
                    const Rgb letter = with.At(x, y), under = without.At(x, y);
                    if (std::min({letter.r, letter.g, letter.b}) < 240 || Difference(letter, under) < 8) continue;
                    contrasts.push_back(Contrast(Luminance(letter), Luminance(under)));
                }
            const std::string what = where + ": " + text->gameObject().name + " \"" + text->text + "\"";
            ASSERT_GT(contrasts.size(), 20u) << what << " is hardly drawn";
            // Most of each text, not every pixel of it: a sparkle of the backdrop may sit under one.
            auto fifth = contrasts.begin() + static_cast<long>(contrasts.size() / 5);
            std::nth_element(contrasts.begin(), fifth, contrasts.end());
            EXPECT_GE(*fifth, kLargeTextContrast) << what;
        }
    }

    // The buttons on the backdrop stand out from it: at least half of what each one draws differs
    // clearly from what is drawn there without its picture.
    void ExpectButtonsStandOut(const Picture& with, const std::string& where) {
        auto buttons = Showing<Button>(&ButtonOnTheBackdrop);
        ASSERT_FALSE(buttons.empty()) << where;
        std::vector<Image*> pictures;
        for (auto& shown : buttons) pictures.push_back(shown.first->image());
        Picture without(ShotWithout(pictures));
        for (auto& [button, a] : buttons) {
            int drawn = 0, clear = 0;
            for (float y = a.min.y + 0.5f; y < a.max.y; ++y)
                for (float x = a.min.x + 0.5f; x < a.max.x; ++x) {
                    const int d = Difference(with.At(x, y), without.At(x, y));
                    drawn += d > 8;
                    clear += d > 40;
                }
            EXPECT_GE(clear * 2, drawn) << where << ": " << button->gameObject().name;
            EXPECT_GT(drawn, 0) << where << ": " << button->gameObject().name;
        }
    }

    // How much the sky band changes the picture where it lies, on average over its rows in view.
    double SkyBandShows(const Picture& with) {
        GameObject* zone = engine.FindWithTag("SKY");
        auto* band = zone ? zone->GetComponent<SpriteRenderer>() : nullptr;
        if (!band || !band->enabled || !band->sprite) {
            ADD_FAILURE() << "no sky band";
            return 0;
        }
        Picture without(ShotWithout(std::vector<SpriteRenderer*>{band}));
        const Rect world = band->WorldBounds();
        const Camera& camera = *engine.mainCamera();
        const Vec3 low = camera.WorldToScreenPoint({world.xMin, world.yMin, 0});
        const Vec3 high = camera.WorldToScreenPoint({world.xMax, world.yMax, 0});
        double sum = 0;
        int n = 0;
        // A band spans the view; a target, the part of it in view.
        for (float y = std::max(0.5f, low.y); y < std::min(kCanvasHeight, high.y); ++y)
            for (float x = std::max(0.5f, low.x); x < std::min(kCanvasWidth, high.x); x += 2, ++n)
                sum += Difference(with.At(x, y), without.At(x, y));
        return n ? sum / n : 0;
    }

private:
    std::vector<std::string> shots_;
};

TEST_F(WorldsTest, EveryWorldKeepsTheInterfaceReadableAndItsSkyBandInSight) {
    for (int level = 1; level <= LevelTable::kLevels; level += kLevelsAWorld) {
        const std::string where = "LEVEL" + std::to_string(level);
        SCOPED_TRACE(where);
        Load(where);
        TapAwayHint();
        Picture shot(Shot());
        ExpectWhiteTextsRead(shot, where);
        ExpectButtonsStandOut(shot, where);
        // The band is a glow and a ribbon of colour: about a tenth of full strength at least.
        EXPECT_GE(SkyBandShows(shot), 10.0) << where << ": the sky band hardly shows";
    }
}

TEST_F(WorldsTest, EveryPageOfTheMapKeepsItsHeadingAndButtonsReadable) {
    Load("Menu_Fases");
    auto& pages = *engine.Find("Grid")->GetComponent<GradePaginas_Script>();
    for (int page = 0; page < pages.paginas(); ++page) {
        if (page > 0) pages.ProximaPagina();
        Frames(1);
        const std::string where = "map page " + std::to_string(page + 1);
        SCOPED_TRACE(where);
        Picture shot(Shot());
        ExpectWhiteTextsRead(shot, where);
        ExpectButtonsStandOut(shot, where);
    }
}

}  // namespace
}  // namespace df
