// The interface's texts as the scene data lays them out and the renderer draws them, in every
// scene of the build list and every template: no two texts that show together overlap, and each
// fits its box with the longest words it can show. Measured with the renderer's own fonts,
// wrapping and alignment (platform/backend/TextLayout.h), which are checked against a screenshot first.
// And every control a thumb can hit: each touch area a fingertip wide, no two that show together
// overlapping, none over the food's spawn rectangle, and a level's own inside its restricted areas.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "interface/BotaoLevel_Script.h"
#include "interface/GradePaginas_Script.h"
#include "interface/LevelManager_Script.h"
#include "interface/MundoPagina_Script.h"
#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneData.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "platform/backend/TextLayout.h"
#include "tests/Picture.h"
#include "throwing/VerificaAreaRestrita_Script.h"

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
template <class Shown>  // a Placed text or a Control
bool ShowTogether(const Shown& a, const Shown& b) {
    if (a.layer != b.layer) return false;
    size_t common = 0;
    while (common < a.chain.size() && common < b.chain.size() && a.chain[common] == b.chain[common]) ++common;
    if (common == 0) return false;
    if (common == a.chain.size() || common == b.chain.size()) return true;  // one holds the other
    for (const Shown* t : {&a, &b})
        for (size_t i = common + 1; i < t->chain.size(); ++i)
            if (t->hidden(i)) return false;
    const bool offA = a.hidden(common), offB = b.hidden(common);
    if (offA && offB) return false;
    if (offA || offB) return a.chain[common - 1] != a.layer;
    return true;
}

// ---- the controls of one scene or template ----

// Phone guidelines ask 44 to 48 px for a fingertip. On the 667x375 phone the canvas is drawn at
// 375/720 css px to the canvas pixel: 44 css px are some 84.5 canvas pixels.
constexpr float kPhoneScale = 375.0f / 720;
constexpr float kFingertip = 44 / kPhoneScale;

// A button and where a press reaches it: every widget that passes its touches on to it, each
// over its touch area.
struct Control {
    const Button* button;
    std::string path;
    std::vector<const GameObject*> chain;  // as a Placed text's
    const GameObject* layer;
    Box touch;                             // canvas pixels
    bool hidden(size_t i) const {
        return !chain[i]->activeSelf() || (i + 1 == chain.size() && button && !button->enabled);
    }
};

// A touch area by its place, kept past its scene's objects.
struct Touch {
    std::string path;
    Box box;
};

// What waits for the templates, which are looked at after the scenes: the level map's tiles are
// a template its grid lays out, and the food's reach is the food template's.
struct Grid {
    std::string where, path, tile;  // the scene, the grid's place, the template placed in each cell
    Vec2 centre, spacing, scale;
    int columns, rows;
    std::vector<Touch> beside;      // the scene's controls that show with the grid
};
struct Spawn {
    std::string where;
    Box rectangle;                  // the food's spawn rectangle as the unmoved camera shows it
    float pixelsPerUnit;
    std::vector<Touch> controls;
};

std::string Size(const Box& b) {
    char s[96];
    std::snprintf(s, sizeof s, "%gx%g canvas px (%.0fx%.0f css px on the 667x375 phone)", b.max.x - b.min.x,
                  b.max.y - b.min.y, (b.max.x - b.min.x) * kPhoneScale, (b.max.y - b.min.y) * kPhoneScale);
    return s;
}

// What the check found, each fault once with the places it is in (the levels share theirs).
struct Faults {
    std::vector<std::string> overlaps, overflows, unmeasured;
    std::vector<std::string> smallTouches, touchOverlaps, touchesOnSpawn, unguarded;
    size_t scenes = 0, templates = 0, measured = 0, controls = 0;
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
        std::vector<Control> controls;
        std::vector<Control> grids;  // each grid's own place, with its tile template as its path
        std::vector<Grid> layouts;
        for (GameObject* root : roots) GatherControls(*root, {}, "", isTemplate, controls, grids, layouts, where);
        for (const Control& c : controls) CheckSize(c.path, c.touch, where, !isTemplate);
        found_.controls += controls.size();
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                if (ShowTogether(controls[i], controls[j]) && controls[i].touch.Overlaps(controls[j].touch))
                    NoteOverlap({controls[i].path, controls[i].touch}, {controls[j].path, controls[j].touch}, where);
        for (size_t g = 0; g < grids.size(); ++g) {
            for (const Control& c : controls)
                if (ShowTogether(grids[g], c)) layouts[g].beside.push_back({c.path, c.touch});
            grids_.push_back(std::move(layouts[g]));
        }
        if (isTemplate) {
            for (GameObject* root : roots)
                if (auto* body = root->GetComponent<CircleCollider2D>(); body && root->tag == "FOOD")
                    foodReach_ = std::max(foodReach_, body->radius * std::abs(root->transform.lossyScale().x));
            std::vector<Touch>& kept = templates_[name];
            const Vec2 origin = roots.size() == 1 ? roots[0]->transform.position().xy() : Vec2{};
            for (const Control& c : controls) kept.push_back({c.path, {c.touch.min - origin, c.touch.max - origin}});
        } else if (Spawn spawn; FindSpawn(roots, spawn)) {
            spawn.where = where;
            for (const Control& c : controls) spawn.controls.push_back({c.path, c.touch});
            spawns_.push_back(std::move(spawn));
            CheckGuarded(roots, controls, where);
        }
    }

    // Once every scene and template is looked at.
    Faults Result() {
        for (const Grid& grid : grids_) LayOut(grid);
        for (const Spawn& spawn : spawns_) CheckSpawn(spawn);
        grids_.clear();
        spawns_.clear();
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
        list(smallTouches_, out.smallTouches);
        list(touchOverlaps_, out.touchOverlaps);
        list(touchesOnSpawn_, out.touchesOnSpawn);
        list(unguarded_, out.unguarded);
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

    // ---- controls ----

    // A widget's rectangle of the given extent on the canvas; a template's as on a canvas.
    static Box CanvasBox(const Widget& w, Vec2 extent) {
        const Vec2 centre = w.transform().position().xy();
        const Vec3 scale = w.transform().lossyScale();
        const Vec2 half{std::abs(extent.x * scale.x) / 2, std::abs(extent.y * scale.y) / 2};
        return {centre - half, centre + half};
    }

    static Box TouchBox(const Widget& w) {
        return CanvasBox(w, {std::max(std::abs(w.size.x), w.touchSize.x), std::max(std::abs(w.size.y), w.touchSize.y)});
    }

    // The touch areas under `o` that a press passes on to `button`: up to the next button down.
    static void Reach(const GameObject& o, const Button& button, bool& found, Box& touch) {
        for (const auto& component : o.components()) {
            if (auto* other = dynamic_cast<const Button*>(component.get()); other && other != &button) return;
        }
        for (const auto& component : o.components()) {
            auto* w = dynamic_cast<const Widget*>(component.get());
            if (!w || !w->enabled || !Ui::TakesTouches(*w)) continue;
            const Box b = TouchBox(*w);
            if (found) touch.Add(b);
            else touch = b;
            found = true;
        }
        for (const GameObject* child : o.children())
            if (child->activeSelf()) Reach(*child, button, found, touch);
    }

    void GatherControls(GameObject& o, std::vector<const GameObject*> chain, std::string path, bool isTemplate,
                        std::vector<Control>& controls, std::vector<Control>& grids, std::vector<Grid>& layouts,
                        const std::string& where) {
        chain.push_back(&o);
        path += (path.empty() ? "" : "/") + o.name;
        const Canvas* canvas = nullptr;
        for (const GameObject* up = &o; up && !canvas; up = up->parent()) canvas = up->GetComponent<Canvas>();
        const GameObject* layer = canvas ? &canvas->gameObject() : chain.front();
        if (const Button* button = o.GetComponent<Button>()) {
            Control c{button, path, chain, layer, {}};
            bool found = false;
            Reach(o, *button, found, c.touch);
            if (!canvas && !isTemplate)
                Note(unmeasured_, where, path + ": a button in the world; this check measures canvas buttons");
            else if (!found) Note(unmeasured_, where, path + ": a button that nothing passes a touch on to");
            else controls.push_back(std::move(c));
        }
        if (auto* levels = o.GetComponent<LevelManager_Script>(); levels && levels->botao && levels->localBtn)
            if (auto* grid = levels->localBtn->GetComponent<GradePaginas_Script>()) {
                const Transform& t = grid->gameObject().transform;
                std::vector<const GameObject*> at;
                for (const GameObject* up = &grid->gameObject(); up; up = up->parent()) at.insert(at.begin(), up);
                const GameObject* gridLayer = at.front();
                for (const GameObject* up : at)
                    if (up->GetComponent<Canvas>()) gridLayer = up;
                grids.push_back({nullptr, levels->botao.name(), at, gridLayer, {}});
                std::string gridPath;
                for (const GameObject* up : at) gridPath += (gridPath.empty() ? "" : "/") + up->name;
                layouts.push_back({where, gridPath, levels->botao.name(), t.position().xy(), grid->espaco,
                                   {t.lossyScale().x, t.lossyScale().y}, grid->colunas, grid->linhas, {}});
            }
        for (GameObject* child : o.children())
            GatherControls(*child, chain, path, isTemplate, controls, grids, layouts, where);
    }

    // Calls visit(object) for each object of the roots, depth first.
    template <class F>
    static void ForEachObject(const std::vector<GameObject*>& roots, F visit) {
        std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
            visit(o);
            for (const GameObject* child : o.children()) walk(*child);
        };
        for (const GameObject* root : roots) walk(*root);
    }

    static const Camera* MainCamera(const std::vector<GameObject*>& roots) {
        const Camera* camera = nullptr;
        ForEachObject(roots, [&](const GameObject& o) {
            if (o.tag == "MainCamera" && !camera) camera = o.GetComponent<Camera>();
        });
        return camera;
    }

    // The rectangle the level's food is made in, from its markers, as the camera shows it at the start.
    static bool FindSpawn(const std::vector<GameObject*>& roots, Spawn& spawn) {
        const Camera* camera = MainCamera(roots);
        std::map<std::string, float> at;  // the markers' coordinates
        ForEachObject(roots, [&](const GameObject& o) {
            const Vec3 p = o.transform.position();
            if (o.tag == "DIREITA_POS" || o.tag == "ESQUERDA_POS") at[o.tag] = p.x;
            if (o.tag == "CIMA_POS" || o.tag == "BAIXO_POS") at[o.tag] = p.y;
        });
        if (!camera || at.size() != 4) return false;
        spawn.rectangle = {camera->WorldToScreenPoint({at["ESQUERDA_POS"], at["BAIXO_POS"], 0}),
                           camera->WorldToScreenPoint({at["DIREITA_POS"], at["CIMA_POS"], 0})};
        spawn.pixelsPerUnit = kCanvasHeight / (2 * camera->orthographicSize);
        return true;
    }

    // On the canvas a touch past its edge reaches nothing: what is left must be a fingertip.
    void CheckSize(const std::string& path, Box touch, const std::string& where, bool onCanvas) {
        if (onCanvas) {
            touch.min = {std::max(touch.min.x, 0.0f), std::max(touch.min.y, 0.0f)};
            touch.max = {std::min(touch.max.x, kCanvasWidth), std::min(touch.max.y, kCanvasHeight)};
        }
        if (touch.max.x - touch.min.x < kFingertip || touch.max.y - touch.min.y < kFingertip)
            Note(smallTouches_, where, path + ": touch area " + Describe(touch) + " is " + Size(touch) +
                                           ", less than a fingertip's 44x44 css px");
    }

    void NoteOverlap(const Touch& a, const Touch& b, const std::string& where) {
        Note(touchOverlaps_, where, a.path + " touch area " + Describe(a.box) + " overlaps " + b.path + " touch area " +
                                        Describe(b.box));
    }

    // A page of tiles as GradePaginas_Script lays it out: centred on the grid, rows downwards.
    void LayOut(const Grid& grid) {
        auto tile = templates_.find(grid.tile);
        if (tile == templates_.end()) return;
        std::vector<Touch> tiles;
        for (int row = 0; row < grid.rows; ++row)
            for (int col = 0; col < grid.columns; ++col) {
                const Vec2 centre = grid.centre + Vec2{(col - (grid.columns - 1) / 2.0f) * grid.spacing.x * grid.scale.x,
                                                       -(row - (grid.rows - 1) / 2.0f) * grid.spacing.y * grid.scale.y};
                for (const Touch& part : tile->second) {
                    const Box b{centre + Vec2{part.box.min.x * grid.scale.x, part.box.min.y * grid.scale.y},
                                centre + Vec2{part.box.max.x * grid.scale.x, part.box.max.y * grid.scale.y}};
                    tiles.push_back({grid.path + " (row " + std::to_string(row + 1) + ", column " +
                                         std::to_string(col + 1) + ")/" + part.path,
                                     b});
                }
            }
        found_.controls += tiles.size();
        for (size_t i = 0; i < tiles.size(); ++i) {
            CheckSize(tiles[i].path, tiles[i].box, grid.where, true);
            for (size_t j = i + 1; j < tiles.size(); ++j)
                if (tiles[i].box.Overlaps(tiles[j].box)) NoteOverlap(tiles[i], tiles[j], grid.where);
            for (const Touch& other : grid.beside)
                if (tiles[i].box.Overlaps(other.box)) NoteOverlap(tiles[i], other, grid.where);
        }
    }

    // The level's controls right on its canvas stand over the play; a press anywhere on one must
    // land on a restricted area riding with the camera, or it would start an aim as well.
    void CheckGuarded(const std::vector<GameObject*>& roots, const std::vector<Control>& controls,
                      const std::string& where) {
        const Camera* camera = MainCamera(roots);
        if (!camera) return;
        std::vector<Box> guards;
        ForEachObject(roots, [&](const GameObject& o) {
            const auto* area = o.GetComponent<BoxCollider2D>();
            if (area && o.GetComponent<VerificaAreaRestrita_Script>()) {
                const Vec3 scale = o.transform.lossyScale(), centre = o.transform.position() + Vec3(area->offset);
                const Vec3 half{std::abs(area->size.x * scale.x) / 2, std::abs(area->size.y * scale.y) / 2, 0};
                const Vec2 slack{0.01f, 0.01f};  // the round trip through world units
                guards.push_back({camera->WorldToScreenPoint(centre - half) - slack,
                                  camera->WorldToScreenPoint(centre + half) + slack});
            }
        });
        for (const Control& c : controls) {
            if (c.chain.size() != 2 || c.layer != c.chain.front()) continue;
            if (std::none_of(guards.begin(), guards.end(), [&](const Box& g) { return g.Contains(c.touch); }))
                Note(unguarded_, where, c.path + " touch area " + Describe(c.touch) + " lies outside every restricted area");
        }
    }

    // A press on the food anywhere it may lie: its centre in the rectangle, its collider around it.
    void CheckSpawn(const Spawn& spawn) {
        const Vec2 reach{foodReach_ * spawn.pixelsPerUnit, foodReach_ * spawn.pixelsPerUnit};
        const Box food{spawn.rectangle.min - reach, spawn.rectangle.max + reach};
        for (const Touch& c : spawn.controls)
            if (c.box.Overlaps(food))
                Note(touchesOnSpawn_, spawn.where, c.path + " touch area " + Describe(c.box) + " covers the food's reach " +
                                                       Describe(food) + " from its spawn rectangle");
    }

    static void Note(std::map<std::string, std::vector<std::string>>& to, const std::string& where,
                     const std::string& fault) {
        to[fault].push_back(where);
    }

    TextMeasure measure_;
    Faults found_;
    std::map<std::string, std::vector<std::string>> smallTouches_, touchOverlaps_, touchesOnSpawn_, unguarded_;
    std::vector<Grid> grids_;
    std::vector<Spawn> spawns_;
    std::map<std::string, std::vector<Touch>> templates_;  // each template's controls, about its root
    float foodReach_ = 0;                                   // the largest food collider's radius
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

// ---- the check itself ----

// A level laid out by hand, faulty in one way at a time: the check names that fault and no other.
TEST(TouchCheckTest, FindsEachFaultOfALevelsControls) {
    enum Fault { None, Small, Overlap, OnSpawn, Unguarded };
    struct Case {
        const char* what;
        Vec2 first, second;   // two controls' centres, in canvas pixels
        float picture, touch;  // each control's drawn size and touch size
        Fault fault;
    };
    // The food is made between canvas (100, 300) and (172, 372), its collider 0.4 units around it.
    const Case cases[] = {
        {"apart, a fingertip each", {640, 60}, {1000, 60}, 64, 88, None},
        {"drawn small, touched as drawn", {640, 60}, {1000, 60}, 64, 0, Small},
        {"touch areas side by side", {640, 60}, {720, 60}, 64, 88, Overlap},
        {"beside the food", {220, 230}, {1000, 60}, 64, 88, OnSpawn},
        {"reaching over the restricted strip", {640, 300}, {1000, 60}, 64, 88, Unguarded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine(ShippedData());
        GameObject& camera = engine.CreateObject("Main Camera");
        camera.tag = "MainCamera";
        camera.transform.localPosition = {0, 0, -10};
        camera.AddComponent<Camera>().orthographicSize = 5;
        GameObject& strip = engine.CreateObject("Strip", &camera);  // canvas y from 0 to 300
        strip.transform.localPosition = {0, (150 - 360) / 72.0f, 10};
        strip.AddComponent<BoxCollider2D>().size = {1280 / 72.0f, 300 / 72.0f};
        strip.AddComponent<VerificaAreaRestrita_Script>();
        const std::pair<const char*, Vec2> markers[] = {
            {"ESQUERDA_POS", {100, 0}}, {"DIREITA_POS", {172, 0}}, {"BAIXO_POS", {0, 300}}, {"CIMA_POS", {0, 372}}};
        for (const auto& [tag, at] : markers) {
            GameObject& m = engine.CreateObject(tag);
            m.tag = tag;
            m.transform.localPosition = {(at.x - 640) / 72, (at.y - 360) / 72, 0};
        }
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        for (Vec2 at : {c.first, c.second}) {
            GameObject& o = engine.CreateObject("Control", &canvas);
            o.transform.localPosition = {at.x, at.y, 0};
            auto& picture = o.AddComponent<Image>();
            picture.size = {c.picture, c.picture};
            picture.touchSize = {c.touch, c.touch};
            o.AddComponent<Button>();
        }
        GameObject& food = engine.CreateObject("Food");
        food.tag = "FOOD";
        food.AddComponent<CircleCollider2D>().radius = 0.4f;

        LayoutCheck check;
        std::vector<GameObject*> level, foodTemplate{&food};
        for (const auto& o : engine.objects())
            if (!o->parent() && o.get() != &food) level.push_back(o.get());
        check.Look("demo", false, level);
        check.Look("Food", true, foodTemplate);
        const Faults f = check.Result();
        EXPECT_EQ(f.smallTouches.size(), c.fault == Small ? 2u : 0u) << Lines(f.smallTouches);
        EXPECT_EQ(f.touchOverlaps.size(), c.fault == Overlap ? 1u : 0u) << Lines(f.touchOverlaps);
        EXPECT_EQ(f.touchesOnSpawn.size(), c.fault == OnSpawn ? 1u : 0u) << Lines(f.touchesOnSpawn);
        EXPECT_EQ(f.unguarded.size(), c.fault == Unguarded ? 1u : 0u) << Lines(f.unguarded);
        EXPECT_TRUE(f.unmeasured.empty()) << Lines(f.unmeasured);
    }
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

TEST(LayoutTest, EveryControlIsAFingertipWide) {
    const Faults& f = ShippedLayout();
    EXPECT_GT(f.controls, f.scenes * 4) << "the levels' controls are measured in each level";
    EXPECT_TRUE(f.smallTouches.empty()) << Lines(f.smallTouches);
}

TEST(LayoutTest, NoTwoControlsThatShowTogetherShareATouch) {
    const Faults& f = ShippedLayout();
    EXPECT_TRUE(f.touchOverlaps.empty()) << Lines(f.touchOverlaps);
}

TEST(LayoutTest, NoControlTakesAPressMeantForTheFood) {
    const Faults& f = ShippedLayout();
    EXPECT_TRUE(f.touchesOnSpawn.empty()) << Lines(f.touchesOnSpawn);
}

TEST(LayoutTest, APressOnALevelsControlNeverStartsAnAim) {
    const Faults& f = ShippedLayout();
    EXPECT_TRUE(f.unguarded.empty()) << Lines(f.unguarded);
}

TEST(LayoutTest, EveryTextFitsItsBoxWithTheLongestWordsItCanShow) {
    const Faults& f = ShippedLayout();
    EXPECT_TRUE(f.overflows.empty()) << Lines(f.overflows);
}

}  // namespace
}  // namespace df
