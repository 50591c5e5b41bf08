/*
 * Plays a whole campaign in one engine by pressing on-screen buttons and letting the bot throw.
 * PlayCampaign moves between scenes with a Navigator, builds a new Autoplay for each attempt or
 * replay, and reads coins and stars back from the engine's store. A local count of owned foods
 * rises only when the shop's button confirms a purchase. When a level cannot be won or the way
 * onward fails, the report carries the reason, and PrintCampaign turns it into a table and totals.
 */
#include "bot/Campaign.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "bot/Autoplay.h"
#include "bot/FreshGame.h"
#include "interface/UiManager_Script.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Store.h"
#include "platform/Widgets.h"

namespace df {

namespace {

// Serves as the scene's name and as the prefix of its star key in the store: level 3 gives LEVEL3
// and LEVEL3estrelas.
std::string LevelName(int level) { return "LEVEL" + std::to_string(level); }

// The bot's hands between levels: buttons, and waiting for the scene they open.
class Navigator {
public:
    explicit Navigator(Engine& engine) : engine_(engine), hands_(engine, Autoplay::DirectFrames(engine)) {}

    // Clicks until the scene `name` is running and has had its first frame.
    bool ClickTo(const std::string& button, const std::string& name, double seconds = 10) {
        const double until = engine_.time() + seconds;
        while (engine_.time() < until) {
            // The scene is checked before the click, so a call made when it is already running
            // presses nothing.
            if (engine_.activeSceneName() == name) return hands_.Wait(2.0 / 60);
            // The result is not checked: a button that cannot be clicked yet is tried again a
            // quarter of a second later.
            hands_.Click(button);
            hands_.Wait(0.25);
        }
        return engine_.activeSceneName() == name;
    }
    bool Click(const std::string& button) { return hands_.Click(button) && hands_.Wait(2.0 / 60); }
    std::string ButtonText(const std::string& tag) const {
        GameObject* o = engine_.FindWithTag(tag);
        Text* text = o ? o->GetComponentInChildren<Text>() : nullptr;
        return text ? text->text : std::string();
    }
    // Clicks a button that loads the running scene again, until its objects are new ones.
    bool Reload(const std::string& button, double seconds = 10) {
        GameObject* panel = engine_.FindWithTag("TELA_WL");
        if (!panel) return false;
        // The scene keeps its name through a reload, so the name cannot show that it happened. The
        // handle to the old panel can: it turns false once that object is destroyed.
        Ref<GameObject> old = panel->Handle();
        const double until = engine_.time() + seconds;
        while (old && engine_.time() < until) {
            hands_.Click(button);
            hands_.Wait(0.25);
        }
        return !old && hands_.Wait(2.0 / 60);
    }

private:
    Engine& engine_;
    Autoplay hands_;
};

int Coins(Engine& engine) { return engine.store().Get("MOEDAS"); }

// Sums the prices of foods owned+1 to upTo: with 2 owned and 4 wanted, Price(3) + Price(4). It is
// 0 when upTo is not above owned.
int CostOf(int owned, int upTo) {
    int cost = 0;
    for (int k = owned + 1; k <= upTo; ++k) cost += UiManager_Script::Price(k);
    return cost;
}

}  // namespace

CampaignReport PlayCampaign(const CampaignOptions& o, std::ostream& log) {
    CampaignReport report;
    FreshGames games(o.dataDir);
    const std::vector<ChallengeRow> rows = ReadChallengeRows(games);
    ResetClassWideFields();
    const std::unique_ptr<Engine> game = games.Start(o.seed);
    Engine& engine = *game;
    engine.LoadSceneNow(0);
    Navigator go(engine);
    // The title's play button goes straight to the first level on a first start.
    if (!go.ClickTo("Play", LevelName(1), 20)) {
        report.why = "the title's Play button did not open LEVEL1";
        return report;
    }
    // Foods are bought in catalogue order without gaps, so one number describes them: foods 1 to
    // owned are held.
    int owned = 0;
    for (int level = 1; level <= o.lastLevel; ++level) {
        CampaignLevel entry;
        entry.level = level;
        entry.coinsBefore = Coins(engine);
        while (true) {
            ++entry.attempts;
            Autoplay bot(engine, Autoplay::DirectFrames(engine));
            bot.fingerError = o.finger;
            bot.aimForSky = o.sky;
            LevelOutcome outcome = bot.PlayLevel();
            if (!outcome.why.empty()) log << LevelName(level) << ": " << outcome.why << '\n';
            if (outcome.won) break;
            // A level that did not end stops the campaign at once, whatever attempts remain. A
            // loss stops it only at the limit: with 12 allowed, the twelfth.
            if (entry.attempts >= o.attemptsPerLevel || !outcome.ended) {
                entry.coinsAfter = Coins(engine);
                report.levels.push_back(entry);
                report.why = LevelName(level) + " was not won in " + std::to_string(entry.attempts) + " attempts";
                return report;
            }
            if (!go.Reload("BTN_NOVAMENTE")) {
                report.why = LevelName(level) + ": the retry button did not reload the level";
                return report;
            }
        }
        entry.won = true;
        entry.stars = engine.store().Get(LevelName(level) + "estrelas");
        if (level == o.lastLevel) {
            entry.coinsAfter = Coins(engine);
            report.levels.push_back(entry);
            break;
        }

        // The next level's foods: replay this one while the coins fall short, then shop.
        const int need = LastFoodOf(rows, level + 1);
        if (need > owned) {
            const int cost = CostOf(owned, need);
            // Taken before any replay, so it stays true even when the replays then earn the
            // difference.
            entry.moneyShort = Coins(engine) < cost;
            // A lost replay counts towards the limit too; one that did not end breaks off. Either
            // way the bot goes on to the shop with the coins it has.
            while (Coins(engine) < cost && entry.replaysForCoins < o.replaysForCoins) {
                if (!go.Reload("BTN_NOVAMENTE")) break;
                ++entry.replaysForCoins;
                Autoplay bot(engine, Autoplay::DirectFrames(engine));
                bot.fingerError = o.finger;
                bot.aimForSky = o.sky;
                LevelOutcome outcome = bot.PlayLevel();
                if (!outcome.ended) break;
            }
            // Counted after the replays and before the purchases, so what the shop takes shows
            // only in the next level's coinsBefore.
            entry.coinsAfter = Coins(engine);
            if (!go.ClickTo("BTN_VOLTAR", "Menu_Fases") || !go.ClickTo("Shop", "Loja")) {
                report.levels.push_back(entry);
                report.why = "after " + LevelName(level) + ": the way to the shop failed";
                return report;
            }
            for (int k = owned + 1; k <= need; ++k) {
                // A bought food's button says so.
                const std::string button = "BTN_COMPRA" + std::to_string(k);
                // An unconfirmed purchase ends the shopping but not the campaign: owned stays at
                // the last food confirmed, so the missing one comes first at the next visit.
                if (!go.Click(button) || go.ButtonText(button) != "Yes") break;
                entry.bought.push_back(k);
                owned = k;
                // The shop opens the next card when it is entered again, as a player sees it.
                if (k < need && (!go.ClickTo("Levels", "Menu_Fases") || !go.ClickTo("Shop", "Loja"))) break;
            }
            if (!go.ClickTo("Levels", "Menu_Fases") || !go.ClickTo("Continue", LevelName(level + 1))) {
                report.levels.push_back(entry);
                report.why = "after " + LevelName(level) + ": the level map did not open " + LevelName(level + 1);
                return report;
            }
        } else {
            entry.coinsAfter = Coins(engine);
            if (!go.ClickTo("BTN_AVANCAR", LevelName(level + 1))) {
                report.levels.push_back(entry);
                report.why = "after " + LevelName(level) + ": the next-level button did not open " + LevelName(level + 1);
                return report;
            }
        }
        report.levels.push_back(entry);
    }
    // Reached only when no step returned early; a lastLevel below 1 also ends here, with no levels
    // reported.
    report.finished = true;
    return report;
}

void PrintCampaign(const CampaignReport& report, std::ostream& out) {
    out << "level  coins before  coins after  bought        attempts  replays for coins  stars\n";
    int replays = 0, grinding = 0, stars = 0;
    std::vector<int> shortLevels;
    for (const CampaignLevel& l : report.levels) {
        std::string bought;
        for (int k : l.bought) {
            if (!bought.empty()) bought += ',';
            bought += std::to_string(k);
        }
        char line[160];
        std::snprintf(line, sizeof line, "%5d  %12d  %11d  %-12s  %8d  %17d  %5d\n", l.level, l.coinsBefore, l.coinsAfter,
                      bought.empty() ? "-" : bought.c_str(), l.attempts, l.replaysForCoins, l.stars);
        out << line;
        // The first attempt is no replay: a level won at the third try adds 2.
        replays += l.attempts - 1;
        grinding += l.replaysForCoins;
        stars += l.stars;
        if (l.moneyShort) shortLevels.push_back(l.level);
    }
    out << "levels won: " << std::count_if(report.levels.begin(), report.levels.end(), [](auto& l) { return l.won; })
        << ", stars: " << stars << ", replays after a loss: " << replays << ", replays for coins: " << grinding << '\n';
    out << "money short after:";
    if (shortLevels.empty()) out << " none";
    for (int level : shortLevels) out << ' ' << level;
    out << '\n';
    if (!report.finished) out << "stopped: " << report.why << '\n';
}

}  // namespace df
