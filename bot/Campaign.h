#pragma once
// The campaign: the bot plays levels 1..last in order from a fresh game, starting at the title and
// moving on through the end panel, the level map and the shop's buttons. Before a level whose
// challenge row names a food it does not own it buys the foods up to it (in catalogue order, as
// the shop sells them), replaying the last level won while the coins fall short; a lost level is
// played again. It reports, level by level, the coins before and after, the purchases, the
// attempts and the stars, then totals.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace df {

struct CampaignOptions {
    std::string dataDir;
    uint64_t seed = 1;
    int lastLevel = 199;
    int attemptsPerLevel = 12;   // then the campaign stops at that level
    int replaysForCoins = 40;    // the most replays of a level to afford the next foods
    float finger = 0;            // the bot's finger error in canvas pixels; 0: the perfect bot
    bool sky = false;            // the bot aims for the sky bonus
};

struct CampaignLevel {
    int level = 0;
    int coinsBefore = 0, coinsAfter = 0;
    std::vector<int> bought;
    int attempts = 0;
    int replaysForCoins = 0;     // replays of this level to pay for the next level's foods
    int stars = 0;
    bool won = false;
    bool moneyShort = false;     // the foods the next level needs cost more than the coins after it
};

struct CampaignReport {
    std::vector<CampaignLevel> levels;
    bool finished = false;       // every level was won
    std::string why;             // where and why it stopped
};

CampaignReport PlayCampaign(const CampaignOptions& options, std::ostream& log);
// The per-level lines and the summary.
void PrintCampaign(const CampaignReport& report, std::ostream& out);

}  // namespace df
