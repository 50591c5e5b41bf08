// The interface outside play, through the shipped scenes: the food shop and the selector, the level
// map, the menu controllers with their music buttons and reset, and the tutorial hint.
#include <gtest/gtest.h>

#include "tests/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "flow/GameManager_Script.h"
#include "flow/LevelTable.h"
#include "interface/BotaoLevel_Script.h"
#include "interface/ControllerTutorial_Script.h"
#include "interface/GradePaginas_Script.h"
#include "interface/LevelHint.h"
#include "interface/LevelManager_Script.h"
#include "interface/UiManager_Script.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/Input.h"
#include "platform/SpriteRenderer.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "sound/AudioManager_Script.h"

namespace df {
namespace {

// The colour an owned food's label must have, compared exactly.
const Color kGreen{0, 1, 0, 1};

// Reads the level table from the source data directory, so the map is checked against the rows
// that ship. A file that cannot be opened gives an empty string.
std::string ShippedTable() {
    std::ifstream in(std::string(DRAKEFEAST_SOURCE_DATA) + "/scenes/levels/design.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct InterfaceTest : GameFixture {
    // Presses and releases on an object's widget through the real pointer, then lets a load happen.
    void Click(GameObject* o, const std::string& what) {
        // A failed ASSERT leaves this helper but not the test that called it. The same holds for
        // the other helpers that use ASSERT, so the caller's next lines still run.
        ASSERT_NE(o, nullptr) << what;
        Vec2 at;
        ASSERT_TRUE(engine.ui().ClickPointOf(*o, at)) << what;
        engine.pointer().devicePosition = at;
        engine.pointer().deviceHeld = true;
        Frames(1);
        engine.pointer().deviceHeld = false;
        // The first of these frames delivers the release and with it the click; the second is
        // there for a scene load the click asked for.
        Frames(2);
    }
    // A tag or name that finds nothing arrives in Click as null and fails there, with the text
    // searched for in the message.
    void ClickTag(const std::string& tag) { Click(engine.FindWithTag(tag), tag); }
    void ClickNamed(const std::string& name) { Click(engine.Find(name), name); }
    // Sets the pointer at a fixed point without looking for a widget, and leaves it in that state
    // until the next call. A tap therefore takes Touch(true) and then Touch(false).
    void Touch(bool held) {
        engine.pointer().devicePosition = {640, 500};
        engine.pointer().deviceHeld = held;
        Frames(1);
    }

    // The shop, entered from the level map as a player does.
    void EnterShop() {
        // Goes through the map and not straight to the shop scene, because the shop's way back
        // depends on where it was opened.
        Load("Menu_Fases");
        ClickNamed("Shop");
        ASSERT_EQ(engine.activeSceneName(), "Loja");
    }
    // Looked up on each call, since ForgetEverything destroys the current binder and a later one
    // takes its place. There has to be a binder when this is called.
    UiManager_Script& Binder() { return *UiManager_Script::instance; }
    // An erased store, and no binder: the next one reads the owned foods afresh.
    void ForgetEverything() {
        engine.store().EraseAll();
        if (UiManager_Script::instance) engine.Destroy(Binder().gameObject());
        Frames(1);
    }
    // Foods are numbered from 1 and the buttons from 0, so food 1 is compraBtn[0] and food 52 is
    // compraBtn[51]. Food 0 has no button here and must not be asked for.
    Button& BuyButton(int food) { return *Binder().compraBtn[static_cast<size_t>(food - 1)]; }
    Text& Label(int food) { return *BuyButton(food).gameObject().GetComponentInChildren<Text>(); }
    // Reads the image's own switch, not whether its object is active. The named child and its
    // Image must exist.
    bool Shown(Button& b, const char* child) { return b.gameObject().FindChild(child)->GetComponent<Image>()->enabled; }
    // Locked: not interactable, the locked picture instead of the food.
    bool Locked(int food) {
        Button& b = BuyButton(food);
        return !b.interactable && !Shown(b, "ImgFood") && Shown(b, "ImgFoodHelp");
    }
    // Open, Locked and Owned exclude one another: an open button can be clicked, and of the two
    // that cannot, the owned one shows the food and the locked one the help picture.
    bool Open(int food) {
        Button& b = BuyButton(food);
        return b.interactable && Shown(b, "ImgFood") && !Shown(b, "ImgFoodHelp");
    }
    // The text tells when it was bought: "Yes" right after the purchase, "Ok" once the shop has
    // been shown again.
    bool Owned(int food, const std::string& text) {
        Button& b = BuyButton(food);
        return !b.interactable && Shown(b, "ImgFood") && !Shown(b, "ImgFoodHelp") && Label(food).text == text &&
               Label(food).color == kGreen;
    }
    // The effects played since the last look (a level's world may also put its music on).
    std::vector<std::string> Played() {
        // Taking the list also empties it. A bare Played() before an action throws away what came
        // earlier, so that the next call returns the effects of that action.
        std::vector<std::string> clips;
        for (auto& p : engine.audio().TakePlayed())
            if (p.source != "Music") clips.push_back(p.clip);
        return clips;
    }

    // Valid while the map scene is loaded; it dereferences the search result without a check.
    LevelManager_Script& Map() { return *engine.FindComponent<LevelManager_Script>(); }
    // The button of level n (1..199), in the map's container.
    BotaoLevel_Script& LevelButton(int n) {
        // Level 1 is child 0. Levels on a page that is not showing are found as well, which the
        // paging tests depend on.
        return *Map().localBtn->children()[static_cast<size_t>(n - 1)]->GetComponentInChildren<BotaoLevel_Script>();
    }
    // The clickable part of the level's button, whose `interactable` says whether the level is
    // open.
    Button& LevelClick(int n) { return *LevelButton(n).gameObject().GetComponentInChildren<Button>(); }
};

// ---- the shop ----

// The touch areas taken once answer as the widgets walked for each point, on the shipped screens:
// the title, the map, the shop, a level under its challenge panel and in play.
TEST_F(InterfaceTest, TouchAreasSendEveryPointWhereButtonAtDoes) {
    auto compare = [this](const std::string& screen) {
        // The areas are taken once, here, and so describe the screen as it is at this moment. Each
        // call to compare therefore takes its own, after the scene has been loaded or changed.
        const TouchAreas areas(engine.ui());
        int buttons = 0, differ = 0;
        // A grid of 8 px, both borders included: 1280 / 8 + 1 = 161 columns by 720 / 8 + 1 = 91
        // rows, or 14651 points for each screen.
        for (float y = 0; y <= kCanvasHeight; y += 8)
            for (float x = 0; x <= kCanvasWidth; x += 8) {
                Button* walked = engine.ui().ButtonAt({x, y});
                buttons += walked != nullptr;
                // Every mismatch is counted, but only the first one is written out, so a shifted
                // area does not flood the log with thousands of points.
                if (areas.ButtonAt({x, y}) != walked && differ++ == 0)
                    ADD_FAILURE() << screen << " at " << x << "," << y << ": "
                                  << (walked ? walked->gameObject().name : "no button") << " by ButtonAt";
            }
        // Keeps the comparison from passing on a screen where both ways find no button at all.
        EXPECT_GT(buttons, 0) << screen << " has buttons to find";
        EXPECT_EQ(differ, 0) << screen;
    };
    // No Load before this one: the fixture begins on the title.
    compare("the title");
    Load("Menu_Fases");
    compare("the map");
    Load("Loja");
    compare("the shop");
    Load("LEVEL1");
    compare("the challenge panel");
    ClickTag("BTN_ENTENDI");
    // Lets the countdown that follows the challenge panel run out, so play has begun.
    Wait(4);
    compare("a level in play");
}

TEST_F(InterfaceTest, BuyingFoodOneNeedsItsPriceAndNothingChangesWithout) {
    struct Case { int32_t coins; bool bought; int32_t left; };
    // Food 1 costs 5. Exactly 5 is enough and leaves 0, 4 is one short and stays 4, and 12 leaves
    // 7.
    const Case cases[] = {{5, true, 0}, {4, false, 4}, {12, true, 7}};
    for (const auto& c : cases) {
        ForgetEverything();
        // Stored before the shop is entered, so that the binder finds the amount when it sets up
        // the shop.
        engine.store().Set("MOEDAS", c.coins);
        EnterShop();
        // Drops the sounds made on the way into the shop, which would otherwise mix with the one
        // expected from the purchase.
        Played();
        ClickTag("BTN_COMPRA1");
        const std::string at = std::to_string(c.coins) + " coins";
        EXPECT_EQ(engine.store().Get("MOEDAS"), c.left) << at;
        EXPECT_EQ(Binder().moedasUILoja->text, std::to_string(c.left)) << at;
        EXPECT_EQ(engine.store().Has("Bola1"), c.bought) << at;
        // The food the player starts with is counted too: 1 before any purchase, 2 after the
        // first.
        EXPECT_EQ(engine.store().Get("LIST_COUNT"), c.bought ? 2 : 1) << at;
        EXPECT_EQ(Binder().bolas.size(), c.bought ? 2u : 1u) << at;
        // The warning's animator keeps its resting state when the purchase succeeds and changes to
        // the warning when it does not.
        EXPECT_EQ(Binder().animNomMoney->currentState(), c.bought ? "Parado" : "Anim_NoMoney") << at;
        EXPECT_EQ(Played(), std::vector<std::string>{c.bought ? "buy" : "error"}) << at;
        // After a refusal the button must be as it was: still open, with the price 5 on its label.
        if (c.bought) EXPECT_TRUE(Owned(1, "Yes")) << at;
        else EXPECT_TRUE(Open(1) && Label(1).text == "5") << at;
    }
}

TEST_F(InterfaceTest, ABoughtFoodSaysYesThenOkAndOpensTheNextOnTheNextVisit) {
    // 20 coins less the price of 5 leave the 15 that the store and the shop's coin label are both
    // expected to show.
    engine.store().Set("MOEDAS", 20);
    EnterShop();
    ClickTag("BTN_COMPRA1");
    EXPECT_TRUE(Owned(1, "Yes"));
    EXPECT_TRUE(Locked(2));  // not opened until the shop shows again
    EXPECT_EQ(engine.store().Get("Bola1"), 1);
    EXPECT_EQ(engine.store().Get("LIST_COUNT"), 2);
    EXPECT_EQ(engine.store().Get("MOEDAS"), 15);
    EXPECT_EQ(engine.FindWithTag("COIN_UILOJA")->GetComponent<Text>()->text, "15");
    ClickNamed("Back");
    // Scene 1 is the level map, from which EnterShop came.
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    ClickNamed("Shop");
    // Entering again shows the shop anew: "Yes" turns into "Ok" and food 2 opens, while food 3
    // waits for food 2 to be bought.
    EXPECT_TRUE(Owned(1, "Ok"));
    EXPECT_TRUE(Open(2));
    EXPECT_TRUE(Locked(3));
    EXPECT_EQ(engine.FindWithTag("COIN_UILOJA")->GetComponent<Text>()->text, "15");
}

TEST_F(InterfaceTest, BuyingAllFiftyTwoLeavesNoOpenButton) {
    // Exactly the sum of all 52 prices, so the balance of 0 at the end checks every price at once.
    // A single coin less would stop the last purchase.
    engine.store().Set("MOEDAS", 2511);  // the whole catalogue
    EnterShop();
    for (int k = 1; k <= 52; ++k) {
        // ASSERT and not EXPECT: one food that does not open would make all later rounds fail as
        // well.
        ASSERT_TRUE(Open(k)) << k;
        ClickTag("BTN_COMPRA" + std::to_string(k));
        ASSERT_TRUE(Owned(k, "Yes")) << k;
        Load("Loja");  // the shop shown again: the next one opens
    }
    // 52 bought foods and the one owned from the start.
    EXPECT_EQ(engine.store().Get("LIST_COUNT"), 53);
    EXPECT_EQ(engine.store().Get("MOEDAS"), 0);
    // The shop was loaded once more after the last purchase, so food 52 says "Ok" like the others.
    for (int k = 1; k <= 52; ++k) EXPECT_TRUE(Owned(k, "Ok")) << k;
    // Each food is stored under its own number, with that number as the value.
    EXPECT_EQ(engine.store().Get("Bola52"), 52);
}

TEST_F(InterfaceTest, TheNoMoneyWarningShowsAgainOnTheNextAttempt) {
    // No coins are stored here, so both attempts are refused.
    EnterShop();
    GameObject* warning = engine.FindWithTag("NO_MONEYANIM")->FindChild("Aviso");
    EXPECT_FALSE(warning->activeSelf());
    for (int attempt = 0; attempt < 2; ++attempt) {
        Played();
        ClickTag("BTN_COMPRA1");
        EXPECT_TRUE(warning->activeSelf()) << attempt;
        EXPECT_EQ(Played(), std::vector<std::string>{"error"}) << attempt;
        // The warning takes itself away within these two seconds. The second round then shows that
        // it can be started again and does not work just once.
        Wait(2);
        EXPECT_FALSE(warning->activeSelf()) << attempt;
    }
}

TEST_F(InterfaceTest, TheSelectorStaysWithinTheOwnedFoods) {
    struct Case { const char* steps; int32_t aux; };
    // Three foods allow positions 0 to 2, and steps past either end are dropped, not saved up.
    // "ddd" stays at 2, so "ddu" is 1; "dduuu" goes 2, 1, 0, 0; "udud" goes 0, 1, 0, 1.
    const Case cases[] = {{"", 0}, {"u", 0}, {"d", 1}, {"dd", 2}, {"ddd", 2}, {"ddu", 1}, {"dduuu", 0}, {"udud", 1}};
    // Owned foods are described by their count together with one key for each. The two have to
    // agree: a count of 3 goes with "Bola0" to "Bola2".
    engine.store().Set("Bola0", 0);
    engine.store().Set("LIST_COUNT", 3);
    engine.store().Set("Bola1", 1);
    engine.store().Set("Bola2", 2);
    for (const auto& c : cases) {
        // Loading the level again puts the selector back at 0, which the row without steps checks.
        Load("LEVEL3");
        // Walks the characters up to the end of the string, with one real click for each.
        for (const char* s = c.steps; *s; ++s) ClickTag(*s == 'u' ? "BTN_CIMA" : "BTN_BAIXO");
        EXPECT_EQ(Binder().aux, c.aux) << c.steps;
        EXPECT_EQ(Binder().menuIMG->sprite, Binder().imagemSp[static_cast<size_t>(c.aux)]) << c.steps;
    }
}

TEST_F(InterfaceTest, TheSelectorsPictureSaysItIsTheNextFoodAndTheFoodInHandStays) {
    engine.store().Set("Bola0", 0);
    engine.store().Set("LIST_COUNT", 3);
    engine.store().Set("Bola1", 1);
    engine.store().Set("Bola2", 2);
    Load("LEVEL3");
    ClickTag("BTN_ENTENDI");
    Wait(4);  // the countdown: the food in hand is there to throw
    GameObject* inHand = RestingFood(engine);
    ASSERT_NE(inHand, nullptr);
    // Name and picture are copied before the selector moves, so the comparison at the end is with
    // the earlier state and not with the object itself.
    const std::string food = inHand->name;
    const Sprite look = inHand->GetComponent<SpriteRenderer>()->sprite;

    Vec2 pictureMin, pictureMax;
    ASSERT_TRUE(Binder().menuIMG->ScreenRect(pictureMin, pictureMax));
    std::vector<Text*> labels;
    // Searches all objects for labels that are really showing. A second "Next" somewhere, or a
    // hidden one, would otherwise go unnoticed.
    for (auto& o : engine.objects())
        if (auto* t = o->GetComponent<Text>(); t && t->enabled && o->activeInHierarchy() && t->text == "Next")
            labels.push_back(t);
    ASSERT_EQ(labels.size(), 1u) << "one label says \"Next\"";
    Vec2 min, max;
    ASSERT_TRUE(labels[0]->ScreenRect(min, max));
    const float centre = (min.x + max.x) / 2;
    EXPECT_TRUE(centre > pictureMin.x && centre < pictureMax.x) << "in the picture's column";
    // The label may sit above or below the picture. The first term is the gap when it is above,
    // the second when it is below, and the smaller one has to be under 12 px.
    EXPECT_LT(std::min(std::abs(min.y - pictureMax.y), std::abs(pictureMin.y - max.y)), 12) << "against the picture";
    for (const char* tag : {"BTN_CIMA", "BTN_BAIXO"}) {
        Vec2 bMin, bMax;
        ASSERT_TRUE(engine.FindWithTag(tag)->GetComponent<Button>()->ScreenRect(bMin, bMax));
        // The shared vertical stretch runs from the higher of the two bottoms to the lower of the
        // two tops. A label from 100 to 120 and a button from 119 to 150 share 1 px, which is
        // allowed; a negative result means they are apart.
        const float upper = std::max(min.y, bMin.y), lower = std::min(max.y, bMax.y);
        EXPECT_LE(lower - upper, 2) << "the label clear of " << tag;
    }

    ClickTag("BTN_BAIXO");
    ClickTag("BTN_BAIXO");
    EXPECT_EQ(Binder().menuIMG->sprite, Binder().imagemSp[2]);
    // The same object, not merely an equal one: turning the selector must not replace the food
    // waiting to be thrown.
    ASSERT_EQ(RestingFood(engine), inHand);
    EXPECT_EQ(inHand->name, food);
    EXPECT_EQ(inHand->GetComponent<SpriteRenderer>()->sprite, look);
}

// ---- a level's hint ----

// Level 5 starts with its hint over the challenge panel: its picture and sentence from the
// table; a tap on "GO!" meets the hint's shade and starts nothing until the hint's own button
// has closed it. A level without a hint starts with the challenge panel alone.
TEST_F(InterfaceTest, ALevelsHintHoldsThePlayUntilItsButtonIsTapped) {
    // A level without a hint, as the counterpart: its panel exists but is not active.
    Load("LEVEL4");
    EXPECT_FALSE(engine.FindWithTag("TELA_DICA")->activeInHierarchy());
    Load("LEVEL5");
    GameObject* panel = engine.FindWithTag("TELA_DICA");
    ASSERT_TRUE(panel->activeInHierarchy());
    auto& hint = *engine.Find("Hint")->GetComponent<LevelHint>();
    const HintEntry* entry = hint.Find("skystar");
    ASSERT_NE(entry, nullptr);
    // The picture's path is built around the same name that finds the entry, so hint and file have
    // to be named alike.
    EXPECT_EQ(hint.picture->sprite.path(), "ui/hints/skystar.svg");
    EXPECT_EQ(hint.sentence->text, entry->sentence);
    EXPECT_FALSE(entry->sentence.empty());
    ClickTag("BTN_ENTENDI");
    // Long enough for the countdown to end if the tap had got through, so play still not running
    // means that the tap was stopped.
    Wait(4);
    EXPECT_FALSE(GameManager_Script::instance->jogoExecutando) << "the hint's shade took the tap";
    EXPECT_TRUE(engine.FindWithTag("TELA_DESAFIO")->activeInHierarchy());
    ClickTag("BTN_DICA");
    EXPECT_FALSE(panel->activeInHierarchy());
    // The same tap as before. The hint being closed is the one difference, so it accounts for play
    // starting now.
    ClickTag("BTN_ENTENDI");
    Wait(4);
    EXPECT_TRUE(GameManager_Script::instance->jogoExecutando);
}

// ---- the level map ----

TEST_F(InterfaceTest, FreshMapOpensOnlyTheFirstLevelAndShowsNoStars) {
    // The store has no level keys at this point; level 1 has to be open without one.
    Load("Menu_Fases");
    ASSERT_EQ(Map().localBtn->children().size(), 199u);
    for (int n = 1; n <= 199; ++n) {
        BotaoLevel_Script& b = LevelButton(n);
        EXPECT_EQ(LevelClick(n).interactable, n == 1) << n;
        EXPECT_EQ(b.desbloqueadoBtn, n == 1 ? 1 : 0) << n;
        // Locked levels have their number filled in as well; the next check is that the text is
        // switched off.
        EXPECT_EQ(b.levelTxtBtn->text, std::to_string(n));
        EXPECT_EQ(b.levelTxtBtn->enabled, n == 1) << n;
        EXPECT_FALSE(b.estrela1->enabled || b.estrela2->enabled || b.estrela3->enabled) << n;
    }
    // Kept as text, since it is joined to "LEVEL" to name the scene that Continue loads.
    EXPECT_EQ(Map().ultimaFase, "1");
    ClickNamed("Continue");
    EXPECT_EQ(engine.activeSceneName(), "LEVEL1");
}

TEST_F(InterfaceTest, StarsFollowTheStoredCount) {
    struct Case { int32_t stars; bool s1, s2, s3; };
    // Two leave the middle star as the template has it: hidden.
    const Case cases[] = {{0, false, false, false}, {1, false, false, false}, {2, true, false, true},
                          {3, true, true, true},    {4, false, false, false}};
    // Sets the star counts without the keys that open levels. Levels 2 to 5 stay locked here, and
    // their stars still follow the count.
    for (int i = 0; i < 5; ++i) engine.store().Set("LEVEL" + std::to_string(i + 1) + "estrelas", cases[i].stars);
    Load("Menu_Fases");
    for (int i = 0; i < 5; ++i) {
        BotaoLevel_Script& b = LevelButton(i + 1);
        EXPECT_EQ(b.estrela1->enabled, cases[i].s1) << cases[i].stars;
        EXPECT_EQ(b.estrela2->enabled, cases[i].s2) << cases[i].stars;
        EXPECT_EQ(b.estrela3->enabled, cases[i].s3) << cases[i].stars;
    }
}

// The stars earned fill the button's places from the left: two light the left two; an open
// level shows its three places, the missing stars as empty ones; a locked level shows none.
TEST_F(InterfaceTest, StarsFillTheirPlacesFromTheLeftAndAnOpenLevelShowsItsEmptyPlaces) {
    struct Case { int level; bool open; int32_t stars; int lit; };
    const Case cases[] = {{1, true, 0, 0}, {2, true, 2, 2}, {3, true, 3, 3}, {4, true, 1, 0}, {5, false, 0, 0}};
    for (const Case& c : cases) {
        // Level 1 needs no key to be open, so none is written for it.
        if (c.open && c.level > 1) engine.store().Set("LEVEL" + std::to_string(c.level), 1);
        engine.store().Set("LEVEL" + std::to_string(c.level) + "estrelas", c.stars);
    }
    Load("Menu_Fases");
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        BotaoLevel_Script& b = LevelButton(c.level);
        ASSERT_EQ(b.lugares.size(), 3u);
        // Compared by position, not by name, because neither list has to run from left to right.
        // With two stars, estrela1 and estrela3 are lit, and they must stand on the two leftmost
        // places.
        std::vector<float> places, lit;
        for (const Ref<Image>& place : b.lugares) {
            // The empty places follow whether the level is open, whatever its star count is.
            EXPECT_EQ(place->enabled, c.open);
            places.push_back(place->transform().localPosition.x);
        }
        for (const Ref<Image>* star : {&b.estrela1, &b.estrela2, &b.estrela3})
            if ((*star)->enabled) lit.push_back((*star)->transform().localPosition.x);
        std::sort(places.begin(), places.end());
        std::sort(lit.begin(), lit.end());
        ASSERT_EQ(lit.size(), static_cast<size_t>(c.lit));
        // Local positions are compared, so a star and its place need the same parent, or parents
        // with the same pose, for the numbers to match.
        for (size_t i = 0; i < lit.size(); ++i) EXPECT_FLOAT_EQ(lit[i], places[i]) << "star " << i + 1 << " from the left";
    }
}

TEST_F(InterfaceTest, EveryLevelIsOpenedByItsOwnKey) {
    struct Case { std::vector<int> stored; std::vector<int> open; const char* last; };
    // The last level is the highest open one, whatever order the keys were stored in: {199, 7}
    // gives "199". A gap such as 1 and 5 opens nothing in between.
    const Case cases[] = {{{5}, {1, 5}, "5"}, {{2, 3}, {1, 2, 3}, "3"}, {{199, 7}, {1, 7, 199}, "199"},
                          {{1}, {1}, "1"}};
    for (const auto& c : cases) {
        // Without this the levels opened by one row would still be open in the next.
        engine.store().EraseAll();
        for (int n : c.stored) engine.store().Set("LEVEL" + std::to_string(n), 1);
        engine.store().Set("LEVEL4", 2);  // only 1 opens
        Load("Menu_Fases");
        for (int n = 1; n <= 199; ++n) {
            bool open = std::find(c.open.begin(), c.open.end(), n) != c.open.end();
            EXPECT_EQ(LevelClick(n).interactable, open) << c.last << ": " << n;
            EXPECT_EQ(LevelButton(n).levelTxtBtn->enabled, open) << c.last << ": " << n;
        }
        EXPECT_EQ(Map().ultimaFase, c.last);
        ClickNamed("Continue");
        EXPECT_EQ(engine.activeSceneName(), std::string("LEVEL") + c.last);
    }
}

// The map's records end at 199; winning that one stores "LEVEL200", which no record reads.
TEST_F(InterfaceTest, ContinueGoesToTheLastLevelOpenedAndStartsOverOnceTheLastIsWon) {
    struct Case { int won; const char* last; const char* scene; };
    const Case cases[] = {{199, "200", "LEVEL1"}, {198, "199", "LEVEL199"}, {56, "57", "LEVEL57"}};
    // Each win opens the next level, so 56 wins store "LEVEL2" to "LEVEL57" and the last one is
    // 57. With 199 wins the last is "200", which has no scene to go to, and Continue leads to
    // LEVEL1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.won);
        engine.store().EraseAll();
        for (int n = 1; n <= c.won; ++n) engine.store().Set("LEVEL" + std::to_string(n + 1), 1);
        Load("Menu_Fases");
        ASSERT_EQ(Map().levelList.size(), 199u);
        EXPECT_EQ(Map().ultimaFase, c.last);
        // Set by hand to the value that a visit to the shop leaves behind, so that the check below
        // shows Continue clearing it.
        UiManager_Script::varEstouLoja = true;
        Played();
        ClickNamed("Continue");
        EXPECT_EQ(engine.activeSceneName(), c.scene);
        EXPECT_FALSE(UiManager_Script::varEstouLoja);
        EXPECT_EQ(Played(), std::vector<std::string>{"click"});
    }
}

TEST_F(InterfaceTest, ALevelButtonStartsItsLevelAndALockedOneDoesNothing) {
    engine.store().Set("LEVEL2", 1);
    Load("Menu_Fases");
    // The locked button is still a widget with a click point, so the click really lands on it and
    // is then refused.
    Click(&LevelClick(3).gameObject(), "level 3");
    EXPECT_EQ(engine.activeSceneName(), "Menu_Fases");
    // Clears the list, so the single "click" expected below can come from level 2 alone.
    Played();
    Click(&LevelClick(2).gameObject(), "level 2");
    EXPECT_EQ(engine.activeSceneName(), "LEVEL2");
    EXPECT_EQ(Played(), std::vector<std::string>{"click"});
}

TEST_F(InterfaceTest, TheMapShowsTwentyLevelsAPageAndOpensWhereThePlayerIs) {
    // With pages of 20 counted from 0, level 45 is on page (45 - 1) / 20 = 2, which holds 41 to
    // 60. The text counts from 1 and says "3".
    engine.store().Set("LEVEL45", 1);
    Load("Menu_Fases");
    auto& pages = *Map().localBtn->GetComponent<GradePaginas_Script>();
    auto shown = [&](int n) { return LevelButton(n).gameObject().activeInHierarchy(); };
    EXPECT_EQ(pages.pagina, 2);
    EXPECT_TRUE(shown(41) && shown(60) && !shown(40) && !shown(61));
    EXPECT_EQ(engine.Find("PageText")->GetComponent<Text>()->text, "3 / 10");
    for (int i = 0; i < 3; ++i) ClickNamed("PageUp");  // the first page is as far as it goes
    EXPECT_EQ(pages.pagina, 0);
    EXPECT_TRUE(shown(1) && shown(20) && !shown(21));
    EXPECT_FALSE(engine.Find("PageUp")->GetComponent<Button>()->interactable);
    // Called directly and more often than there are pages: from page 0 it has to stop at 9, not at
    // 12.
    for (int i = 0; i < 12; ++i) pages.ProximaPagina();
    EXPECT_EQ(pages.pagina, 9);
    // 199 levels fill nine pages and leave 19 for the tenth, which ends at 199.
    EXPECT_TRUE(shown(181) && shown(199) && !shown(180));
    EXPECT_FALSE(engine.Find("PageDown")->GetComponent<Button>()->interactable);
}

// The world of the levels on the page: its name on the heading, its sky behind the map.
struct PageWorld {
    // The text expected on the heading.
    const char* name;
    // The folder under "themes/" that the page's sky picture comes from.
    const char* theme;
};
// The index is the page, counted from 0, so the order matters. The number of entries is also the
// number of pages the map is expected to have.
const PageWorld kPageWorlds[] = {{"Green Meadows", "meadow"}, {"Deep Forest", "forest"},  {"Sunny Beach", "beach"},
                                 {"Desert Dunes", "desert"},  {"Fire Mountain", "volcano"}, {"Crystal Caves", "cave"},
                                 {"Snowy Peaks", "snow"},     {"Dragon Castle", "castle"},  {"Starry Night", "night"},
                                 {"Sky Islands", "sky"}};

TEST_F(InterfaceTest, EachPageOfTheMapNamesItsWorldAndShowsItsSkyAsThePagesTurn) {
    Load("Menu_Fases");
    // Both lambdas find their object anew on every call, so they read what the scene shows after
    // each turn of the page.
    auto heading = [&] { return engine.Find("Heading")->GetComponent<Text>()->text; };
    auto backdrop = [&] { return engine.Find("Background")->GetComponent<Image>()->sprite.path(); };
    auto expectPage = [&](size_t page, const char* how) {
        EXPECT_EQ(heading(), kPageWorlds[page].name) << how << " to page " << page + 1;
        EXPECT_EQ(backdrop(), std::string("themes/") + kPageWorlds[page].theme + "/sky.svg") << how << " to page " << page + 1;
    };
    expectPage(0, "opened");
    for (size_t page = 1; page < std::size(kPageWorlds); ++page) {
        ClickNamed("PageDown");
        expectPage(page, "down");
    }
    ClickNamed("PageDown");  // past the last page: still the last world
    expectPage(9, "down");
    // The test comes before the decrement, so the body runs with 8, 7 and 6. The clicks start from
    // page 9, one above the first value.
    for (size_t page = 9; page-- > 6;) {
        ClickNamed("PageUp");
        expectPage(page, "up");
    }
}

TEST_F(InterfaceTest, TheMapOpensOnThePlayersWorld) {
    struct Case { int open; size_t page; };
    // Levels 20 and 21 lie on either side of a page border: 19 / 20 = 0 and 20 / 20 = 1. Level 125
    // gives 124 / 20 = 6, and 199 gives 198 / 20 = 9.
    const Case cases[] = {{20, 0}, {21, 1}, {125, 6}, {199, 9}};
    for (const Case& c : cases) {
        engine.store().EraseAll();
        engine.store().Set("LEVEL" + std::to_string(c.open), 1);
        Load("Menu_Fases");
        EXPECT_EQ(engine.Find("Heading")->GetComponent<Text>()->text, kPageWorlds[c.page].name) << "level " << c.open;
    }
}

TEST_F(InterfaceTest, EveryPageOfTheMapHoldsTheLevelsOfOneWorld) {
    // A page spanning two worlds would name only one of them.
    const LevelTable table = LevelTable::Parse(ShippedTable(), "scenes/levels/design.json");
    Load("Menu_Fases");
    auto& pages = *Map().localBtn->GetComponent<GradePaginas_Script>();
    // Stops here when the numbers differ, because the loop below takes its length from the map and
    // not from the table of worlds.
    ASSERT_EQ(pages.paginas(), static_cast<int32_t>(std::size(kPageWorlds)));
    for (int32_t page = 0; page < pages.paginas(); ++page) {
        // The map opens on page 0 because no later level is open, so the first round must not turn
        // the page.
        if (page > 0) pages.ProximaPagina();
        ASSERT_EQ(pages.pagina, page);
        std::vector<int> levels;
        // Collects what is really showing, without assuming twenty to a page, so the check still
        // holds if the page size changes.
        for (int n = 1; n <= LevelTable::kLevels; ++n)
            if (LevelButton(n).gameObject().activeInHierarchy()) levels.push_back(n);
        ASSERT_FALSE(levels.empty()) << "page " << page + 1;
        for (int n : levels) EXPECT_EQ(table.Row(n).theme, table.Row(levels.front()).theme) << "page " << page + 1 << ", level " << n;
    }
}

// ---- the menu controllers ----

TEST_F(InterfaceTest, LeavingTheShopReturnsWhereItWasOpened) {
    EnterShop();
    // The number of the scene the shop was opened from: 1 for the map, and 9 for LEVEL7 further
    // down.
    EXPECT_EQ(UiManager_Script::varVimDe, 1);
    ClickNamed("Back");
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_FALSE(UiManager_Script::varEstouLoja);

    Load("LEVEL7");
    ClickNamed("Shop");
    ASSERT_EQ(engine.activeSceneName(), "Loja");
    EXPECT_EQ(UiManager_Script::varVimDe, 9);
    ClickNamed("Back");
    EXPECT_EQ(engine.activeSceneName(), "LEVEL7");
    // Has to be cleared on the way out, because the binder goes by it when it decides whether to
    // bind the scene as a shop or as a level.
    EXPECT_FALSE(UiManager_Script::varEstouLoja);
    EXPECT_EQ(Binder().txtWL.get(), engine.FindWithTag("TXT_WL")->GetComponent<Text>());  // bound as a level
}

TEST_F(InterfaceTest, BackToTheLevelsThenALevelIsBoundAsALevel) {
    EnterShop();
    ClickNamed("Levels");
    EXPECT_EQ(engine.activeSceneName(), "Menu_Fases");
    EXPECT_TRUE(UiManager_Script::varEstouLoja);  // the map's ways into a level clear it
    Click(&LevelClick(1).gameObject(), "level 1");
    ASSERT_EQ(engine.activeSceneName(), "LEVEL1");
    // Entering the level is what clears the flag. If it stayed set, the level's coin label and
    // button would not be the ones bound below.
    EXPECT_FALSE(UiManager_Script::varEstouLoja);
    EXPECT_EQ(Binder().moedasUI.get(), engine.FindWithTag("COIN_UI")->GetComponent<Text>());
    // Exactly one listener: the way through shop and map has not bound the button a second time,
    // so one tap acts once.
    EXPECT_EQ(Binder().entendiBTN->listenerCount(), 1u);
}

TEST_F(InterfaceTest, MusicButtonsShowTheMusicState) {
    const std::string on = "ui/map/music_on.svg", off = "ui/map/music_off.svg";
    // Held across all the scene changes below, which relies on the one audio manager living on
    // from scene to scene.
    auto& audio = *AudioManager_Script::instance;
    auto picture = [&] { return engine.Find("MusicButton")->GetComponent<Image>()->sprite.path(); };
    // Each round turns the music off in one scene and on again in the other, so it ends with the
    // music on, as the next round expects.
    for (bool fromShop : {false, true}) {
        if (fromShop) EnterShop();
        else Load("Menu_Fases");
        const char* scene = fromShop ? "shop" : "map";
        EXPECT_EQ(picture(), on) << scene;
        Played();
        ClickNamed("MusicButton");
        EXPECT_EQ(picture(), off) << scene;
        // The flag and the playing source are checked separately, since a button could change its
        // picture and state and leave the music running.
        EXPECT_FALSE(audio.isMusicOn);
        EXPECT_FALSE(audio.musicaBG->isPlaying());
        EXPECT_EQ(Played(), std::vector<std::string>{"click"}) << scene;
        // The other scene starts with the picture of the state.
        if (fromShop) Load("Menu_Fases");
        else EnterShop();
        EXPECT_EQ(picture(), off) << scene;
        ClickNamed("MusicButton");
        EXPECT_EQ(picture(), on) << scene;
        EXPECT_TRUE(audio.isMusicOn);
        EXPECT_TRUE(audio.musicaBG->isPlaying());
    }
}

// The reset of either menu scene, from its button through the "are you sure?" panel.
void ResetFrom(InterfaceTest& t, bool shop) {
    // Coins and an open level give the reset something to erase, and give "Keep" something to
    // leave alone.
    t.engine.store().Set("MOEDAS", 30);
    t.engine.store().Set("LEVEL2", 1);
    if (shop) t.EnterShop();
    else t.Load("Menu_Fases");
    // Effects are switched off first. They are on by default, so the check after the reset would
    // otherwise prove nothing.
    t.ClickNamed("FxButton");
    ASSERT_FALSE(AudioManager_Script::instance->IsFxOn());
    GameObject* panel = t.engine.Find("ResetPanel");
    t.ClickNamed("Reset");
    ASSERT_TRUE(panel->activeSelf());
    // Declining comes first, so that the store and the quit flag are seen untouched before the
    // same panel is opened again to accept.
    t.ClickNamed("Keep");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(t.engine.store().Get("MOEDAS"), 30);
    EXPECT_FALSE(t.engine.quitRequested());
    t.ClickNamed("Reset");
    t.ClickNamed("Erase");
    // The whole store must be empty, settings included, not just the two keys written above.
    EXPECT_TRUE(t.engine.store().All().empty());
    EXPECT_TRUE(AudioManager_Script::instance->IsFxOn()) << "the effects come back with the rest";
    EXPECT_TRUE(t.engine.quitRequested());
}

TEST_F(InterfaceTest, ResetOnTheMapAsksFirstThenErasesEverythingAndQuits) { ResetFrom(*this, false); }
TEST_F(InterfaceTest, ResetInTheShopAsksFirstThenErasesEverythingAndQuits) { ResetFrom(*this, true); }

// ---- the tutorial hint ----

struct TutorialTest : InterfaceTest {
    void Place() {
        Load("LEVEL1");
        // Plain objects stand in for the hand and the dots; the controller gets handles to both
        // before its first frame runs.
        hand = &engine.CreateObject("TutorialHand");
        dots = &engine.CreateObject("TutorialDots");
        auto& t = engine.CreateObject("Tutorial").AddComponent<ControllerTutorial_Script>();
        t.maoTutorial = hand->Handle();
        t.bolinhasTutorial = dots->Handle();
        tutorial = RefTo(&t);
        Frames(1);
    }
    // Looks the objects up by name, because the pointers below are no longer valid once the
    // tutorial has removed them. One missing object is enough for false.
    bool Present() { return engine.Find("TutorialHand") && engine.Find("TutorialDots"); }
    GameObject* hand = nullptr;
    GameObject* dots = nullptr;
    // Read after the hand and dots are gone, so the controller has to sit on an object of its own
    // that stays.
    Ref<ControllerTutorial_Script> tutorial;
};

TEST_F(TutorialTest, TouchesBeforePlayLeaveItAndTheFirstTouchOfPlayRemovesIt) {
    Place();
    Touch(true);  // on the challenge panel
    Touch(false);
    ClickTag("BTN_ENTENDI");
    Touch(true);  // during the countdown
    // The finger stays down for several frames, so it is a held touch that is ignored here and not
    // just a press.
    Frames(5);
    Touch(false);
    EXPECT_TRUE(Present());
    // Together with the frames already run, this takes the level past the end of its countdown.
    Wait(3.5);
    ASSERT_TRUE(GameManager_Script::instance->jogoExecutando);
    // Play alone, without a touch, must leave the hint in place.
    Frames(5);
    EXPECT_TRUE(Present());
    EXPECT_FALSE(tutorial->desligaTutorial);
    Touch(true);
    Frames(1);
    EXPECT_FALSE(Present());
    EXPECT_TRUE(tutorial->desligaTutorial);
}

TEST_F(TutorialTest, AFingerAlreadyDownWhenPlayBeginsRemovesIt) {
    Place();
    ClickTag("BTN_ENTENDI");
    // Pressed during the countdown and not released for the rest of the test, so no new press
    // happens once play has begun.
    Touch(true);
    // Goes frame by frame up to the very start of play, so a removal even one frame early is
    // caught. The countdown has to end by itself for the loop to finish.
    while (!GameManager_Script::instance->jogoExecutando) {
        EXPECT_TRUE(Present());
        Frames(1);
    }
    // Gives the controller a frame to notice the held finger, and one more for the removal to
    // show.
    Frames(2);
    EXPECT_FALSE(Present());
}

}  // namespace
}  // namespace df
