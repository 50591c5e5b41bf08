// Scene names come from scene data (buttons' `Carregamento`, level records) and scripts; only
// the build list turns a name into a file. A name that is no scene there (a path, an empty or a
// huge name) loads nothing, says so once on stderr, and the game plays on in its scene.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "interface/LevelManager_Script.h"
#include "platform/Dump.h"
#include "platform/Registry.h"
#include "tests/RunGame.h"

namespace df {
namespace {

// Calls a named operation of the live component of a class, as a button of scene data does.
void CallOn(Engine& engine, const char* type, const char* operation, const OperationArg& argument) {
    const ComponentType* found = FindComponentType(type);
    ASSERT_NE(found, nullptr) << type;
    Component* component = RepresentativeOf(engine, *found);
    ASSERT_NE(component, nullptr) << "no live " << type;
    ASSERT_EQ(component->Call(operation, argument), CallResult::Done) << type << "." << operation;
}

// One way a name reaches the scene library, from a scene where it is offered.
struct Route {
    const char* name;
    const char* scene;
    std::function<void(Engine&, const std::string&)> send;
    friend void PrintTo(const Route& route, std::ostream* out) { *out << route.name; }
};

const Route kRoutes[] = {
    {"EngineLoadScene", "Menu_Fases", [](Engine& e, const std::string& n) { EXPECT_FALSE(e.LoadScene(n)); }},
    {"LevelMapCarregamento", "Menu_Fases",
     [](Engine& e, const std::string& n) { CallOn(e, "MenuFasesController_Script", "Carregamento", n); }},
    {"LevelButtonClickLevel", "Menu_Fases",
     [](Engine& e, const std::string& n) { CallOn(e, "LevelManager_Script", "ClickLevel", n); }},
    {"LastLevelRecord", "Menu_Fases",
     [](Engine& e, const std::string& n) {
         auto* map = e.FindComponent<LevelManager_Script>();
         ASSERT_NE(map, nullptr);
         map->ultimaFase = n;  // "LEVEL" + the record's number text
         map->VaiUltimaFase();
     }},
    {"ShopCarregamento", "Loja",
     [](Engine& e, const std::string& n) { CallOn(e, "LojaController_Script", "Carregamento", n); }},
    {"LevelCarregamento", "LEVEL1",
     [](Engine& e, const std::string& n) { CallOn(e, "ControllerLevel_Script", "Carregamento", n); }},
};

const std::vector<std::string>& BadNames() {
    static const std::vector<std::string> names = {
        "../../etc/passwd",
        "/etc/passwd",
        "",
        std::string(10000, 'x'),
        "levels/level1.json",  // a file of the build list, not a scene's name
        "LEVEL0",
        "LEVEL200",
        "Menu_Fases\nLoja",
        std::string("Loja\0Menu", 9),
    };
    return names;
}

class SceneNames : public GameFixture, public testing::WithParamInterface<Route> {};

TEST_P(SceneNames, ABadNameLoadsNothingSaysWhyOnceAndPlayGoesOn) {
    const Route& route = GetParam();
    Load(route.scene);
    const int index = engine.activeSceneIndex();
    for (const std::string& name : BadNames()) {
        const std::string shown = name.size() > 40 ? name.substr(0, 40) + "..." : name;
        testing::internal::CaptureStderr();
        route.send(engine, name);
        Frames(3);
        const std::string printed = testing::internal::GetCapturedStderr();

        EXPECT_EQ(engine.activeSceneIndex(), index) << shown;
        std::vector<std::string> said;
        std::istringstream lines(printed);
        for (std::string line; std::getline(lines, line);)
            if (line.find("no such scene") != std::string::npos) said.push_back(line);
        ASSERT_EQ(said.size(), 1u) << shown << " printed:\n" << printed;
        EXPECT_LT(said[0].size(), 300u) << "a message, not the whole name: " << said[0].substr(0, 300);
        EXPECT_NE(said[0].find(route.scene), std::string::npos) << "names the scene it stays in: " << said[0];
    }
    // The game still changes scene when asked properly.
    Load("Title");
    EXPECT_EQ(engine.activeSceneName(), "Title");
}

INSTANTIATE_TEST_SUITE_P(Routes, SceneNames, testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

// Any scene of the build list can be built without the title scene's managers (sound, score, ads),
// as tests build them: it plays, and its buttons do no harm.
TEST(StartScene, EverySceneCanBeWhereTheGameStarts) {
    struct Case {
        const char* scene;
        std::vector<const char*> operations;  // of the scene's controller, as its buttons call them
    };
    const Case cases[] = {
        {"Title", {}},
        {"Menu_Fases", {"MusicButton", "FxButton", "VaiMenuParaLoja"}},
        {"Loja", {"MusicButton", "FxButton", "SairDaLoja"}},
        {"LEVEL1", {}},
        {"LEVEL199", {}},
    };
    for (const Case& c : cases) {
        ResetClassWideFields();
        Engine engine(GameOptions());
        const int index = engine.scenes().IndexOf(c.scene);
        ASSERT_GE(index, 0) << c.scene;
        ASSERT_TRUE(engine.LoadSceneNow(index));
        for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
        EXPECT_EQ(engine.activeSceneName(), c.scene);
        for (const char* operation : c.operations) {
            const char* controller = std::string(c.scene) == "Loja" ? "LojaController_Script" : "MenuFasesController_Script";
            CallOn(engine, controller, operation, {});  // a button with no argument
            for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
        }
    }
}

// The command line's start scene is a name like any other.
TEST(StartScene, ABadNameOnTheCommandLineIsBadInputSaidOnce) {
    for (const std::string& name : {std::string("../../etc/passwd"), std::string(""), std::string(10000, 'x')}) {
        const GameRun run = RunGame("--headless --save :memory: --frames 5 --scene '" + name + "'");
        const std::string& printed = run.output;
        EXPECT_EQ(run.code, 2) << name.substr(0, 40) << ": " << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed.substr(0, 300);
        EXPECT_NE(printed.find("no such scene"), std::string::npos) << printed.substr(0, 300);
    }
}

}  // namespace
}  // namespace df
