// The interface's texts as the scene data lays them out and the renderer draws them, in every
// scene of the build list and every template: no two texts that show together overlap, and each
// fits its box with the longest words it can show. Measured with the renderer's own fonts,
// wrapping and alignment (platform/backend/TextLayout.h), which are checked against a screenshot first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "interface/BotaoLevel_Script.h"
#include "interface/GradePaginas_Script.h"
#include "interface/MundoPagina_Script.h"
#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneData.h"
#include "platform/Widgets.h"
#include "platform/backend/TextLayout.h"
#include "tests/Picture.h"

namespace df {
namespace {

// ---- what the texts can show ----

// Texts the game fills while it runs, found as the game finds them (the interface binder and the
// level controller by tag), and the longest words each can show there. DejaVu's digits are all
// one width: a number's worst case is its most digits. The data's own words show until then.
struct Filled {
    const char* tag;                 // a trailing '*' takes every tag that starts so
    std::vector<std::string> words;  // none: held, never shown
};
const Filled kFilledByTag[] = {
    {"NUM_LEVEL", {"199"}},  // the level's number, up to the last
    // Counts of catches and throws: two digits, more than any level of the table asks for.
    {"DESAFIO1_AP", {"99"}}, {"DESAFIO2_AP", {"99"}}, {"DESAFIO_1", {"99"}}, {"DESAFIO_2", {"99"}},
    {"NUMFOOD", {"99"}},
    {"TXT_TEMPOJOGAR", {"20"}},  // the throw timer, whole seconds down from 20
    // Coins never stop growing, but a perfect run of the whole campaign pays under 24,000.
    {"COIN_UI", {"99999"}}, {"COIN_UILOJA", {"99999"}},
    {"TXT_WL", {"YOU WIN - GO NEXT", "NOT COMPLETED"}},
    // The end panel's result: a record beats a play by a star or two, three at most; a level pays
    // 5 coins a catch and 10 for the sky, a few dozen even over many continues; catches as above.
    {"TXT_RECORDE_WL", {"Best: 3 stars", "Best: 1 star"}}, {"TXT_MOEDAS_WL", {"+999 coins", "+1 coin"}},
    {"TXT_FALTA*", {"99 more"}},
    {"TXT_COMPRA*", {"Yes", "Ok"}},  // a shop price, once its food is owned
    // Held, never shown: the challenge foods' names, which the dragons compare with a catch.
    {"DESAFIO_ESPECIAL3P", {}}, {"DESAFIO_ESPECIAL5P", {}},
};
const std::vector<std::string> kLevelButtonWords = {"199"};  // BotaoLevel_Script::levelTxtBtn
const std::vector<std::string> kPageWords = {"10 / 10"};     // GradePaginas_Script::paginaTxt: 199 levels, 20 a page

const Filled* FilledByTag(const std::string& tag) {
    for (const Filled& f : kFilledByTag) {
        std::string_view key = f.tag;
        if (key.ends_with('*') ? tag.starts_with(key.substr(0, key.size() - 1)) : tag == key) return &f;
    }
    return nullptr;
}

// Text is drawn at the window's own pixel size, where its hinted glyphs are not quite the same
// width as on the canvas: measured at 960x540, the canvas's own size, 1920x1080 and 2560x1440.
const float kPixelScales[] = {0.75f, 1, 1.5f, 2};

// ---- rectangles ----

struct Box {
    Vec2 min, max;
    bool Overlaps(const Box& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
    bool Contains(const Box& o) const { return min.x <= o.min.x && min.y <= o.min.y && o.max.x <= max.x && o.max.y <= max.y; }
    void Add(const Box& o) {
        min = {std::min(min.x, o.min.x), std::min(min.y, o.min.y)};
        max = {std::max(max.x, o.max.x), std::max(max.y, o.max.y)};
    }
};

std::string Describe(const Box& b) {
    char s[96];
    std::snprintf(s, sizeof s, "[%g,%g .. %g,%g]", b.min.x, b.min.y, b.max.x, b.max.y);
    return s;
}

std::string Quoted(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "\"" : " / \"") + w + "\"";
    return s;
}

// ---- the texts of one scene or template ----

struct Placed {
    const Text* text;
    std::string path;
    std::vector<const GameObject*> chain;  // its root down to its object
    const GameObject* layer;                // its canvas's object; a template's root without one
    std::vector<std::string> words;
    Box box, ink;                           // canvas pixels; the ink of all its words together
    // Whether the data switches chain[i] off (or the text itself, on its own object).
    bool hidden(size_t i) const {
        return !chain[i]->activeSelf() || (i + 1 == chain.size() && !text->enabled);
    }
};

// Whether two texts of one canvas can show at once. The data shows the start: a text whose
// objects are all active shows with its parent, and a switched-off object may come on later.
// Below the two texts' nearest common object: two switched-off branches take turns (the
// countdown's digits); one switched-off branch shows beside its shown sibling (the end panel's
// "watch a video" beside Map and Retry), except right under the canvas, where it is a panel the
// game brings up over the screen or in place of another (the end panel after the challenge
// panel, the reset question over the map), checked on its own. Anything switched off deeper
// down shows only within its own branch, checked there. Canvases are layers drawn over each
// other as a whole (the loading overlay over the title): texts are compared within one.
bool ShowTogether(const Placed& a, const Placed& b) {
    if (a.layer != b.layer) return false;
    size_t common = 0;
    while (common < a.chain.size() && common < b.chain.size() && a.chain[common] == b.chain[common]) ++common;
    if (common == 0) return false;
    if (common == a.chain.size() || common == b.chain.size()) return true;  // one holds the other
    for (const Placed* t : {&a, &b})
        for (size_t i = common + 1; i < t->chain.size(); ++i)
            if (t->hidden(i)) return false;
    const bool offA = a.hidden(common), offB = b.hidden(common);
    if (offA && offB) return false;
    if (offA || offB) return a.chain[common - 1] != a.layer;
    return true;
}

// What the check found, each fault once with the places it is in (the levels share theirs).
struct Faults {
    std::vector<std::string> overlaps, overflows, unmeasured;
    size_t scenes = 0, templates = 0, measured = 0;
};

class LayoutCheck {
public:
    // Measures the texts of a scene or template while its staged objects exist.
    void Look(const std::string& name, bool isTemplate, const std::vector<GameObject*>& roots) {
        ++(isTemplate ? found_.templates : found_.scenes);
        const std::string where = (isTemplate ? "template " : "scene ") + name;
        std::map<const Text*, std::vector<std::string>> filled;
        for (GameObject* root : roots) FilledByField(*root, filled);
        std::vector<Placed> texts;
        for (GameObject* root : roots) Gather(*root, {}, "", isTemplate, filled, texts, where);
        for (const Placed& t : texts)
            if (!t.box.Contains(t.ink))
                Note(overflows_, where, t.path + " " + Quoted(t.words) + " at " + std::to_string(t.text->fontSize) +
                                            " px: ink " + Describe(t.ink) + " leaves its box " + Describe(t.box));
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j)
                if (ShowTogether(texts[i], texts[j]) && texts[i].ink.Overlaps(texts[j].ink))
                    Note(overlaps_, where,
                         texts[i].path + " " + Quoted(texts[i].words) + " ink " + Describe(texts[i].ink) + " overlaps " +
                             texts[j].path + " " + Quoted(texts[j].words) + " ink " + Describe(texts[j].ink));
    }

    Faults Result() const {
        Faults out = found_;
        auto list = [](const std::map<std::string, std::vector<std::string>>& found, std::vector<std::string>& to) {
            for (const auto& [fault, places] : found) {
                std::string in = places.front();
                if (places.size() > 1) in += " (and " + std::to_string(places.size() - 1) + " more, to " + places.back() + ")";
                to.push_back(in + ": " + fault);
            }
        };
        list(overlaps_, out.overlaps);
        list(overflows_, out.overflows);
        list(unmeasured_, out.unmeasured);
        return out;
    }

private:
    static void FilledByField(GameObject& o, std::map<const Text*, std::vector<std::string>>& filled) {
        if (auto* button = o.GetComponent<BotaoLevel_Script>(); button && button->levelTxtBtn)
            filled[button->levelTxtBtn.get()] = kLevelButtonWords;
        if (auto* grid = o.GetComponent<GradePaginas_Script>(); grid && grid->paginaTxt)
            filled[grid->paginaTxt.get()] = kPageWords;
        if (auto* worlds = o.GetComponent<MundoPagina_Script>(); worlds && worlds->nomeTxt) {
            std::vector<std::string>& names = filled[worlds->nomeTxt.get()];
            for (const MundoPagina_Script::Mundo& m : worlds->mundos) names.push_back(m.nome);
        }
        for (GameObject* child : o.children()) FilledByField(*child, filled);
    }

    void Gather(GameObject& o, std::vector<const GameObject*> chain, std::string path, bool isTemplate,
                const std::map<const Text*, std::vector<std::string>>& filled, std::vector<Placed>& out,
                const std::string& where) {
        chain.push_back(&o);
        path += (path.empty() ? "" : "/") + o.name;
        if (const Text* text = o.GetComponent<Text>()) {
            std::vector<std::string> words;
            if (auto it = filled.find(text); it != filled.end()) words = it->second;
            const Filled* byTag = FilledByTag(o.tag);
            if (byTag) words = byTag->words;
            const bool held = byTag && byTag->words.empty();
            if (!held && !text->text.empty() && std::find(words.begin(), words.end(), text->text) == words.end())
                words.insert(words.begin(), text->text);  // shown until the game fills it
            if (!held) Place(*text, chain, path, isTemplate, std::move(words), out, where);
        }
        for (GameObject* child : o.children()) Gather(*child, chain, path, isTemplate, filled, out, where);
    }

    void Place(const Text& text, const std::vector<const GameObject*>& chain, const std::string& path, bool isTemplate,
               std::vector<std::string> words, std::vector<Placed>& out, const std::string& where) {
        const Canvas* canvas = text.canvas();
        // A template's copy is measured as on a canvas: the level map puts its buttons on one.
        if (!canvas && !isTemplate) {
            Note(unmeasured_, where, path + ": a text in the world; this check measures canvas texts");
            return;
        }
        if (text.transform().rotation() != 0) {
            Note(unmeasured_, where, path + ": a turned text; this check places upright ones");
            return;
        }
        const Vec2 centre = text.transform().position().xy();
        const Vec3 scale = text.transform().lossyScale();
        const Vec2 half{std::abs(text.size.x * scale.x) / 2, std::abs(text.size.y * scale.y) / 2};
        Placed p{&text, path, chain, canvas ? &canvas->gameObject() : chain.front(), std::move(words),
                 {centre - half, centre + half}, {}};
        bool inked = false;
        for (const std::string& w : p.words)
            for (float scale : kPixelScales) {
                const TextInk ink = measure_.Ink(text, w, scale);
                if (ink.empty()) continue;
                const Box b{centre + ink.min, centre + ink.max};
                if (inked) p.ink.Add(b);
                else p.ink = b;
                inked = true;
            }
        if (!inked) return;  // nothing to draw: a blank, like the throw timer between throws
        ++found_.measured;
        out.push_back(std::move(p));
    }

    static void Note(std::map<std::string, std::vector<std::string>>& to, const std::string& where,
                     const std::string& fault) {
        to[fault].push_back(where);
    }

    TextMeasure measure_;
    Faults found_;
    std::map<std::string, std::vector<std::string>> overlaps_, overflows_, unmeasured_;
};

EngineOptions ShippedData() {
    EngineOptions o;
    o.dataDir = DRAKEFEAST_SOURCE_DATA;
    o.ads = "none";
    return o;
}

// The shipped scenes and templates, checked once for the tests below.
const Faults& ShippedLayout() {
    static const Faults faults = [] {
        Engine engine(ShippedData());
        LayoutCheck check;
        engine.scenes().ValidateAll([&](const std::string& name, bool isTemplate, const std::vector<GameObject*>& roots) {
            check.Look(name, isTemplate, roots);
        });
        Faults f = check.Result();
        EXPECT_EQ(f.scenes, static_cast<size_t>(engine.scenes().count())) << "every scene of the build list is looked at";
        return f;
    }();
    return faults;
}

std::string Lines(const std::vector<std::string>& faults) {
    std::string s;
    for (const std::string& f : faults) s += "\n  " + f;
    return s;
}

// ---- the measure ----

// Black texts on white, drawn by the renderer: the pixels that are not white are where the
// measure says the ink is (within the pixel the renderer may snap a text by).
TEST(TextMeasureTest, TheInkIsWhereTheRendererDrawsIt) {
    struct Case {
        const char* what;
        const char* words;
        Vec2 at, size;
        int font;
        TextAlign align;
        bool bold, shadow;
    };
    const Case cases[] = {
        {"left", "LEVEL", {200, 600}, {300, 60}, 44, TextAlign::Left, true, false},
        {"right", "LEVEL", {600, 600}, {300, 60}, 44, TextAlign::Right, true, false},
        {"centre, regular", "Catch them all:", {1000, 600}, {400, 40}, 28, TextAlign::Center, false, false},
        {"wider than the box: wrapped", "Catch challenge foods to earn more.", {250, 350}, {200, 40}, 24,
         TextAlign::Center, false, false},
        {"shadowed", "199", {700, 350}, {140, 60}, 44, TextAlign::Left, true, true},
        {"scaled by its parent", "GO!", {1050, 300}, {200, 80}, 40, TextAlign::Center, true, false},
    };
    Engine engine(ShippedData());
    GameObject& camera = engine.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<Camera>();
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& paper = engine.CreateObject("Paper", &canvas);
    paper.transform.localPosition = {640, 360, 0};
    auto& white = paper.AddComponent<Image>();
    white.size = {1280, 720};
    white.color = {1, 1, 1, 1};
    std::vector<Text*> texts;
    for (const Case& c : cases) {
        GameObject& holder = engine.CreateObject(c.what, &canvas);
        holder.transform.localPosition = {c.at.x, c.at.y, 0};
        if (std::string_view(c.what).starts_with("scaled")) holder.transform.localScale = {1.5f, 1.5f, 1};
        GameObject& o = engine.CreateObject("Text", &holder);
        auto& text = o.AddComponent<Text>();
        text.text = c.words;
        text.size = c.size;
        text.fontSize = c.font;
        text.alignment = c.align;
        text.bold = c.bold;
        text.color = {0, 0, 0, 1};
        if (c.shadow) text.shadow = {0, 0, 0, 1};
        texts.push_back(&text);
    }
    engine.Frame(1.0f / 60);
    const std::string path = testing::TempDir() + "drakefeast-ink-" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(engine.backend().Screenshot(engine, path));
    Picture shot(path);
    ASSERT_TRUE(shot.loaded());
    ASSERT_EQ(shot.width(), 1280);
    TextMeasure measure;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Vec2 centre = texts[i]->transform().position().xy();
        const TextInk ink = measure.Ink(*texts[i], texts[i]->text);
        ASSERT_FALSE(ink.empty());
        // The drawn ink: the non-white pixels near the text (canvas pixels, y up).
        Box drawn{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        const Vec2 from = centre + ink.min - Vec2{30, 30}, to = centre + ink.max + Vec2{30, 30};
        for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
            for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
                const Rgb c = shot.At(x + 0.5f, y + 0.5f);
                if (c.r == 255 && c.g == 255 && c.b == 255) continue;
                drawn.Add({{float(x), float(y)}, {x + 1.0f, y + 1.0f}});
            }
        const Box measured{centre + ink.min, centre + ink.max};
        for (float d : {drawn.min.x - measured.min.x, drawn.min.y - measured.min.y, drawn.max.x - measured.max.x,
                        drawn.max.y - measured.max.y})
            EXPECT_LE(std::abs(d), 1.0f) << "drawn " << Describe(drawn) << ", measured " << Describe(measured);
    }
    std::remove(path.c_str());
}

// ---- the shipped layout ----

TEST(LayoutTest, EveryTextOfTheBuildListAndTheTemplatesIsMeasured) {
    const Faults& f = ShippedLayout();
    EXPECT_GT(f.templates, 0u);
    EXPECT_GT(f.measured, f.scenes * 10) << "the levels' interface is measured in each level";
    EXPECT_TRUE(f.unmeasured.empty()) << Lines(f.unmeasured);
}

TEST(LayoutTest, NoTwoTextsThatShowTogetherOverlap) {
    const Faults& f = ShippedLayout();
    EXPECT_TRUE(f.overlaps.empty()) << Lines(f.overlaps);
}

TEST(LayoutTest, EveryTextFitsItsBoxWithTheLongestWordsItCanShow) {
    const Faults& f = ShippedLayout();
    EXPECT_TRUE(f.overflows.empty()) << Lines(f.overflows);
}

}  // namespace
}  // namespace df
