/*
 * Measures how hard levels are by letting the bot play them and counting the results. VerifyLevels
 * expands levels and attempts into jobs, plays them here or deals them to child processes, groups
 * the results by level and writes the table, the CSV and the plot. Both ways end in PlayAttempt
 * with a seed from AttemptSeed, so a job does not depend on which process takes it. A child runs
 * VerifyWorker, whose answers travel as text through ResultLine and ParseResultLine. PlotLevels
 * works later, from the CSV files alone.
 */
#include "bot/LevelVerifier.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>
#include <utility>

#include "bot/Autoplay.h"
#include "bot/FreshGame.h"
#include "bot/SvgPlot.h"
#include "bot/WorkerPool.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Store.h"
#include "platform/WholeFile.h"

namespace df {

namespace {

// The table's first line and the plot's title say how the bot played.
std::string HowPlayed(const VerifyOptions& o) {
    if (o.blind) return "blind swipes (one per attempt, no aiming)";
    std::ostringstream text;
    text << "finger " << o.finger << " px" << (o.finger > 0 ? "" : " (the perfect bot)");
    if (o.sky) text << ", aiming for the sky bonus";
    return text.str();
}

// Accepts a number only when it fills the whole text: "12a", " 12", "+5", an empty text and a
// value too big for int all fail. A minus sign passes, so callers check the range themselves.
bool ParseWhole(std::string_view text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Takes a copy because it sorts. An even count gives the mean of the middle two, so {1, 2, 4, 5}
// gives 3 and {1, 2} gives 1.5.
double Median(std::vector<int> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

struct Job {
    int level, attempt;
};

// One attempt as a line of text, read back by ParseResultLine; the two must keep the same field
// order. `why` goes last because it may contain spaces.
std::string ResultLine(const AttemptResult& r) {
    std::ostringstream line;
    line << r.level << ' ' << r.attempt << ' ' << (r.won ? 1 : 0) << ' ' << r.throws << ' ' << r.stars << ' ' << r.why;
    return line.str();
}

bool ParseResultLine(const std::string& line, AttemptResult& r) {
    std::istringstream in(line);
    int won = 0;
    if (!(in >> r.level >> r.attempt >> won >> r.throws >> r.stars)) return false;
    r.won = won != 0;
    std::getline(in, r.why);
    // Reading the numbers stops before the separating space, so it is still at the front of `why`
    // and is taken off here.
    if (!r.why.empty() && r.why.front() == ' ') r.why.erase(0, 1);
    return true;
}

// Draws the progress of a run, either over the same line (live) or as a new line each time another
// tenth is reached.
class ProgressBar {
public:
    ProgressBar(std::ostream& out, size_t total, bool live)
        : out_(out), total_(total), live_(live), begun_(std::chrono::steady_clock::now()) {}
    void Done(size_t done) {
        const int width = 40;
        // 25 of 100 attempts fill 10 of the 40 places and make tenth 2. An empty total counts as
        // finished, which also avoids dividing by zero.
        const int filled = total_ ? static_cast<int>(width * done / total_) : width;
        const int tenth = total_ ? static_cast<int>(10 * done / total_) : 10;
        // `shownTenth_` starts at -1, so the first call, with nothing done, still prints a line.
        if (!live_ && tenth == shownTenth_) return;
        shownTenth_ = tenth;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun_).count();
        out_ << (live_ ? "\r[" : "[") << std::string(filled, '#') << std::string(width - filled, '.') << "] " << done << '/'
             << total_ << " attempts, " << std::fixed << std::setprecision(1) << seconds << " s" << std::defaultfloat;
        if (!live_ || done == total_) out_ << '\n';
        out_ << std::flush;
    }

private:
    std::ostream& out_;
    size_t total_;
    bool live_;
    int shownTenth_ = -1;
    std::chrono::steady_clock::time_point begun_;
};

std::string JobText(const Job& job) { return std::to_string(job.level) + ':' + std::to_string(job.attempt); }

// Plays the jobs in `workers` child processes of `exe`, each handed the next job as it finishes
// one; the results stay in job order. A job its worker did not answer is told on `progress`.
bool RunInWorkers(const VerifyOptions& o, const std::vector<Job>& jobs, int workers, std::vector<AttemptResult>& results,
                  ProgressBar& bar, std::ostream& progress) {
    // A stream writes 12 as "12", where std::to_string would give "12.000000".
    std::ostringstream finger;
    finger << o.finger;
    // The worker works out each attempt's seed itself, so it needs the run's own seed and the same
    // hand as play in this process would have.
    std::vector<std::string> command = {o.exe, "--verify-worker", "-", "--data", o.dataDir,
                                        "--seed", std::to_string(o.seed), "--finger", finger.str()};
    if (o.sky) command.push_back("--sky");
    if (o.blind) command.push_back("--blind");
    std::vector<std::string> work;
    for (const Job& job : jobs) work.push_back(JobText(job));
    const DealtWork dealt = DealToWorkers(command, workers, work, [&bar](size_t done) { bar.Done(done); });
    bool fine = dealt.troubles.empty();
    int told = 0;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const WorkerAnswer& answer = dealt.answers[i];
        AttemptResult r;
        // The level and attempt in the answer must match the job at the same index, so that a
        // stray or shifted line is not credited to another job.
        if (answer.answered && ParseResultLine(answer.line, r) && r.level == jobs[i].level && r.attempt == jobs[i].attempt) {
            results.push_back(r);
            continue;
        }
        // A failed job adds nothing to `results`, which then ends up shorter than `jobs`; the
        // caller counts the gap. Only the first ten are told one by one.
        fine = false;
        if (told++ < 10)
            progress << "drakefeast: LEVEL" << jobs[i].level << ", attempt " << jobs[i].attempt + 1 << ": "
                     << (answer.answered ? "its worker answered \"" + answer.line + '"' : answer.why) << '\n';
    }
    for (const std::string& trouble : dealt.troubles) progress << "drakefeast: --verify-levels: " << trouble << '\n';
    return fine;
}

}  // namespace

// Seed 1, level 37, attempt 2 gives 1 + 37000 + 2 = 37003. Levels keep apart as long as there are
// at most 1000 attempts: attempt 1000 of level 37 would get the seed of attempt 0 of level 38.
uint64_t AttemptSeed(uint64_t seed, int level, int attempt) {
    return seed + static_cast<uint64_t>(level) * 1000 + static_cast<uint64_t>(attempt);
}

AttemptResult PlayAttempt(FreshGames& games, int level, int attempt, uint64_t seed, int lastFood, const Hand& hand,
                          const LevelChange& change) {
    AttemptResult r;
    r.level = level;
    r.attempt = attempt;
    ResetClassWideFields();
    {
        // The block ends the bot and the engine before the closing reset, so the next attempt in
        // this process starts with neither the old game nor its class-wide fields.
        const std::unique_ptr<Engine> game = games.Start(seed);
        Engine& engine = *game;
        // The foods are stored before any scene is loaded, so the title and the level already find
        // them owned.
        OwnFoods(engine.store(), lastFood);
        if (!OpenLevel(engine, level)) {
            r.why = "there is no scene LEVEL" + std::to_string(level);
        } else {
            // The change needs the loaded level, and comes before the bot is made so that the bot
            // meets the level as changed.
            if (change) change(engine);
            Autoplay bot(engine, Autoplay::DirectFrames(engine));
            bot.levelTimeLimit = 300;
            bot.fingerError = hand.finger;
            bot.aimForSky = hand.sky;
            bot.blind = hand.blind;
            LevelOutcome outcome = bot.PlayLevel();
            r.won = outcome.ended && outcome.won;
            r.throws = outcome.throws;
            r.why = outcome.why;
            const std::string stars = "LEVEL" + std::to_string(level) + "estrelas";
            // The stars come from the game's own store, under a key such as "LEVEL37estrelas". An
            // attempt that was not won counts as 0 stars.
            r.stars = r.won ? engine.store().Get(stars) : 0;
        }
    }
    ResetClassWideFields();
    return r;
}

// "37" gives one level and "3-5" gives 3, 4 and 5. "-5", "5-", "0" and "5-3" are refused. `levels`
// is emptied first, so after a refusal it holds nothing.
bool ParseLevelRange(const std::string& text, std::vector<int>& levels, std::string& why) {
    levels.clear();
    size_t dash = text.find('-');
    int from = 0, to = 0;
    // The comma expression copies `from` to `to` and yields true, which makes a single number a
    // range of one.
    bool ok = dash == std::string::npos ? ParseWhole(text, from) && (to = from, true)
                                        : ParseWhole(std::string_view(text).substr(0, dash), from) &&
                                              ParseWhole(std::string_view(text).substr(dash + 1), to);
    if (!ok || from < 1 || to < from) {
        why = "\"" + text + "\" is not a level range (like 1-199 or 37)";
        return false;
    }
    for (int level = from; level <= to; ++level) levels.push_back(level);
    return true;
}

// Reads the challenge rows once, then answers job by job until `jobs` ends, which returns 0. A
// malformed item stops the worker with 2; the answers printed before it stand.
int VerifyWorker(const std::string& dataDir, uint64_t seed, const Hand& hand, std::istream& jobs, std::ostream& out) {
    FreshGames games(dataDir);
    const std::vector<ChallengeRow> rows = ReadChallengeRows(games);
    for (std::string line, item; std::getline(jobs, line);) {
        std::istringstream list(line);
        while (std::getline(list, item, ',')) {
            size_t colon = item.find(':');
            int level = 0, attempt = 0;
            if (colon == std::string::npos || !ParseWhole(std::string_view(item).substr(0, colon), level) ||
                !ParseWhole(std::string_view(item).substr(colon + 1), attempt)) {
                std::cerr << "drakefeast: --verify-worker: \"" << item << "\" is not LEVEL:ATTEMPT\n";
                return 2;
            }
            AttemptResult r =
                PlayAttempt(games, level, attempt, AttemptSeed(seed, level, attempt), LastFoodOf(rows, level), hand);
            // Without the flush a finished result could sit in the buffer while the reader waits
            // for it before handing out the next job.
            out << ResultLine(r) << '\n' << std::flush;
        }
    }
    return 0;
}

int VerifyLevels(const VerifyOptions& o, std::ostream& table, std::ostream& progress) {
    if (o.levels.empty() || o.attempts < 1) {
        progress << "drakefeast: --verify-levels: nothing to play\n";
        return 2;
    }
    // The folder first: a run of minutes is not played for results that have nowhere to go.
    const std::filesystem::path dir(o.outDir.empty() ? "." : o.outDir);
    // With an error code the call reports a failure here instead of throwing.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        progress << "drakefeast: --verify-levels: cannot make the folder " << dir.string() << " (" << ec.message() << ")\n";
        return 1;
    }
    std::vector<Job> jobs;
    // Jobs run level by level, and `results` keeps that order whichever way they are played.
    for (int level : o.levels)
        for (int a = 0; a < o.attempts; ++a) jobs.push_back({level, a});
    std::vector<AttemptResult> results;
    results.reserve(jobs.size());
    ProgressBar bar(progress, jobs.size(), o.liveProgress);
    bar.Done(0);
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. The next
    // line keeps the number of workers from exceeding the number of jobs.
    int workers = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    workers = std::min<int>(workers, static_cast<int>(jobs.size()));
    bool fine = true;
    // One worker would gain nothing over playing here. `change` is a function and cannot go on a
    // command line, so this branch alone applies it.
    if (o.exe.empty() || workers <= 1) {
        FreshGames games(o.dataDir);
        const std::vector<ChallengeRow> rows = ReadChallengeRows(games);
        for (const Job& job : jobs) {
            results.push_back(PlayAttempt(games, job.level, job.attempt, AttemptSeed(o.seed, job.level, job.attempt),
                                          LastFoodOf(rows, job.level), Hand{o.finger, o.sky, o.blind}, o.change));
            bar.Done(results.size());
        }
    } else {
        fine = RunInWorkers(o, jobs, workers, results, bar, progress);
    }
    if (!fine || results.size() < jobs.size())
        progress << "drakefeast: --verify-levels: " << jobs.size() - std::min(jobs.size(), results.size())
                 << " attempts did not report (a worker failed)\n";

    // These attempts did report, but with a reason in `why`; they still count in the figures
    // below. At most ten are told.
    int told = 0;
    for (const AttemptResult& r : results)
        if (!r.why.empty() && told++ < 10)
            progress << "drakefeast: LEVEL" << r.level << ", attempt " << r.attempt + 1 << ": " << r.why << '\n';

    std::map<int, std::vector<AttemptResult>> byLevel;
    // Makes an entry for each level asked for, even if none of its attempts reported: it then
    // shows 0/0 and counts as never won. The map also sorts the levels, and a level listed twice
    // gets one row with all its attempts.
    for (int level : o.levels) byLevel[level];
    for (const AttemptResult& r : results) byLevel[r.level].push_back(r);

    std::ostringstream csv;
    csv << "level,attempts,wins,stars3,win_rate,median_throws,median_stars\n";
    table << HowPlayed(o) << '\n';
    // std::left stays set on the stream and so holds for the rows below too, while each width
    // applies to one item and is given again. The widths here and in the rows must match.
    table << std::left << std::setw(7) << "level" << std::setw(10) << "win rate" << std::setw(10) << "3 stars"
          << std::setw(15) << "median throws" << "median stars\n";
    std::vector<double> xs, rates, threeStars, throwsMedian;
    std::vector<int> neverWon;
    for (auto& [level, list] : byLevel) {
        int wins = 0, stars3 = 0;
        std::vector<int> throws, stars;
        for (const AttemptResult& r : list) {
            wins += r.won;
            stars3 += r.won && r.stars >= 3;
            // Lost attempts go into both medians as well, with the throws they used and 0 stars.
            throws.push_back(r.throws);
            stars.push_back(r.stars);
        }
        // The guard keeps a level without results at a rate of 0 instead of dividing by zero.
        const double rate = list.empty() ? 0 : static_cast<double>(wins) / list.size();
        if (wins == 0) neverWon.push_back(level);
        const std::string of = '/' + std::to_string(list.size());
        table << std::setw(7) << level << std::setw(10) << std::to_string(wins) + of << std::setw(10)
              << std::to_string(stars3) + of << std::setw(15) << Median(throws) << Median(stars) << '\n';
        csv << level << ',' << list.size() << ',' << wins << ',' << stars3 << ',' << rate << ',' << Median(throws) << ','
            << Median(stars) << '\n';
        xs.push_back(level);
        rates.push_back(rate);
        threeStars.push_back(list.empty() ? 0 : static_cast<double>(stars3) / list.size());
        throwsMedian.push_back(Median(throws));
    }
    std::ostringstream title;
    title << "Levels played by the bot: " << o.attempts << " attempts each, " << HowPlayed(o);
    SvgPlot plot(title.str(), "level");
    plot.AddSeries("win rate", "#1f77b4", xs, rates, 1);
    plot.AddSeries("won with three stars", "#2ca02c", xs, threeStars, 1, {.dashed = true});
    double top = 1;
    // The right-hand axis ends at the largest median rounded up to a whole throw, so 7.5 gives 8.
    // Starting from 1 keeps it above zero when no throws were made.
    for (double t : throwsMedian) top = std::max(top, t);
    plot.AddSeries("median throws used", "#d62728", xs, throwsMedian, std::ceil(top), {.right = true});

    if (!neverWon.empty()) {
        table << "never won:";
        for (int level : neverWon) table << ' ' << level;
        table << '\n';
    }
    bool written = true;
    // Both files are tried even if the first fails, so one bad path does not cost the other
    // result.
    for (const auto& [name, text] : {std::pair{"verify-levels.csv", csv.str()}, std::pair{"verify-levels.svg", plot.Render()}}) {
        const std::string path = (dir / name).string();
        std::string why;
        if (WriteWholeFile(path, text, why)) continue;
        progress << "drakefeast: --verify-levels: cannot write " << path << " (" << why << ")\n";
        written = false;
    }
    // Success needs three things: a win on each level, workers without trouble and both files
    // written.
    return neverWon.empty() && fine && written ? 0 : 1;
}

namespace {

// One column of a verifier CSV as a share of the attempts, by level.
struct Shares {
    // The three lists run in parallel: index i in each belongs to the same CSV row.
    std::vector<int> levels, counts, attempts;
};

// Finds its columns by the header's names, so their order and any extra columns do not matter. The
// first bad row ends the reading with false, and `out` may then hold the rows before it.
bool ReadShares(const std::string& path, const std::string& column, Shares& out, std::ostream& errors) {
    std::string text, why;
    if (!ReadWholeFile(path, text, why)) {
        errors << "drakefeast: --plot-levels: cannot read " << path << " (" << why << ")\n";
        return false;
    }
    std::istringstream in(text);
    std::string line;
    // Splits at each comma, with no regard for quotes. An empty cell in the middle stays as an
    // empty text, which ParseWhole later refuses.
    auto cells = [](const std::string& row) {
        std::vector<std::string> out;
        std::istringstream cellsIn(row);
        for (std::string cell; std::getline(cellsIn, cell, ',');) out.push_back(cell);
        return out;
    };
    std::getline(in, line);
    const std::vector<std::string> names = cells(line);
    // A name that is not found gives names.size(), which the check below tests for. An empty file
    // has an empty header and fails there too.
    auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    const size_t level = at("level"), attempts = at("attempts"), count = at(column);
    if (level == names.size() || attempts == names.size() || count == names.size()) {
        errors << path << ":1: expected a verify-levels.csv header with level, attempts and " << column << ", got \"" << line
               << "\"\n";
        return false;
    }
    for (int number = 2; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        const std::vector<std::string> row = cells(line);
        int values[3];
        const size_t columns[3] = {level, attempts, count};
        // A row too short to reach a needed column is refused before the cell is read; negative
        // numbers are refused as well.
        for (int i = 0; i < 3; ++i)
            if (columns[i] >= row.size() || !ParseWhole(row[columns[i]], values[i]) || values[i] < 0) {
                errors << path << ':' << number << ": expected a whole number in " << names[columns[i]] << ", got \""
                       << line << "\"\n";
                return false;
            }
        out.levels.push_back(values[0]);
        out.attempts.push_back(values[1]);
        out.counts.push_back(values[2]);
    }
    return true;
}

}  // namespace

int PlotLevels(const PlotOptions& o, std::ostream& errors) {
    static const char* const kColours[] = {"#1f77b4", "#ff7f0e", "#d62728", "#9467bd", "#2ca02c", "#8c564b", "#17becf", "#7f7f7f"};
    // The window is made symmetric around each level: 1 gives half 0 and no averaging, 5 gives 2
    // on each side, and 4 also gives 2, so five levels. Zero or less counts as 1.
    const int half = std::max(o.window, 1) / 2;
    std::ostringstream title;
    title << "Share of the attempts by level";
    if (half > 0) title << ", the mean of " << 2 * half + 1 << " levels around each";
    SvgPlot plot(title.str(), "level");
    size_t k = 0;
    for (const std::string& spec : o.series) {
        // The first colon ends the column and the last equals sign starts the path. A label may
        // therefore contain both signs, but a path cannot contain an equals sign.
        const size_t colon = spec.find(':'), equals = spec.rfind('=');
        const std::string column = spec.substr(0, std::min(colon, spec.size()));
        if (colon == std::string::npos || equals == std::string::npos || equals < colon || (column != "wins" && column != "stars3")) {
            errors << "drakefeast: --series \"" << spec << "\": expected COLUMN:LABEL=CSV, COLUMN wins or stars3\n";
            return 2;
        }
        Shares shares;
        if (!ReadShares(spec.substr(equals + 1), column, shares, errors)) return 2;
        std::vector<double> xs, ys;
        for (size_t i = 0; i < shares.levels.size(); ++i) {
            int counted = 0, of = 0;
            // The start is compared before subtracting because an unsigned i - half would wrap
            // below zero. At the ends the window just shrinks: with half 2, row 1 averages rows 0
            // to 3. Neighbours are rows of the CSV, so a gap in the level numbers is not noticed.
            for (size_t j = i >= static_cast<size_t>(half) ? i - half : 0; j <= i + half && j < shares.levels.size(); ++j) {
                // Counts and attempts are summed before dividing, so rows weigh by their attempts:
                // 3 of 5 and 0 of 10 give 3/15 = 0.2, not the 0.3 that averaging the two shares
                // would give.
                counted += shares.counts[j];
                of += shares.attempts[j];
            }
            xs.push_back(shares.levels[i]);
            ys.push_back(of ? static_cast<double>(counted) / of : 0);
        }
        // The colours repeat after the eighth series. Three-star series are dashed, which tells
        // them from wins even in a repeated colour.
        plot.AddSeries(spec.substr(colon + 1, equals - colon - 1), kColours[k++ % std::size(kColours)], xs, ys, 1,
                       {.dashed = column == "stars3"});
    }
    std::string why;
    if (!WriteWholeFile(o.out, plot.Render(), why)) {
        errors << "drakefeast: --plot-levels: cannot write " << o.out << " (" << why << ")\n";
        return 1;
    }
    return 0;
}

}  // namespace df
