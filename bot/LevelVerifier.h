#pragma once
// The level verifier: plays each level of a range several times with the bot, each attempt from a
// fresh in-memory game that owns the foods the level's challenge row names, across worker
// processes (each handed the next attempt when it is free), with a player's finger unless told
// otherwise (or aiming for the sky bonus, or as a blind player repeating one swipe); prints a table (how the bot played, then win rate, wins with
// three stars, median throws used, median stars by level), writes it as CSV and as an SVG plot, and
// fails when some level was never won or a file could not be written. Several runs' CSVs make one
// picture (PlotLevels).
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace df {

class Engine;
class FreshGames;

struct AttemptResult {
    int level = 0, attempt = 0;
    bool won = false;
    int throws = 0, stars = 0;
    std::string why;  // when the bot could not play it to the end
};

// Changes a level after it has loaded and before the bot plays (tests make impossible levels).
using LevelChange = std::function<void(Engine&)>;

// The bot's finger error (canvas pixels) the verifier plays with unless told otherwise: a fair
// player's hand, so that the win rates show how hard the levels are.
constexpr float kPlayerFinger = 12;

// How the bot plays an attempt.
struct Hand {
    float finger = 0;    // its finger error, canvas pixels; 0: the perfect bot
    bool sky = false;    // it aims for the sky bonus
    bool blind = false;  // it repeats one swipe without aiming
};

// The seed attempt `attempt` (from 0) of `level` plays with in a run of seed `seed`.
uint64_t AttemptSeed(uint64_t seed, int level, int attempt);

// One attempt from a fresh game of `games` (bot/FreshGame.h).
AttemptResult PlayAttempt(FreshGames& games, int level, int attempt, uint64_t seed, int lastFood, const Hand& hand = {},
                          const LevelChange& change = {});

struct VerifyOptions {
    std::vector<int> levels;
    int attempts = 5;
    int jobs = 0;            // worker processes; 0: one per core
    std::string outDir = ".";
    std::string dataDir;
    uint64_t seed = 1;
    float finger = kPlayerFinger;  // 0: the perfect bot
    bool sky = false;        // the bot aims for the sky bonus
    bool blind = false;      // a blind player: one swipe per attempt, repeated without aiming
    std::string exe;         // the program to start as workers; empty: play in this process
    LevelChange change;      // in this process only
    bool liveProgress = false;  // redraw the progress bar in place (a terminal); else a line per tenth
};

// "1-199" or "37"; false with `why` for anything else.
bool ParseLevelRange(const std::string& text, std::vector<int>& levels, std::string& why);

// Returns 0 when every level was won at least once, 1 when one was never won or the folder or a
// file of `outDir` could not be written (said on `progress`), 2 on bad input.
int VerifyLevels(const VerifyOptions& options, std::ostream& table, std::ostream& progress);

// A picture of several verifier runs: each series a column of a run's CSV ("wins" or "stars3"),
// as a share of the attempts by level, averaged over `window` levels around each.
struct PlotOptions {
    std::string out;                  // the SVG file
    std::vector<std::string> series;  // "COLUMN:LABEL=CSV", e.g. "wins:finger 12 px=out/f12/verify-levels.csv"
    int window = 1;
};

// Returns 0 when written, 1 when the file could not be written, 2 on bad input (said on `errors`,
// naming the file and line).
int PlotLevels(const PlotOptions& options, std::ostream& errors);

// A worker: plays the attempts "LEVEL:ATTEMPT" read from `jobs` (a line each, or several on a line
// between commas) as they come, from fresh games that read the scene data once, and prints one
// result line for each as soon as it is played.
int VerifyWorker(const std::string& dataDir, uint64_t seed, const Hand& hand, std::istream& jobs, std::ostream& out);

}  // namespace df
