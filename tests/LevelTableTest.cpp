// The level designer table: its checks, the shipped design, and the levels built from it.
#include <gtest/gtest.h>

#include "tests/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dragons/DragonAnimation.h"
#include "flight/Ledge_Script.h"
#include "flow/ControllerLevel_Script.h"
#include "flow/GameManager_Script.h"
#include "flow/LevelTable.h"
#include "interface/UiManager_Script.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Collider2D.h"
#include "platform/ParticleEmitter.h"
#include "platform/Physics.h"
#include "platform/Rigidbody2D.h"
#include "platform/SceneData.h"
#include "platform/Screen.h"
#include "platform/SpriteRenderer.h"
#include "tests/TempFolder.h"

namespace df {
namespace {

// Serves twice: as the path under the data folder and as the name given to the parser, which puts
// it at the start of its messages. The expected texts below are therefore built from this same
// string.
const std::string kTableFile = "scenes/levels/design.json";

// The raw text is kept as well as the parsed table, because the malformed cases edit single lines
// of it before parsing. A file that cannot be opened leaves the stream empty, and so gives an
// empty string.
std::string ShippedText() {
    std::ifstream in(std::string(DRAKEFEAST_SOURCE_DATA) + "/" + kTableFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parsed on the first call and kept until the program ends, so tests may hold references to its
// rows. A table that does not parse throws out of this call, and the next call tries again.
const LevelTable& Shipped() {
    static const LevelTable table = LevelTable::Parse(ShippedText(), kTableFile);
    return table;
}


// Turns an accepted text into a string too, so a case that fails to raise an error shows up as an
// ordinary mismatch against the expected message. Only DataError is caught; another kind of
// exception still fails the test by itself.
std::string ErrorOf(const std::string& text) {
    try {
        LevelTable::Parse(text, kTableFile);
    } catch (const DataError& e) {
        return e.what();
    }
    return "(no error)";
}

// ---- malformed rows ----

// One change to one level's line of the shipped table, and the start of the message it gives
// after "design.json:<line>: ".
struct BadRow {
    int level;
    // Must occur in that level's line, and its first occurrence is the one replaced. In level 10,
    // which has two dragons, the text has to be specific enough to pick out the right one.
    const char* find;
    const char* replace;
    const char* error;
};

// Obstacles piled on one another, as many as `n`.
std::string Obstacles(int n) {
    // Yields a whole "obstacles" member rather than just the list, so it can replace the member in
    // a row as it stands; for 0 it would give an empty list.
    std::string list = "\"obstacles\": [";
    for (int i = 0; i < n; ++i) list += std::string(i ? ", " : "") + R"({"kind": "block", "at": [-2.5, -2.4], "size": [0.8, 2.0]})";
    return list + "]";
}

TEST(LevelTable, AMalformedRowNamesTheFileTheLineAndTheField) {
    static const std::string piled = Obstacles(20000), oneTooMany = Obstacles(17);
    const BadRow cases[] = {
        {7, "\"level\": 7", "\"level\": 8", "[6].level: expected level 7 here (one row per level, in order), got 8"},
        {7, "\"theme\": \"meadow\"", "\"theme\": \"jungle\"", "[6].theme: expected a theme, one of \"meadow\""},
        {7, "\"slot\": 1", "\"slot\": 10", "[6].dragons[0].slot: expected a dragon slot 1 to 9, got 10"},
        {7, "\"slot\": 1", "\"slot\": 0", "[6].dragons[0].slot: expected a dragon slot 1 to 9, got 0"},
        {10, "\"slot\": 2", "\"slot\": 1", "[9].dragons[1].slot: expected a slot other than the first dragon's, got 1"},
        {7, "\"colour\": \"Red\"", "\"colour\": \"Blue\"", "[6].dragons[0].colour: expected a colour \"\", \"Red\" or \"Purple\", got \"Blue\""},
        {7, "\"a\": [2.0, -3.4]", "\"a\": [2.0, 2.5]", "[6].dragons[0].a: expected a patrol point between the limits"},
        {7, "\"b\": [4.5, -3.4]", "\"b\": [4.5, -3.6]", "[6].dragons[0].b: expected a patrol point"},
        {7, "\"b\": [4.5, -3.4]", "\"b\": [16.5, -3.4]", "[6].dragons[0].b: expected a patrol point"},
        {7, "\"a\": [2.0, -3.4]", "\"a\": [2.0]", "[6].dragons[0].a: expected [x, y], got a list of 1 element"},
        {7, "\"speed\": 0.9", "\"speed\": \"fast\"", "[6].dragons[0].speed: expected a number, got \"fast\""},
        {7, "\"speed\": 0.9", "\"speed\": 0", "[6].dragons[0].speed: expected a speed above 0"},
        // Standing on both ends, the dragon would turn round every frame.
        {7, "\"b\": [4.5, -3.4]", "\"b\": [2.0, -3.4]", "[6].dragons[0].b: expected a patrol point at least 0.5 from a [2, -3.4], got [2, -3.4]"},
        {7, "\"b\": [4.5, -3.4]", "\"b\": [2.3, -3.4]", "[6].dragons[0].b: expected a patrol point at least 0.5 from a"},
        {7, "\"speed\": 0.9}]", "\"speed\": 0.9}, {\"slot\": 2, \"colour\": \"\", \"a\": [1, -3.4], \"b\": [2, -3.4], \"speed\": 1}, {\"slot\": 3, \"colour\": \"\", \"a\": [1, -3.4], \"b\": [2, -3.4], \"speed\": 1}]",
         "[6].dragons: expected one or two dragons, got a list of 3 elements"},
        {7, "\"dragons\": [{\"slot\": 1, \"colour\": \"Red\", \"a\": [2.0, -3.4], \"b\": [4.5, -3.4], \"speed\": 0.9}]", "\"dragons\": []",
         "[6].dragons: expected one or two dragons, got an empty list"},
        {7, "\"numeroJogadas\": 10", "\"numeroJogadas\": 1", "[6].challenge.numeroJogadas: expected at least 1 throw and at least the catches needed (2), got 1"},
        {7, "\"numeroJogadas\": 10", "\"numeroJogadas\": 0", "[6].challenge.numeroJogadas: expected at least 1 throw"},
        // Level 12 names neither challenge after the plain food it starts with: that throw is spent.
        {12, "\"numeroJogadas\": 8", "\"numeroJogadas\": 2", "[11].challenge.numeroJogadas: expected at least 3 throws: no challenge names the first food"},
        {7, "\"desafioInt1Qtd\": 1", "\"desafioInt1Qtd\": -1", "[6].challenge.desafioInt1Qtd: expected 0 or more catches, got -1"},
        {7, "\"ondeEstou\": 9", "\"ondeEstou\": 7", "[6].challenge.ondeEstou: expected the build index of level 7, 9, got 7"},
        {7, "\"Food1(Clone)\"", "\"Food53(Clone)\"", "[6].challenge.desafio2Especial: expected a food as its copies are named"},
        {7, "\"Food1(Clone)\"", "\"Food01(Clone)\"", "[6].challenge.desafio2Especial: expected a food as its copies are named"},
        {7, "\"desafio1Simples\": \"Food(Clone)\"", "\"desafio1Simples\": \"Apple\"", "[6].challenge.desafio1Simples: expected a food"},
        {7, "\"Food1(Clone)\"", "\"Food(Clone)\"", "[6].challenge.desafio2Especial: expected a food other than challenge 1's"},
        {7, "\"ondeEstou\": 9,", "\"ondeEstou\": 9, \"bonus\": 1,", "[6].challenge.bonus: unknown field; expected one of ondeEstou,"},
        {7, "\"spawn\": [-6.4, -1.4, -5.2, -0.6]", "\"spawn\": [-5.2, -1.4, -6.4, -0.6]", "[6].spawn: expected the food's spawn rectangle [left, bottom, right, top]; left after right"},
        {7, "\"spawn\": [-6.4, -1.4, -5.2, -0.6]", "\"spawn\": [1, -1.4, 2, -0.6]", "[6].spawn: expected the food's spawn rectangle [left, bottom, right, top]; not in the left half"},
        {7, "\"spawn\": [-6.4, -1.4, -5.2, -0.6]", "\"spawn\": [-6.4, -3.3, -5.2, -0.6]", "[6].spawn: expected the food's spawn rectangle [left, bottom, right, top]; a food there would touch the floor"},
        {7, "\"spawn\": [-6.4, -1.4, -5.2, -0.6]", "\"spawn\": [-6.4, -1.4, -5.2]", "[6].spawn: expected [left, bottom, right, top], got a list of 3 elements"},
        {7, "\"camera\": 6", "\"camera\": -1", "[6].camera: expected the camera's right bound from 0 to 18, got -1"},
        {7, "\"sky\": 3.4", "\"sky\": -2", "[6].sky: expected the sky zone's height from"},
        {9, "\"sky\": 3.4", "\"sky\": 2.5", "[8].dragons[0].b: expected a patrol point"},  // the flying dragon no longer fits
        {7, "\"at\": [-2.5, -2.4]", "\"at\": [-2.5, -2.6]", "[6].obstacles[0].at: expected the box between the limits"},
        {7, "\"at\": [-2.5, -2.4]", "\"at\": [-2.5, 3.4]", "[6].obstacles[0].at: expected the box between the limits"},
        {7, "\"at\": [-2.5, -2.4]", "\"at\": [-5.5, -2.4]", "[6].obstacles[0].at: expected the box clear of the food's spawn rectangle"},
        // Beside the sky target a box may rise above the zone's bottom, but not out of the view.
        {7, "\"at\": [-2.5, -2.4]", "\"at\": [2.5, 4.2]", "[6].obstacles[0].at: expected the box between the limits (x from -10 to 16), on or above the floor top (y from -3.4) and below the sky zone (y up to 5), got [2.1, 3.2] to [2.9, 5.2]"},
        {7, "\"kind\": \"block\"", "\"kind\": \"wall\"", "[6].obstacles[0].kind: expected \"block\", \"platform\", \"mover\", \"gate\", \"bumper\" or \"ledge\", got \"wall\""},
        // A bumper or a ledge too thin to show its picture (a board, a shelf of rock).
        {7, "\"kind\": \"block\", \"at\": [-2.5, -2.4], \"size\": [0.8, 2.0]", "\"kind\": \"bumper\", \"at\": [-2.5, -2.4], \"size\": [0.2, 2.0]",
         "[6].obstacles[0].size: expected a bumper at least 0.3 wide and high, got [0.2, 2]"},
        {7, "\"kind\": \"block\", \"at\": [-2.5, -2.4], \"size\": [0.8, 2.0]", "\"kind\": \"ledge\", \"at\": [-2.5, -2.4], \"size\": [0.8, 0.25]",
         "[6].obstacles[0].size: expected a ledge at least 0.3 wide and high, got [0.8, 0.25]"},
        {7, "\"size\": [0.8, 2.0]", "\"size\": [0, 2.0]", "[6].obstacles[0].size: expected a width and a height above 0"},
        {7, "\"obstacles\": [{\"kind\": \"block\", \"at\": [-2.5, -2.4], \"size\": [0.8, 2.0]}]", piled.c_str(), "[6].obstacles: expected at most 16 obstacles, got 20000"},
        {7, "\"obstacles\": [{\"kind\": \"block\", \"at\": [-2.5, -2.4], \"size\": [0.8, 2.0]}]", oneTooMany.c_str(), "[6].obstacles: expected at most 16 obstacles, got 17"},
        // A mover's far end, its way and its speed; a gate's rhythm; members of one kind on another.
        {61, "\"to\": [-1.8, 2.6], ", "", "[60].obstacles[1]: expected a \"to\" member: the far end of the mover's way"},
        {61, "\"to\": [-1.8, 2.6]", "\"to\": [-1.8, -0.1]", "[60].obstacles[1].to: expected a far end at least 0.5 from at [-1.8, -0.3], got [-1.8, -0.1]"},
        {61, "\"to\": [-1.8, 2.6]", "\"to\": [-1.8, 4.4]", "[60].obstacles[1].to: expected the box between the limits"},
        {61, "\"to\": [-1.8, 2.6]", "\"to\": [-5.8, -0.3]", "[60].obstacles[1].to: expected the box clear of the food's spawn rectangle"},
        // Both ends clear of the food, the way between them across it.
        {61, "\"at\": [-1.8, -0.3], \"to\": [-1.8, 2.6]", "\"at\": [-7.6, -1.0], \"to\": [-3.0, -1.0]", "[60].obstacles[1].to: expected the box clear of the food's spawn rectangle, got [-8, -1.9] to [-2.6, -0.1]"},
        {61, "\"speed\": 1.0}]", "\"speed\": 0}]", "[60].obstacles[1].speed: expected a speed from 0.2 to 8 units a second, got 0"},
        {61, "\"speed\": 1.0}]", "\"speed\": 9}]", "[60].obstacles[1].speed: expected a speed from 0.2 to 8 units a second, got 9"},
        {61, "\"size\": [0.8, 2.0]}", "\"size\": [0.8, 2.0], \"to\": [0, 0]}", "[60].obstacles[0].to: expected no \"to\" on a \"block\": only a \"mover\" has one"},
        {61, "\"speed\": 1.0}]", "\"speed\": 1.0, \"open\": 1}]", "[60].obstacles[1].open: expected no \"open\" on a \"mover\": only a \"gate\" has one"},
        {81, "\"open\": 2.0", "\"open\": 0.3", "[80].obstacles[1].open: expected the seconds open in each cycle, from 0.5 to 10, got 0.3"},
        {81, "\"shut\": 2.0", "\"shut\": 11", "[80].obstacles[1].shut: expected the seconds shut in each cycle, from 0.5 to 10, got 11"},
        {81, "\"shut\": 2.0", "\"shut\": 2.0, \"phase\": 4", "[80].obstacles[1].phase: expected the seconds into its cycle it starts at, from 0 to below open + shut (4), got 4"},
        {81, "\"shut\": 2.0", "\"shut\": 2.0, \"phase\": -1", "[80].obstacles[1].phase: expected the seconds into its cycle it starts at"},
        {81, "\"size\": [0.8, 3.2]}", "\"size\": [0.8, 3.2], \"shut\": 1}", "[80].obstacles[0].shut: expected no \"shut\" on a \"block\": only a \"gate\" has one"},
        {81, "\"open\": 2.0", "\"open\": \"long\"", "[80].obstacles[1].open: expected a number, got \"long\""},
        {7, "\"tutorial\": false", "\"tutorial\": \"no\"", "[6].tutorial: expected true or false, got \"no\""},
        {7, "\"tutorial\": false", "\"tutorial\": false, \"food\": [-5.8, -1.0]", "[6].food: expected no food: only the first level's lies in its scene"},
        {1, ", \"food\": [-5.2, -0.6]", "", "[0].food: expected [x, y]: the first level's first food lies in its scene"},
        {1, "\"food\": [-5.2, -0.6]", "\"food\": [0, -1.0]", "[0].food: expected a point of the spawn rectangle, got [0, -1]"},
        {7, "\"sky\": 3.4, ", "", "[6]: expected a \"sky\" member"},
        {7, "\"skyWidth\": 2.2", "\"skyWidth\": 1", "[6].skyWidth: expected the sky target's width from 1.2 (the food is 0.8 across) to 4, got 1"},
        {7, "\"skyWidth\": 2.2", "\"skyWidth\": 4.5", "[6].skyWidth: expected the sky target's width from 1.2"},
        {7, ", \"skyWidth\": 2.2", "", "[6].skyX: expected skyX and skyWidth together"},
        {7, "\"skyX\": -2.0, ", "", "[6].skyWidth: expected skyX and skyWidth together"},
        {7, "\"skyX\": -2.0", "\"skyX\": -9.0", "[6].skyX: expected the sky target between the limits (x from -8.9 to 14.9 for its width 2.2), got -9"},
        {7, "\"skyX\": -2.0", "\"skyX\": 15.0", "[6].skyX: expected the sky target between the limits"},
        {7, "\"skyX\": -2.0", "\"skyX\": \"left\"", "[6].skyX: expected a number, got \"left\""},
        {7, "\"sky\": 3.4", "\"sky\": 4.4", "[6].sky: expected the sky zone up to 4.05 with a sky target, whose ring is drawn to 0.95 above it and must stay in view (up to 5), got 4.4"},
        {7, "\"tutorial\": false", "\"tutorial\": false, \"hint\": \"Sky star\"", "[6].hint: expected a hint's key, 1 to 32 of a-z, 0-9 and _ (its picture is ui/hints/<key>.svg), got \"Sky star\""},
        {7, "\"tutorial\": false", "\"tutorial\": false, \"hint\": \"\"", "[6].hint: expected a hint's key"},
        {7, "\"tutorial\": false", "\"tutorial\": false, \"hint\": \"../title\"", "[6].hint: expected a hint's key"},
        {7, "\"camera\": 6", "\"camra\": 6", "[6].camra: unknown field; expected one of level, theme, challenge,"},
        {7, "\"tutorial\": false", "\"tutorial\": false, \"wind\": 4.5", "[6].wind: expected a wind from -4 (to the left) to 4 (to the right) units/s^2, got 4.5"},
        {7, "\"tutorial\": false", "\"tutorial\": false, \"wind\": -5", "[6].wind: expected a wind from -4"},
        {7, "\"tutorial\": false", "\"tutorial\": false, \"gravity\": 2", "[6].gravity: expected a downward pull from 3 to 9.81 units/s^2, got 2"},
        {7, "\"tutorial\": false", "\"tutorial\": false, \"gravity\": 12", "[6].gravity: expected a downward pull from 3 to 9.81"},
        {7, "\"tutorial\": false", "\"tutorial\": false, \"gravity\": \"low\"", "[6].gravity: expected a number, got \"low\""},
        // A flying dragon is timed by its height; its bobbing keeps below the sky zone, which a
        // standing dragon's head just clears.
        {7, "\"speed\": 0.9}", "\"speed\": 0.9, \"flies\": true}",
         "[6].dragons[0].flies: expected a flying dragon's patrol to rise at least as much as it runs, got a [2, -3.4] to b [4.5, -3.4]"},
        {7, "\"b\": [4.5, -3.4], \"speed\": 0.9}", "\"b\": [2.5, 0.75], \"speed\": 0.9, \"flies\": true}",
         "[6].dragons[0].b: expected a flying dragon's patrol point low enough that its bobbing stays below the sky zone (y up to 0.68), got [2.5, 0.75]"},
        {7, "\"speed\": 0.9}", "\"speed\": 0.9, \"flies\": 1}", "[6].dragons[0].flies: expected true or false, got 1"},
        {7, "\"speed\": 0.9}", "\"speed\": 0.9, \"sleeps\": [2.5, 4]}",
         "[6].dragons[0].sleeps: expected [awake, asleep] seconds, awake from 3 to 30 and asleep from 1 to 10, got [2.5, 4]"},
        {7, "\"speed\": 0.9}", "\"speed\": 0.9, \"sleeps\": [6, 10.5]}",
         "[6].dragons[0].sleeps: expected [awake, asleep] seconds, awake from 3 to 30 and asleep from 1 to 10, got [6, 10.5]"},
        {7, "\"speed\": 0.9}", "\"speed\": 0.9, \"sleeps\": [6]}", "[6].dragons[0].sleeps: expected [awake, asleep] seconds"},
        {7, "\"speed\": 0.9}", "\"speed\": 0.9, \"sleeps\": []}", "[6].dragons[0].sleeps: expected [awake, asleep] seconds"},
        {7, "\"speed\": 0.9}", "\"speed\": 0.9, \"sleeps\": \"often\"}", "[6].dragons[0].sleeps: expected a list"},
        {7, "\"b\": [4.5, -3.4], \"speed\": 0.9}", "\"b\": [2.5, 0.5], \"speed\": 0.9, \"flies\": true, \"sleeps\": [6, 4]}",
         "[6].dragons[0].sleeps: expected no sleep for a flying dragon: it would sleep in the air"},
    };
    const std::vector<std::string> shipped = Lines(ShippedText());
    for (const auto& c : cases) {
        std::vector<std::string> lines = shipped;
        std::string& line = lines[static_cast<size_t>(c.level)];  // line 1 opens the list
        size_t at = line.find(c.find);
        ASSERT_NE(at, std::string::npos) << "level " << c.level << " has no " << c.find;
        line.replace(at, std::string(c.find).size(), c.replace);
        std::string expected = kTableFile + ":" + std::to_string(c.level + 1) + ": " + c.error;
        std::string error = ErrorOf(Joined(lines));
        EXPECT_EQ(error.substr(0, expected.size()), expected) << c.replace;
    }
}

// A level's row with its dragons replaced: the first walks the floor from x 2 to 4.5 unless told.
std::string RowWithSecondDragon(const std::string& second,
                                const std::string& first = "\"a\": [2.0, -3.4], \"b\": [4.5, -3.4]") {
    std::string line = Lines(ShippedText())[10];  // level 10
    // Its sky zone a band as high as the shipped levels' first was, whatever the row says now.
    const size_t sky = line.find("\"sky\": ");
    line.replace(sky, line.find(',', sky) - sky, "\"sky\": 4.4");
    if (const size_t target = line.find(", \"skyX\""); target != std::string::npos)
        line.erase(target, line.rfind('}') - target);
    size_t from = line.find("\"dragons\": ["), to = line.find("], \"spawn\"");
    line.replace(from, to + 1 - from,
                 "\"dragons\": [{\"slot\": 1, \"colour\": \"Red\", " + first +
                     ", \"speed\": 0.9}, {\"slot\": 2, \"colour\": \"Purple\", " + second + ", \"speed\": 0.8}]");
    if (line.back() == ',') line.pop_back();
    return "[\n" + line + "\n]\n";
}

TEST(LevelTable, TwoDragonsPatrolsKeepApart) {
    // Each dragon is drawn 4.1 by 2.56 from 0.12 below its feet; boxes keep 0.1 apart, so the
    // walker's box reaches feet 2.66 higher and 4.2 either side.
    struct Case {
        const char* what;
        const char* second;
        const char* error;  // the start of the message after "design.json:2: ", or "" when accepted
        const char* first = "\"a\": [2.0, -3.4], \"b\": [4.5, -3.4]";
    };
    // A dragon that always flies, hovering low: its wings beat 0.4 above its box.
    const char* lowFlier = "\"a\": [3.0, -3.4], \"b\": [3.0, -2.6], \"flies\": true";
    const Case cases[] = {
        {"the flyer 0.04 above the walker's head", "\"a\": [4.5, -0.8], \"b\": [6.8, 0.2]",
         "[0].dragons[1]: expected a patrol apart from the first dragon's: each dragon is drawn 4.1 by 2.56 from "
         "0.12 below its feet, and the two boxes, swept from a to b, keep 0.1 apart; this one would clear it 0.06 "
         "higher or 6.26 lower, or 4.2 farther right or 6.84 farther left"},
        {"both walking the floor", "\"a\": [3.0, -3.4], \"b\": [6.0, -3.4]",
         "[0].dragons[1]: expected a patrol apart from the first dragon's"},
        {"the flyer well above", "\"a\": [4.5, -0.7], \"b\": [6.8, 0.3]", ""},
        {"one above the other, touching", "\"a\": [3.0, -0.74], \"b\": [6.0, -0.74]", ""},
        {"one above the other, a hundredth close", "\"a\": [3.0, -0.75], \"b\": [6.0, -0.75]",
         "[0].dragons[1]: expected a patrol apart from the first dragon's"},
        {"side by side, touching", "\"a\": [8.7, -3.4], \"b\": [10.0, -3.4]", ""},
        {"side by side, a hundredth close", "\"a\": [8.69, -3.4], \"b\": [10.0, -3.4]",
         "[0].dragons[1]: expected a patrol apart from the first dragon's"},
        // The rectangle round each sweep overlaps the other's; the sweeps themselves do not: the
        // second is well up before it comes within 4.2 of the first.
        {"a steep climb beside the walker", "\"a\": [-3.0, -3.4], \"b\": [-2.0, 1.6]", ""},
        {"a walker over a flier's wings", "\"a\": [2.0, 0.47], \"b\": [4.5, 0.47]", "", lowFlier},
        {"a walker in a flier's wings", "\"a\": [2.0, 0.4], \"b\": [4.5, 0.4]",
         "[0].dragons[1]: expected a patrol apart from the first dragon's", lowFlier},
    };
    for (const auto& c : cases) {
        std::string error = "(no error)";
        try {
            LevelTable::Read(Json::Parse(RowWithSecondDragon(c.second, c.first), kTableFile), 10, 10);
        } catch (const DataError& e) {
            error = e.what();
        }
        if (*c.error == '\0') {
            EXPECT_EQ(error, "(no error)") << c.what;
        } else {
            std::string expected = kTableFile + ":2: " + c.error;
            EXPECT_EQ(error.substr(0, expected.size()), expected) << c.what;
        }
    }
}

TEST(LevelTable, TheFloorIsDrawnToTheSidesOfTheWidestScreenWhereverTheCameraStands) {
    // The camera stands anywhere from x 0 to its right bound; a 21:9 screen shows this far either side.
    const float halfView = kWidestScreenWidth / 2 / 72;
    for (int camera : {0, 6, 12, 18}) {
        std::string line = Lines(ShippedText())[7];  // level 7
        const std::string find = "\"camera\": 6";
        ASSERT_NE(line.find(find), std::string::npos);
        line.replace(line.find(find), find.size(), "\"camera\": " + std::to_string(camera));
        if (line.back() == ',') line.pop_back();
        const LevelTable table = LevelTable::Read(Json::Parse("[\n" + line + "\n]\n", kTableFile), 7, 7);
        const Json scene = table.BuildScene(7);
        const Json* floor = scene.Find("overrides")->Find("Piso");
        ASSERT_NE(floor, nullptr);
        const float x = static_cast<float>(floor->Find("position")->items()[0].number());
        const float width = static_cast<float>(floor->Find("components")->items()[0].Find("size")->items()[0].number());
        EXPECT_LE(x - width / 2, 0 - halfView) << "camera " << camera << ": the floor's left end shows";
        EXPECT_GE(x + width / 2, camera + halfView) << "camera " << camera << ": the floor's right end shows";
    }
}

TEST(LevelTable, EveryLevelHasExactlyOneRowInOrder) {
    // Element 0 is the opening bracket, elements 1 to 199 are the levels and element 200 is the
    // closing bracket; the edits below count on this.
    const std::vector<std::string> shipped = Lines(ShippedText());
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* error;
    };
    auto without = [&](size_t i) {
        auto l = shipped;
        l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
        return l;
    };
    std::vector<std::string> twice = shipped;
    twice.insert(twice.begin() + 5, shipped[5]);
    std::vector<std::string> extra = shipped;
    // The last row has no comma after it, so one is added before another row can follow. The added
    // row is a copy of the last, without a comma, and so closes the list correctly.
    extra[199] += ",";
    extra.insert(extra.begin() + 200, shipped[199]);
    std::vector<std::string> short_ = without(199);
    short_[198].pop_back();  // the comma before the closing bracket
    const Case cases[] = {
        {"a missing row", without(5), "scenes/levels/design.json:6: [4].level: expected level 5 here (one row per level, in order), got 6"},
        {"a row twice", twice, "scenes/levels/design.json:7: [5].level: expected level 6 here (one row per level, in order), got 5"},
        {"a row after the last level", extra, "scenes/levels/design.json:201: [199]: expected no row after level 199"},
        {"the last row missing", short_, "scenes/levels/design.json:1: expected one row per level from 1 to 199; the table ends after level 198"},
        {"not a list", {"{}"}, "scenes/levels/design.json:1: expected a table: a list of level rows, got an object"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(Joined(c.lines)), c.error) << c.what;
}

// ---- the shipped design ----

TEST(LevelTable, TheShippedTableValidates) {
    // An assertion that ends the test, so the row of level 199 is not looked up in a table of the
    // wrong length.
    ASSERT_EQ(Shipped().rows().size(), 199u);
    // The build index runs two ahead of the level: 201 for level 199, as it is 9 for level 7.
    EXPECT_EQ(Shipped().Row(199).challenge.ondeEstou, 201);
}

// The geometry of a throw: a food of radius 0.4 leaves the middle of the spawn rectangle and
// flies under gravity until it reaches the mouth, touching neither the floor nor an obstacle.
struct Throw {
    // Units per second each way that a drag of 500 canvas pixels gives a food of mass 1; a
    // heavier one gets less, a lighter one more.
    static constexpr float kMaxSpeed = 20;

    static bool Clear(Vec2 p, const std::vector<LevelObstacle>& obstacles, const LevelObstacle* bumper = nullptr) {
        if (p.y - LevelTable::kFoodRadius < LevelTable::kFloorTop) return false;
        for (const auto& o : obstacles)
            if (&o != bumper && std::fabs(p.x - o.at.x) < o.size.x / 2 + LevelTable::kFoodRadius &&
                std::fabs(p.y - o.at.y) < o.size.y / 2 + LevelTable::kFoodRadius)
                return false;
        return true;
    }
    // What stands in the way at one moment: every gate open, each mover at one end of its way.
    static std::vector<LevelObstacle> Moment(const std::vector<LevelObstacle>& all, bool farEnd) {
        std::vector<LevelObstacle> now;
        for (LevelObstacle o : all) {
            if (o.kind == "gate") continue;
            if (o.kind == "mover" && farEnd) o.at = o.to;
            now.push_back(o);
        }
        return now;
    }
    // With the world's pull `g` (its wind and its gravity), a food of `mass`: straight there, or
    // off the left face of a bumper (its turn: the face less the food's radius, where the flight
    // aimed at the mirrored target comes back).
    static bool Reaches(Vec2 from, Vec2 to, const std::vector<LevelObstacle>& obstacles, Vec2 g, float mass,
                        const LevelObstacle* bumper = nullptr) {
        const float most = kMaxSpeed / mass;
        const float turn = bumper ? bumper->at.x - bumper->size.x / 2 - LevelTable::kFoodRadius : 0;
        if (bumper && to.x >= turn) return false;
        const Vec2 aim = bumper ? Vec2{2 * turn - to.x, to.y} : to;
        for (int k = 6; k < 60; ++k) {
            float t = k * 0.05f;
            Vec2 v = (aim - from - g * (0.5f * t * t)) * (1 / t);
            if (std::fabs(v.x) > most || std::fabs(v.y) > most) continue;
            bool clear = true, bounced = false;
            // Up to the mouth's edge: the food is caught once it is in.
            for (float s = 0.01f; s < t - 0.08f && clear; s += 0.01f) {
                Vec2 p = from + v * s + g * (0.5f * s * s);
                if (bumper && p.x > turn) {
                    // Met squarely on its face, not over or under it.
                    if (!bounced && std::fabs(p.y - bumper->at.y) > bumper->size.y / 2 - LevelTable::kFoodRadius / 2) clear = false;
                    bounced = true;
                    p.x = 2 * turn - p.x;
                }
                clear = clear && Clear(p, obstacles, bumper);
            }
            if (clear && bounced == (bumper != nullptr)) return true;
        }
        return false;
    }
    static bool ReachesSomeWay(Vec2 from, Vec2 to, const std::vector<LevelObstacle>& obstacles,
                               Vec2 g = Physics::kDefaultGravity, float mass = 1) {
        if (Reaches(from, to, obstacles, g, mass)) return true;
        for (const auto& o : obstacles)
            if (o.kind == "bumper" && Reaches(from, to, obstacles, g, mass, &o)) return true;
        return false;
    }
};

struct MouthGeometry : GameFixture {
    Vec2 mouth;                // from a dragon's feet, facing the food
    std::vector<float> masses;  // of each food, by its number
    void SetUp() override {
        Load("LEVEL1");
        GameObject* dragon = engine.Find("Dragon1");
        ASSERT_NE(dragon, nullptr);
        GameObject* m = dragon->FindChild("Mouth");
        ASSERT_NE(m, nullptr);
        mouth = m->transform.localPosition.xy();
        for (int k = 0; k < 53; ++k) {
            Template t = engine.scenes().FindTemplate(k == 0 ? "Food" : "Food" + std::to_string(k));
            ASSERT_TRUE(t) << k;
            GameObject& food = engine.Instantiate(t, {-20, 0, 0});
            auto* body = food.GetComponent<Rigidbody2D>();
            ASSERT_NE(body, nullptr);
            masses.push_back(body->mass);
            engine.Destroy(food);
        }
    }
};

TEST_F(MouthGeometry, EveryMouthCanBeReachedByEachChallengeFoodAndSeenFromTheFood) {
    const float viewRight = 5.0f * 16 / 9;  // the camera at rest, at x 0
    for (const LevelRow& r : Shipped().rows()) {
        Vec2 from{(r.spawn[0] + r.spawn[2]) / 2, (r.spawn[1] + r.spawn[3]) / 2};
        const Vec2 g{r.wind, -r.gravity};
        // The foods the level asks to be caught, and the first food, the apple.
        std::set<int32_t> foods{0};
        if (r.challenge.desafioInt1Qtd > 0) foods.insert(FoodPictureNumber(r.challenge.desafio1Simples));
        if (r.challenge.desafioInt2Qtd > 0) foods.insert(FoodPictureNumber(r.challenge.desafio2Especial));
        // Ledges break: a throw spent on one opens the way.
        std::vector<LevelObstacle> standing;
        std::copy_if(r.obstacles.begin(), r.obstacles.end(), std::back_inserter(standing),
                     [](const LevelObstacle& o) { return o.kind != "ledge"; });
        // A mouth tucked under a roof beside a bumper is reached off the bumper while it faces
        // the bumper; facing the wall behind it, only once it turns. Elsewhere both ways.
        const bool sheltered = std::any_of(r.obstacles.begin(), r.obstacles.end(),
                                           [](const LevelObstacle& o) { return o.kind == "bumper"; });
        for (const LevelDragon& d : r.dragons)
            for (Vec2 end : {d.a, d.b}) {
                int reached = 0;
                for (float side : {-1.0f, 1.0f}) {  // walking away, and back towards the food
                    Vec2 at{end.x + side * mouth.x, end.y + mouth.y};
                    for (int32_t food : foods) {
                        const float mass = masses[static_cast<size_t>(food)];
                        const bool reaches = Throw::ReachesSomeWay(from, at, Throw::Moment(standing, false), g, mass) ||
                                             Throw::ReachesSomeWay(from, at, Throw::Moment(standing, true), g, mass);
                        reached += reaches;
                        if (!sheltered) {
                            EXPECT_TRUE(reaches) << "level " << r.level << ", dragon slot " << d.slot << ", food " << food
                                                 << ": no throw reaches [" << at.x << ", " << at.y << "]";
                        }
                    }
                    EXPECT_LT(at.x, viewRight) << "level " << r.level << ": a mouth out of sight at [" << at.x
                                               << ", " << at.y << "]";
                }
                EXPECT_GE(reached, 1) << "level " << r.level << ", dragon slot " << d.slot << ": no throw reaches its mouth at ["
                                      << end.x << ", " << end.y << "] either way it faces";
            }
    }
}

TEST(MouthGeometryThrow, ABumperBanksAShotAroundAWallThatHidesTheMouth) {
    // A mouth under a roof, walled off from the food: nothing reaches it straight; off a bumper
    // beyond it, a flight over the roof comes back under it. A bumper too low to be met misses.
    auto box = [](const char* kind, Vec2 at, Vec2 size) {
        LevelObstacle o;
        o.kind = kind;
        o.at = at;
        o.size = size;
        return o;
    };
    const LevelObstacle wall = box("block", {-0.6f, -1.7f}, {0.8f, 3.4f}), roof = box("platform", {1.5f, 0.2f}, {5, 0.4f});
    const LevelObstacle bumper = box("bumper", {7.3f, -1.2f}, {0.6f, 4.4f}), stub = box("bumper", {7.3f, -3.0f}, {0.6f, 0.8f});
    const Vec2 from{-5.8f, -1}, mouth{3.2f, -2.1f};
    EXPECT_FALSE(Throw::ReachesSomeWay(from, mouth, {wall, roof}));
    EXPECT_TRUE(Throw::ReachesSomeWay(from, mouth, {wall, roof, bumper}));
    EXPECT_FALSE(Throw::ReachesSomeWay(from, mouth, {wall, roof, stub}));
}

TEST(LevelTable, EachChallengeFoodIsOneThePlayerCanHaveBoughtByThen) {
    // Coins of the levels before, each won with the fewest catches: 3 a catch of the first food,
    // 5 of the second; in the first three levels a catch of the shared food pays both.
    int64_t coins = 0;
    // The rows must be walked in order, as the purse grows from one to the next. A level is
    // checked before its own coins are added, so the first has to do with none.
    for (const LevelRow& r : Shipped().rows()) {
        const DesafiosTxt& c = r.challenge;
        int64_t affordable = 0;
        // Buys from the first food on and stops at the first one the purse cannot cover, adding up
        // what was spent. If two foods cost 10 and 20, say, 25 coins would give 1, because the
        // second would bring the total to 30. The count starts afresh for each level, from all the
        // coins won so far.
        for (int32_t id = 1, spent = 0; id <= 52 && spent + UiManager_Script::Price(id) <= coins; ++id) {
            spent += UiManager_Script::Price(id);
            affordable = id;
        }
        // Foods are bought in order: owning the special one means owning all before it.
        EXPECT_LE(FoodPictureNumber(c.desafio2Especial), affordable) << "level " << r.level;
        // The food of the first challenge has to be within reach as well, not only the special
        // one.
        EXPECT_LE(FoodPictureNumber(c.desafio1Simples), affordable) << "level " << r.level;
        // Coins are counted at their lowest, so a player who does better can only have more. In
        // the first three levels one catch serves both challenges and pays 3 + 5 = 8, so the
        // larger count decides; later the catches are separate, and one of each food adds 3 and 5.
        coins += r.level <= 3 ? 8 * std::max(c.desafioInt1Qtd, c.desafioInt2Qtd)
                              : 3 * c.desafioInt1Qtd + 5 * c.desafioInt2Qtd;
    }
}

TEST(LevelTable, EveryLevelLeavesASpareThrowAfterItsFirstFood) {
    // Every level after the first starts with the plain food, before the selector can be touched:
    // where neither challenge wants it, that throw is spent.
    for (const LevelRow& r : Shipped().rows()) {
        const DesafiosTxt& c = r.challenge;
        // The first three levels count as wanting the first food whatever their challenges name.
        // After them either challenge may be the one that asks for it.
        const bool firstIsWanted = r.level <= 3 || c.desafio1Simples == "Food(Clone)" ||
                                   c.desafio2Especial == "Food(Clone)";
        // A level that does not want the plain food needs one throw more, to get rid of it. With
        // one catch of each food that makes 3, and the level must then offer at least 4 throws;
        // where the first food is wanted, 3 are enough.
        const int32_t needed = c.desafioInt1Qtd + c.desafioInt2Qtd + (firstIsWanted ? 0 : 1);
        EXPECT_GE(c.numeroJogadas, needed + 1) << "level " << r.level;
    }
}

// ---- levels built from the table ----

struct Patrol {
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    float speed = 0;
    bool flies = false;
    float awake = 0, asleep = 0;
};

template <int Slot>
bool PatrolOf(GameObject& dragon, int slot, Patrol& out) {
    if (slot != Slot) return false;
    auto* p = dragon.GetComponent<DragonAnimation<Slot>>();
    if (!p) return false;
    out = {p->pointA.get(), p->pointB.get(), p->speed, p->voa, p->tempoAcordado, p->tempoDormindo};
    return true;
}

// Tries the slots one after another until one matches; the fold stops at the first true. The
// sequence counts from 0, so nine entries cover slots 1 to 9, and a number outside them gives
// false.
template <int... S>
bool PatrolOf(GameObject& dragon, int slot, Patrol& out, std::integer_sequence<int, S...>) {
    return (PatrolOf<S + 1>(dragon, slot, out) || ...);
}

struct BuiltLevel : GameFixture {
    // Accepts null, and an object without a sprite, and answers "(none)", so that a missing object
    // fails the comparison with a readable text.
    std::string SpriteOf(GameObject* o) {
        auto* s = o ? o->GetComponent<SpriteRenderer>() : nullptr;
        return s ? s->sprite.path() : "(none)";
    }
};

TEST_F(BuiltLevel, HasTheDragonsThemeObstaclesAndTutorialOfItsRow) {
    // Each idea of the table: a tutorial and a first food, a wall, a platform, two dragons,
    // a later theme, dragons in the air.
    for (int level : {1, 3, 7, 8, 10, 41, 45, 101, 119, 196}) {
        SCOPED_TRACE("LEVEL" + std::to_string(level));
        const LevelRow& r = Shipped().Row(level);
        Load("LEVEL" + std::to_string(level));

        auto& controller = *ControllerLevel_Script::instance;
        EXPECT_EQ(controller.numDragonScript, r.dragons[0].slot);
        EXPECT_EQ(controller.numDragonScript2, r.dragons.size() > 1 ? r.dragons[1].slot : 0);
        for (const LevelDragon& d : r.dragons) {
            GameObject* dragon = engine.Find("Dragon" + std::to_string(d.slot));
            ASSERT_NE(dragon, nullptr) << "slot " << d.slot;
            EXPECT_EQ(dragon->transform.position().xy(), d.a);
            Patrol p;
            ASSERT_TRUE(PatrolOf(*dragon, d.slot, p, std::make_integer_sequence<int, 9>()));
            ASSERT_TRUE(p.a && p.b);
            EXPECT_EQ(p.a->name, "PointA" + std::to_string(d.slot));
            EXPECT_EQ(p.a->transform.position().xy(), d.a);
            EXPECT_EQ(p.b->transform.position().xy(), d.b);
            EXPECT_FLOAT_EQ(p.speed, d.speed);
            // The template of the row's colour: its sprites come from that colour's art.
            std::string art = d.colour.empty() ? "green" : d.colour == "Red" ? "red" : "purple";
            EXPECT_EQ(SpriteOf(dragon->FindChild("Rig")->FindChild("Body")), "dragon/" + art + "/body.svg");
        }

        std::string theme = "themes/" + r.theme + "/";
        EXPECT_EQ(SpriteOf(engine.Find("Main Camera")->FindChild("Sky")), theme + "sky.svg");
        EXPECT_EQ(SpriteOf(engine.Find("Piso")), theme + "floor.svg");
        EXPECT_FLOAT_EQ(engine.FindWithTag("SKY")->transform.position().y, r.sky);
        EXPECT_FLOAT_EQ(engine.Find("CameraRight")->transform.position().x, r.camera);
        EXPECT_FLOAT_EQ(engine.FindWithTag("ESQUERDA_POS")->transform.position().x, r.spawn[0]);
        EXPECT_FLOAT_EQ(engine.FindWithTag("BAIXO_POS")->transform.position().y, r.spawn[1]);
        EXPECT_FLOAT_EQ(engine.FindWithTag("DIREITA_POS")->transform.position().x, r.spawn[2]);
        EXPECT_FLOAT_EQ(engine.FindWithTag("CIMA_POS")->transform.position().y, r.spawn[3]);

        for (size_t i = 0; i < r.obstacles.size(); ++i) {
            const LevelObstacle& o = r.obstacles[i];
            GameObject* box = engine.Find("Obstacle" + std::to_string(i + 1));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->transform.position().xy(), o.at);
            const auto* collider = box->GetComponent<BoxCollider2D>();
            ASSERT_NE(collider, nullptr);
            EXPECT_EQ(collider->size, o.size);
            const bool bumper = o.kind == "bumper";
            // A food landing on it is spent; off a bumper it flies on, all its speed given back.
            EXPECT_EQ(box->tag, bumper ? "Untagged" : "PISO") << o.kind;
            EXPECT_EQ(collider->bounciness, bumper ? 1 : 0) << o.kind;
            EXPECT_EQ(collider->friction, bumper ? 0 : 0.4f) << o.kind;
            // A bumper's picture squashes on a child of its own, leaving the collider as it is.
            EXPECT_EQ(SpriteOf(bumper ? box->FindChild("Look") : box), theme + o.kind + ".svg");
            EXPECT_EQ(box->GetComponent<Ledge_Script>() != nullptr, o.kind == "ledge");
        }
        EXPECT_EQ(engine.Find("Obstacle" + std::to_string(r.obstacles.size() + 1)), nullptr);
        EXPECT_EQ(engine.Find("Tutorial") != nullptr, r.tutorial);
    }
}

TEST_F(BuiltLevel, ItsWeatherIsTheWorldsPullAndShowsWhichWayAndHowHard) {
    struct Case { int level; Vec2 gravity; };
    // No weather (the pull stays exactly the usual), winds either way, a light pull, both.
    const Case cases[] = {{2, Physics::kDefaultGravity}, {161, {2.5f, -9.81f}}, {179, {-4, -9.81f}},
                          {181, {0, -5}}, {199, {-2.5f, -3.5f}}};
    float lastLength = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("LEVEL" + std::to_string(c.level));
        const LevelRow& r = Shipped().Row(c.level);
        EXPECT_EQ((Vec2{r.wind, -r.gravity}), c.gravity) << "the shipped row";
        Load("LEVEL" + std::to_string(c.level));
        EXPECT_EQ(engine.physics().gravity(), c.gravity);
        GameObject* windsock = engine.Find("Windsock");
        GameObject* streaks = engine.Find("WindStreaks");
        EXPECT_EQ(windsock != nullptr, c.gravity.x != 0);
        EXPECT_EQ(streaks != nullptr, c.gravity.x != 0);
        EXPECT_EQ(engine.Find("Feathers") != nullptr, c.gravity.y != Physics::kDefaultGravity.y);
        if (!windsock || !streaks) continue;
        // The sock and the streaks go downwind; a stronger wind stands the sock out longer.
        GameObject* sock = windsock->FindChild("Sock");
        ASSERT_NE(sock, nullptr);
        const float length = sock->transform.lossyScale().x;
        EXPECT_GT(length * c.gravity.x, 0);
        EXPECT_GT(sock->transform.position().x * c.gravity.x, windsock->transform.position().x * c.gravity.x);
        if (c.level == 179) {
            EXPECT_GT(-length, lastLength);
        }
        lastLength = std::fabs(length);
        auto* emitter = streaks->GetComponent<ParticleEmitter>();
        ASSERT_NE(emitter, nullptr);
        EXPECT_FLOAT_EQ(emitter->burst.direction, c.gravity.x > 0 ? 0 : 180);
        EXPECT_GT(emitter->every, 0);
    }
}

// A row with a sky target makes the zone that box, framed by its world's ring of stars; a row
// without one keeps the band over the level's whole width.
TEST_F(BuiltLevel, TheSkyZoneIsTheRowsTarget) {
    for (int level : {1, 5, 20, 21, 121, 199}) {
        SCOPED_TRACE("LEVEL" + std::to_string(level));
        const LevelRow& r = Shipped().Row(level);
        Load("LEVEL" + std::to_string(level));
        GameObject* zone = engine.FindWithTag("SKY");
        ASSERT_NE(zone, nullptr);
        auto* box = zone->GetComponent<BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
        EXPECT_EQ(zone->name, "SkyZone");
        const Vec2 at = zone->transform.position().xy();
        EXPECT_FLOAT_EQ(at.y, r.sky);
        EXPECT_FLOAT_EQ(box->size.y, 1.2f);
        auto* drawn = zone->GetComponent<SpriteRenderer>();
        ASSERT_NE(drawn, nullptr);
        ASSERT_GT(r.skyWidth, 0) << "every level has a target";
        EXPECT_FLOAT_EQ(at.x, r.skyX);
        EXPECT_FLOAT_EQ(box->size.x, r.skyWidth);
        EXPECT_EQ(SpriteOf(zone), "themes/" + r.theme + "/skytarget.svg");
        // The ring round the box, clear of it on every side.
        EXPECT_NEAR(drawn->size.x - box->size.x, 2 * LevelTable::kSkyTargetFrame, 1e-4);
        EXPECT_NEAR(drawn->size.y - box->size.y, 2 * LevelTable::kSkyTargetFrame, 1e-4);
    }
}

TEST(LevelTable, ABoxMayRiseAboveTheSkyZoneOnlyBesideItsTarget) {
    // Level 7's target spans x -3.1 to -0.9; its block stands under it.
    for (auto [at, accepted] : {std::pair{"[2.5, 2.2]", true}, std::pair{"[-2.5, 2.2]", false}}) {
        std::vector<std::string> lines = Lines(ShippedText());
        std::string& row = lines[7];
        const std::string block = "\"at\": [-2.5, -2.4]";
        ASSERT_NE(row.find(block), std::string::npos);
        row.replace(row.find(block), block.size(), std::string("\"at\": ") + at);
        std::string error;
        try {
            LevelTable::Parse(Joined(lines), kTableFile);
        } catch (const DataError& e) {
            error = e.what();
        }
        EXPECT_EQ(error.empty(), accepted) << at << ": " << error;
        if (!accepted) {
            EXPECT_NE(error.find("below the sky zone (y up to 2.8)"), std::string::npos) << error;
        }
    }
}

TEST(LevelTable, ARowWithoutASkyTargetKeepsTheBandTheLevelsWidth) {
    std::vector<std::string> lines = Lines(ShippedText());
    std::string& row = lines[21];  // level 21
    for (const char* member : {", \"skyX\": ", ", \"skyWidth\": "}) {
        const size_t at = row.find(member);
        ASSERT_NE(at, std::string::npos) << member;
        row.erase(at, row.find_first_of(",}", at + 2) - at);
    }
    const std::string sky = "\"sky\": ";
    row.replace(row.find(sky), row.find(',', row.find(sky)) - row.find(sky), "\"sky\": 4.4");
    const LevelTable table = LevelTable::Parse(Joined(lines), kTableFile);
    const Json scene = table.BuildScene(21);
    const Json* overrides = scene.Find("overrides");
    ASSERT_NE(overrides, nullptr);
    const Json* zone = overrides->Find("SkyZone");
    ASSERT_NE(zone, nullptr);
    const LevelRow& r = table.Row(21);
    const Json* position = zone->Find("position");
    const Json* components = zone->Find("components");
    ASSERT_TRUE(position && components) << zone->Describe();
    EXPECT_FLOAT_EQ(static_cast<float>(position->items()[0].number()), r.camera / 2);
    for (const Json& component : components->items()) {
        const std::string type = component.Find("type")->text();
        if (type == "BoxCollider2D") {
            EXPECT_FLOAT_EQ(static_cast<float>(component.Find("size")->items()[0].number()), r.camera + 24);
        }
        if (type == "SpriteRenderer") {
            EXPECT_EQ(component.Find("sprite"), nullptr) << "the level base's band";
        }
    }
}

// A row's hint names one of the hints the level base holds; another stops the level's load at
// the row's line, saying which there are.
TEST(LevelHints, AHintNotInTheTableStopsTheLoadAtItsRow) {
    TempFolder data;
    namespace fs = std::filesystem;
    fs::copy(fs::path(DRAKEFEAST_SOURCE_DATA) / "scenes", data.path / "scenes", fs::copy_options::recursive);
    fs::create_directory_symlink(fs::path(DRAKEFEAST_SOURCE_DATA) / "assets", data.path / "assets");
    std::vector<std::string> lines = Lines(ShippedText());
    std::string& row = lines[5];  // level 5
    const std::string known = "\"hint\": \"skystar\"";
    ASSERT_NE(row.find(known), std::string::npos);
    row.replace(row.find(known), known.size(), "\"hint\": \"swing\"");
    std::ofstream(data.path / kTableFile) << Joined(lines);
    EngineOptions options;
    options.dataDir = data.path.string();
    Engine engine{options};
    std::string error = "(no error)";
    try {
        engine.scenes().Build(engine.scenes().IndexOf("LEVEL5"));
    } catch (const DataError& e) {
        error = e.what();
    }
    const std::string expected = kTableFile + ":6: ";
    EXPECT_EQ(error.substr(0, expected.size()), expected) << error;
    EXPECT_NE(error.find("key: expected a hint of the table (\"skystar\", \"weight\","), std::string::npos) << error;
    EXPECT_NE(error.find("), got \"swing\""), std::string::npos) << error;
}

// A flier hangs in the air from the first frame; a sleeper keeps its row's rhythm; a dragon of
// neither kind keeps today's ways.
TEST_F(BuiltLevel, AFlyingOrSleepingDragonIsBuiltAsItsRowSays) {
    struct Case { int level; bool flies; float awake, asleep; const char* firstState; };
    const Case cases[] = {{121, true, 0, 0, "Voar_Fechado"}, {141, false, 6, 4, "Idle_Fechado"},
                          {124, false, 0, 0, "Idle_Fechado"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("LEVEL" + std::to_string(c.level));
        const LevelDragon& d = Shipped().Row(c.level).dragons[0];
        ASSERT_EQ(d.flies, c.flies);
        ASSERT_EQ(d.sleeps.size(), c.awake > 0 ? 2u : 0u);
        Load("LEVEL" + std::to_string(c.level));
        GameObject* dragon = engine.Find("Dragon" + std::to_string(d.slot));
        ASSERT_NE(dragon, nullptr);
        Patrol p;
        ASSERT_TRUE(PatrolOf(*dragon, d.slot, p, std::make_integer_sequence<int, 9>()));
        EXPECT_EQ(p.flies, c.flies);
        EXPECT_FLOAT_EQ(p.awake, c.awake);
        EXPECT_FLOAT_EQ(p.asleep, c.asleep);
        EXPECT_EQ(dragon->GetComponent<Animator>()->currentState(), c.firstState);
    }
}

TEST_F(BuiltLevel, EachStretchOfTwentyLevelsIsAWorldOfItsOwnAlongTheJourney) {
    // The sky and the floor the level is drawn with, at the ends of the stretches.
    struct Case { int level; const char* theme; };
    // These levels are really built and looked at, which takes a Load each; the loop further down
    // checks the remaining levels in the table alone.
    const Case cases[] = {{1, "meadow"},  {20, "meadow"},   {21, "forest"}, {40, "forest"}, {41, "beach"},
                          {60, "beach"},  {61, "desert"},   {80, "desert"}, {81, "volcano"}, {100, "volcano"},
                          {101, "cave"},  {121, "snow"},    {140, "snow"},  {141, "castle"}, {161, "night"},
                          {180, "night"}, {181, "sky"},     {199, "sky"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("LEVEL" + std::to_string(c.level));
        Load("LEVEL" + std::to_string(c.level));
        const std::string art = std::string("themes/") + c.theme + "/";
        EXPECT_EQ(SpriteOf(engine.Find("Main Camera")->FindChild("Sky")), art + "sky.svg");
        EXPECT_EQ(SpriteOf(engine.Find("Piso")), art + "floor.svg");
    }
    // Within each stretch one theme, and every theme a stretch of its own.
    std::set<std::string> worlds;
    // The stretches begin at 1, 21 and so on up to 181. The last has 19 levels, as the table ends
    // at 199, hence the second bound in the inner loop.
    for (int first = 1; first <= LevelTable::kLevels; first += 20) {
        const std::string& theme = Shipped().Row(first).theme;
        for (int n = first; n < first + 20 && n <= LevelTable::kLevels; ++n)
            EXPECT_EQ(Shipped().Row(n).theme, theme) << "level " << n;
        // insert reports false for a theme already seen, so a world that comes back later in the
        // journey is caught here.
        EXPECT_TRUE(worlds.insert(theme).second) << theme << " again from level " << first;
    }
    // No theme occurs twice by now, so equal counts mean that every theme of the list is in use.
    EXPECT_EQ(worlds.size(), std::size(LevelTable::kThemes));
}

// Every sprite of the object and its children as drawn now.
// The letters of sleep float over the dragon, as the stars of a flinch do: they are not the dragon.
void GrowByDrawn(GameObject& o, Rect& box) {
    if (!o.activeInHierarchy() || o.name == "Zzz") return;
    if (auto* s = o.GetComponent<SpriteRenderer>(); s && s->enabled) {
        Rect r = s->WorldBounds();
        box = {std::min(box.xMin, r.xMin), std::min(box.yMin, r.yMin), std::max(box.xMax, r.xMax),
               std::max(box.yMax, r.yMax)};
    }
    for (GameObject* child : o.children()) GrowByDrawn(*child, box);
}

TEST_F(BuiltLevel, TheDragonsSpriteBoxHoldsItAsDrawn) {
    // Each state but the flights, played through, facing either way: the box the patrols are
    // kept apart by is the one the game draws, neither smaller nor much larger. A dragon that
    // always flies hangs in the same box, its wings beating up to kHoverReach above it.
    Load("LEVEL1");
    GameObject* dragon = engine.Find("Dragon1");
    ASSERT_NE(dragon, nullptr);
    auto* animator = dragon->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    const Vec2 feet = dragon->transform.position().xy();
    Rect drawn{INFINITY, INFINITY, -INFINITY, -INFINITY}, hovering = drawn;
    for (float facing : {-1.0f, 1.0f})
        for (const AnimatorState& state : animator->states) {
            if (state.name == "Voar_Up" || state.name == "Voar_Down") continue;
            const bool hover = state.name.starts_with("Voar");
            dragon->transform.localScale.x = facing;
            animator->Play(state.name);
            for (int frame = 0; frame < 4 * 60; ++frame) {
                Frames(1);
                GrowByDrawn(*dragon, hover ? hovering : drawn);
            }
        }
    ASSERT_EQ(dragon->transform.position().xy(), feet);  // play has not begun: it stands still
    const Vec2 centre = feet + LevelTable::kDragonSpriteOffset, half = LevelTable::kDragonSpriteSize / 2;
    const Rect box{centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
    const float slack = 0.05f, rounding = 1e-3f;
    for (auto [what, inside] : {std::pair{"left", drawn.xMin - box.xMin}, std::pair{"bottom", drawn.yMin - box.yMin},
                                std::pair{"right", box.xMax - drawn.xMax}, std::pair{"top", box.yMax - drawn.yMax}}) {
        EXPECT_GT(inside, -rounding) << what << ": the dragon is drawn past its box";
        EXPECT_LT(inside, slack) << what << ": the box is " << inside << " larger than the dragon";
    }
    for (auto [what, inside] : {std::pair{"left", hovering.xMin - box.xMin}, std::pair{"bottom", hovering.yMin - box.yMin},
                                std::pair{"right", box.xMax - hovering.xMax},
                                std::pair{"top", box.yMax + LevelTable::kHoverReach - hovering.yMax}}) {
        EXPECT_GT(inside, -rounding) << what << ": a hovering dragon is drawn past its box";
        EXPECT_LT(inside, slack) << what << ": the hovering box is " << inside << " larger than the dragon";
    }
}

TEST_F(BuiltLevel, TheFirstLevelKeepsItsFoodInTheSceneAndLaterOnesMakeTheirOwn) {
    // The first level's food must lie exactly where its row says; in the second only the number is
    // checked, as its place is not in the table.
    Load("LEVEL1");
    std::vector<GameObject*> foods = engine.FindAllWithTag("FOOD");
    ASSERT_EQ(foods.size(), 1u);
    EXPECT_EQ(foods[0]->name, "Food(Clone)");
    EXPECT_EQ(foods[0]->transform.position().xy(), (Vec2{Shipped().Row(1).food[0], Shipped().Row(1).food[1]}));
    Load("LEVEL2");
    EXPECT_EQ(engine.FindAllWithTag("FOOD").size(), 1u);  // made by the game, not the scene
}

TEST_F(BuiltLevel, TheChallengeListIsTheTablesChallengeColumn) {
    Load("LEVEL1");
    const auto& list = GameManager_Script::instance->desafiosList;
    // Ends the test on a different length, since the loop uses the same index for both lists.
    ASSERT_EQ(list.size(), Shipped().rows().size());
    for (size_t i = 0; i < list.size(); ++i) {
        const DesafiosTxt& want = Shipped().rows()[i].challenge;
        const DesafiosTxt& got = list[i];
        // Compares the six fields in one go without copying them; a failure names the level.
        EXPECT_EQ(std::tie(got.ondeEstou, got.desafio1Simples, got.desafio2Especial, got.desafioInt1Qtd,
                           got.desafioInt2Qtd, got.numeroJogadas),
                  std::tie(want.ondeEstou, want.desafio1Simples, want.desafio2Especial, want.desafioInt1Qtd,
                           want.desafioInt2Qtd, want.numeroJogadas))
            << "level " << i + 1;
    }
}

}  // namespace
}  // namespace df
