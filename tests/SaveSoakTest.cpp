// The save survives the game being killed at any moment. The real game runs headless with a
// script that wins the first level, buys food in the shop and then writes settings in a loop,
// printing a dump (which holds the store) after each of these; it is killed with SIGKILL at a
// random moment. Then the store
// must open cleanly (nothing moved aside, no warning) and hold every write the game had
// acknowledged. The suite kills it 20 times; `make soak` 200 (DRAKEFEAST_SOAK_KILLS).
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Store.h"
#include "tests/GameProcess.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace df {
namespace {

using Clock = GameProcess::Clock;

constexpr int kLoopWrites = 48;   // settings written after the purchase
constexpr int kSoakKeys = 16;     // they cycle through this many keys
constexpr const char* kWinKeys[] = {"LEVEL2", "LEVEL1estrelas"};
constexpr const char* kPurchaseKeys[] = {"MOEDAS", "LIST_COUNT", "Bola1"};

// Run r writes soak<k> = r * kRunStride + i for its i-th write: every key only ever grows.
constexpr int32_t kRunStride = 100000;

int KillCount() {
    const char* text = std::getenv("DRAKEFEAST_SOAK_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 20;
}

std::string Script(int run) {
    std::ostringstream s;
    // The first level won with one throw, then the first food bought through the level map,
    // as a player does them; the settings they change are reset first.
    s << "set LEVEL2 0\nset LEVEL1estrelas 0\nset MOEDAS 5\nset Bola1 0\nset LIST_COUNT 1\n"
         "load LEVEL1\nclick BTN_ENTENDI\nframes 580\ndrag 400 420 60 424 0.1667\nwait 3\ndump\n"
         "load Menu_Fases\nclick Shop\nclick BTN_COMPRA1\ndump\n"
         "load Title\n";
    for (int i = 0; i < kLoopWrites; ++i)
        s << "set soak" << i % kSoakKeys << ' ' << run * kRunStride + i << "\ndump\n";
    return s.str();
}

std::string Tail(const std::string& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

TEST(SaveSoak, EveryAcknowledgedWriteSurvivesAKill) {
    const fs::path folder = fs::path(testing::TempDir()) / ("save-soak-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string save = (folder / "save.db").string();
    const std::string errors = (folder / "stderr.txt").string();
    const std::string script = (folder / "soak.script").string();

    std::map<std::string, int32_t> least;  // soak key -> the highest value ever acknowledged
    int killed = 0, acknowledged = 0, wonBefore = 0, boughtBefore = 0;  // kills after those acknowledgements
    int firstAck = 0;  // ms from the start to the win's acknowledgement, in a whole run
    // One run of the game, killed `ms` after its start unless it ends first; then the checks.
    // Returns how long a run that ended by itself took, else -1.
    auto soak = [&](int run, int ms) {
        const auto start = Clock::now();
        std::ofstream(script, std::ios::trunc) << Script(run);
        GameProcess game({DRAKEFEAST_EXE, "--headless", "--ads", "none", "--save", save, "--script", script}, errors);
        if (!game.started()) {
            ADD_FAILURE() << "cannot start " << DRAKEFEAST_EXE;
            return -1;
        }
        const std::string when = "run " + std::to_string(run) + " (killed after " + std::to_string(ms) + " ms)";
        const int status = game.KillAt(Clock::now() + std::chrono::milliseconds(ms));
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), SIGKILL) << when << " crashed:\n" << Tail(errors);
            ++killed;
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 0) << when << ":\n" << Tail(errors);
        }
        auto since = [&](Clock::time_point t) {
            return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(t - start).count());
        };
        const int took = WIFSIGNALED(status) ? -1 : since(Clock::now());
        if (run == 0 && game.firstLine()) firstAck = since(*game.firstLine());

        // The last dump the game printed shows what it had written by then.
        json store = json::object();
        bool won = false, bought = false;
        for (const std::string& line : game.Lines()) {
            json dump = json::parse(line, nullptr, false);
            if (dump.is_discarded() || !dump.contains("store")) {
                ADD_FAILURE() << when << ": not a dump: " << line.substr(0, 200);
                continue;
            }
            store = dump["store"];
            won |= dump["scene"] == "LEVEL1";
            bought |= dump["scene"] == "Loja";
            ++acknowledged;
        }

        Store reopened(save);
        EXPECT_TRUE(reopened.persistent()) << when << ": " << reopened.warning();
        EXPECT_EQ(reopened.warning(), "") << when;
        for (const auto& [key, value] : store.items()) {
            EXPECT_TRUE(reopened.Has(key)) << when << " lost " << key;
            if (key.starts_with("soak")) least[key] = std::max(least[key], value.get<int32_t>());
        }
        for (const auto& [key, value] : least)
            EXPECT_GE(reopened.Get(key), value) << when << " lost a write of " << key;
        // Nothing after the win (the purchase) touches its settings: they read as the last
        // dump showed them.
        if (WIFSIGNALED(status)) {
            wonBefore += won;
            boughtBefore += bought;
        }
        if (won) {
            EXPECT_EQ(store.value("LEVEL2", 0), 1) << when << ": the win did not happen";
            for (const char* key : kWinKeys)
                EXPECT_EQ(reopened.Get(key), store.value(key, -1)) << when << " lost " << key;
        }
        if (bought) {
            EXPECT_EQ(store.value("Bola1", 0), 1) << when << ": the purchase did not happen";
            for (const char* key : kPurchaseKeys)
                EXPECT_EQ(reopened.Get(key), store.value(key, -1)) << when << " lost " << key;
        }
        return took;
    };

    // A whole run first: how long one takes, and that it buys and writes everything.
    int whole = soak(0, 120000);
    ASSERT_GT(whole, 0) << Tail(errors);
    ASSERT_EQ(least.size(), size_t(kSoakKeys));
    if (HasFailure()) return;

    // Half the kills land anywhere from the start-up (the store is opened and made) to the last
    // write, half among the writes after the win; a run that ends before its moment
    // shortens the span.
    std::mt19937 random(20261222);
    int runs = 0;
    while (killed < KillCount() && runs < 10 * KillCount() && !HasFailure()) {  // runs that end before their moment kill nothing
        const int from = runs % 2 ? std::min(firstAck, whole * 9 / 10) : 0;
        const int took = soak(++runs, std::uniform_int_distribution<int>(from, whole * 9 / 10)(random));
        if (took > 0) whole = std::min(whole, took);
    }
    EXPECT_EQ(killed, KillCount());
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_FALSE(entry.path().filename().string().starts_with("save.db.damaged")) << entry.path();
    std::cout << "save soak: " << killed << " kills in " << runs << " runs (" << wonBefore << " after a win, "
              << boughtBefore << " after a purchase), " << acknowledged << " acknowledged dumps, a whole run "
              << whole << " ms\n";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace df
