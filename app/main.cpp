// drakefeast: the game, in a window or headless, optionally driven by a script.
// Exit codes: 0 done, 1 a failure (window, script expectation), 2 bad input (data, scene, script line).
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <CLI/CLI.hpp>

#include "bot/Autoplay.h"
#include "bot/Campaign.h"
#include "bot/FreshGame.h"
#include "bot/LevelVerifier.h"
#include "flow/StartScene.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Recorder.h"
#include "platform/Replay.h"
#include "platform/SaveFile.h"
#include "platform/SceneData.h"
#include "platform/Script.h"
#include "platform/Store.h"
#include "platform/WholeFile.h"
#include "platform/backend/MainLoop.h"
#include "platform/backend/WindowBackend.h"

namespace {

namespace fs = std::filesystem;

// Turns the command line into one run of the game or its tools and gives back an exit code. Main
// fills Options, refuses combinations and outputs that cannot work, then hands the options to
// Verify, Plot, Campaign, Replay or, when none of those is asked for, Play. Play owns the engine
// and drives it through PlayInWindow or PlayFrom, which open the start scene before a recorder
// starts. Once the session ends the store is finished first, then the recording is written. An
// empty string, or a number its option would refuse, marks an option that was not given.
struct Options {
    bool headless = false;
    std::string save;
    uint64_t seed = df::EngineOptions{}.seed;
    std::string scene = "0";
    // 0 means no --frames was given, since the option takes 1 or more; it reaches RunMainLoop as
    // it is.
    int64_t frames = 0;
    std::string script;
    std::string ads = "local";
    std::string adGameId = df::EngineOptions{}.adGameId;
    std::string data;
    bool autoplay = false;
    std::string verifyLevels;
    int attempts = 5;
    int jobs = 0;
    std::string out = ".";
    bool campaign = false;
    int campaignLast = 199;
    std::string verifyWorker;
    float finger = -1;  // unset: the verifier's player's finger, elsewhere the perfect bot
    bool sky = false;
    bool blind = false;
    std::string plotLevels;
    std::vector<std::string> series;
    int window = 1;
    std::string record;
    std::string replay;
    std::string screen;  // WIDTHxHEIGHT; empty: the canvas's own
};

// The size in "WIDTHxHEIGHT" (checked by the option), into the engine's screen.
void ReadScreen(const std::string& text, df::EngineOptions& options) {
    // Without --screen the engine keeps the size it has in its own options.
    if (text.empty()) return;
    const size_t x = text.find('x');
    // The results of both reads go untested because the option's check has already proved the
    // text. For "1688x780" the x is at 4, so the width is read from characters 0 to 3 and the
    // height from 5 to the end.
    std::from_chars(text.data(), text.data() + x, options.screenWidth);
    std::from_chars(text.data() + x + 1, text.data() + text.size(), options.screenHeight);
}

// The installed copy beside the executable when there is one, else the build tree's data.
std::string DefaultDataDir(const char* argv0) {
    std::error_code ec;
    // The error_code forms report failure in ec instead of throwing. Where /proc has no such link,
    // argv0 is used, made absolute from the current folder.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    // /opt/bin/drakefeast gives /opt/bin/../share/drakefeast, which becomes /opt/share/drakefeast.
    // The ".." is removed from the text alone, without a look at the disk.
    fs::path installed = (exe.parent_path() / ".." / "share" / "drakefeast").lexically_normal();
    if (fs::exists(installed / "scenes" / "build.json", ec)) return installed.string();
    if (fs::exists(fs::path(DRAKEFEAST_SOURCE_DATA) / "scenes" / "build.json", ec)) return DRAKEFEAST_SOURCE_DATA;
    // Neither place has a build list. The installed path is returned all the same, so that the
    // caller has a folder to name in its message.
    return installed.string();
}

// The build index of NAME|INDEX, or -1.
int SceneIndex(df::Engine& engine, const std::string& scene) {
    int index = -1;
    auto [end, error] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    // The text counts as an index only if the number uses all of it: "12" is an index, while "12a"
    // is looked up as a name. A whole number outside the build list gives -1 and is not tried as a
    // name.
    if (error == std::errc() && end == scene.data() + scene.size())
        return index >= 0 && index < engine.scenes().count() ? index : -1;
    return engine.scenes().IndexOf(scene);
}

// The engine takes ownership of the window only once it has been created; after a failure it still
// has the backend it had before, and the reason is on stderr.
bool InstallWindow(df::Engine& engine) {
    std::string error;
    auto window = df::WindowBackend::Create(engine, error);
    if (!window) {
        std::fprintf(stderr, "drakefeast: cannot open the window: %s (try --headless)\n", error.c_str());
        return false;
    }
    engine.SetBackend(std::move(window));
    return true;
}

// The bot plays the start scene's level (LEVEL1 when the start scene is no level) till the end panel.
int Autoplay(df::Engine& engine, int index, const Options& o, df::Recorder* recorder) {
    const int firstLevel = engine.scenes().IndexOf("LEVEL1");
    if (firstLevel < 0) {
        std::fprintf(stderr, "drakefeast: --autoplay: the build list has no LEVEL1\n");
        return 2;
    }
    // A start scene listed before LEVEL1 is moved up to it. With LEVEL1 at index 4, scene 0
    // becomes 4 and scene 6 stays 6.
    if (index < firstLevel) index = firstLevel;
    if (!OpenStartScene(engine, index)) return 2;
    if (recorder) recorder->Start();
    // One frame with the bot's finger in place of the player's. It returns false once the game or
    // the window asks to end; the test before the frame keeps a closed session from running
    // another, the one after it tells the bot at once.
    auto frame = [&engine](bool held, df::Vec2 at) {
        if (engine.quitRequested() || engine.backend().closeRequested()) return false;
        float dt = engine.backend().BeginFrame(engine, engine.pointer());
        // Set after BeginFrame, which is handed the same pointer, so the bot's finger is what the
        // frame sees whatever the backend left there.
        engine.pointer().deviceHeld = held;
        engine.pointer().devicePosition = at;
        engine.Frame(dt);
        return !engine.quitRequested() && !engine.backend().closeRequested();
    };
    // One frame with the finger up, in the middle of a 1280x720 canvas, runs before the bot is
    // made.
    frame(false, {640, 360});
    df::Autoplay bot(engine, frame);
    // An unset finger is -1, which becomes 0 here, the perfect bot.
    bot.fingerError = std::max(o.finger, 0.0f);
    bot.aimForSky = o.sky;
    df::LevelOutcome outcome = bot.PlayLevel();
    const std::string& name = engine.activeSceneName();
    // Tested before the outcome, so that a bot stopped in the middle of a level ends with 0 and
    // not as a failed run.
    if (bot.stopped()) return 0;
    if (!outcome.ended) {
        std::fprintf(stderr, "drakefeast: --autoplay: %s: %s\n", name.c_str(), outcome.why.c_str());
        return 1;
    }
    // A lost level also ends with 0: the exit code tells whether the level reached its end, and
    // the printed line tells who won.
    std::printf("%s: %s with %d throws\n", name.c_str(), outcome.won ? "won" : "lost", outcome.throws);
    return 0;
}

#if DRAKEFEAST_VERIFIER
// The link is read first because argv0 may be a bare name found through PATH, which fs::absolute
// would wrongly place in the current folder.
std::string ExePath(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return exe.string();
}

// The range and each of its levels are checked before VerifyLevels is called, so a mistyped range
// costs no playing time and ends with 2.
int Verify(const Options& o, const char* argv0) {
    df::VerifyOptions v;
    std::string why;
    if (!df::ParseLevelRange(o.verifyLevels, v.levels, why)) {
        std::fprintf(stderr, "drakefeast: --verify-levels: %s\n", why.c_str());
        return 2;
    }
    {
        // This engine only answers whether the levels exist. Its block ends before the attempts
        // begin, so it is gone by then.
        df::Engine probe(df::FreshGameOptions(o.data, o.seed));
        for (int level : v.levels)
            if (probe.scenes().IndexOf("LEVEL" + std::to_string(level)) < 0) {
                std::fprintf(stderr, "drakefeast: --verify-levels %s: there is no scene LEVEL%d in the build list\n",
                             o.verifyLevels.c_str(), level);
                return 2;
            }
    }
    v.attempts = o.attempts;
    v.jobs = o.jobs;
    v.outDir = o.out;
    v.dataDir = o.data;
    v.seed = o.seed;
    // Only a given --finger replaces the verifier's default. An explicit 0 counts as given and
    // makes the bot perfect; the unset -1 leaves the default alone.
    if (o.finger >= 0) v.finger = o.finger;
    v.sky = o.sky;
    v.blind = o.blind;
    v.exe = ExePath(argv0);
    // Live progress is on only when stderr is a terminal, so it stays out of a log file or a pipe.
    v.liveProgress = isatty(STDERR_FILENO);
    return df::VerifyLevels(v, std::cout, std::cerr);
}

int Plot(const Options& o) {
    // The parser ties --series to --plot-levels but not the other way round, so a plot without a
    // series gets this far.
    if (o.series.empty()) {
        std::fprintf(stderr, "drakefeast: --plot-levels: no --series to draw\n");
        return 2;
    }
    return df::PlotLevels(df::PlotOptions{o.plotLevels, o.series, o.window}, std::cerr);
}
#else
int Verify(const Options&, const char*) {
    std::fprintf(stderr, "drakefeast: --verify-levels: this build has no level verifier (it plays in worker processes)\n");
    return 2;
}

int Plot(const Options&) {
    std::fprintf(stderr, "drakefeast: --plot-levels: this build has no level verifier\n");
    return 2;
}
#endif

// The report goes to standard output even when the campaign did not finish, and the exit code then
// is 1. The stream passed to PlayCampaign is stderr, so the two can be redirected apart.
int Campaign(const Options& o) {
    df::CampaignOptions c;
    c.dataDir = o.data;
    c.seed = o.seed;
    c.lastLevel = o.campaignLast;
    c.finger = std::max(o.finger, 0.0f);
    c.sky = o.sky;
    df::CampaignReport report = df::PlayCampaign(c, std::cerr);
    df::PrintCampaign(report, std::cout);
    return report.finished ? 0 : 1;
}

// The session itself: the bot, the frames, the script or the player, from the start scene on.
int PlayFrom(df::Engine& engine, int index, const Options& o, df::Recorder* recorder) {
    // This comes before the scene is opened because Autoplay may first move the index up to
    // LEVEL1, and it opens the scene and starts the recorder itself.
    if (o.autoplay) return Autoplay(engine, index, o, recorder);
    if (!OpenStartScene(engine, index)) return 2;
    if (recorder) recorder->Start();

    if (o.script.empty()) return df::RunMainLoop(engine, o.frames);
    std::string text, why;
    if (!df::ReadWholeFile(o.script, text, why)) {
        std::fprintf(stderr, "drakefeast: --script %s: cannot read the file: %s\n", o.script.c_str(), why.c_str());
        return 2;
    }
    df::ScriptRunner runner(engine);
    // This has to be set before RunText, which takes the whole script in one call.
    if (recorder) runner.RefuseNonInput();
    return runner.RunText(text, o.script, std::cout);
}

// The window's session. The player's game opens its sound device, its window and its start scene
// as the first steps of its loop, so that a page starts in several short tasks, not one long one.
bool StartsInSteps(const Options& o) { return !o.headless && o.script.empty() && !o.autoplay && o.record.empty(); }

// Both ways give the same exit codes: 1 for a window that does not open, 2 for a start scene that
// does not. A session not started in steps opens the window here and then goes the way of a
// headless one.
int PlayInWindow(df::Engine& engine, int index, const Options& o, df::Recorder* recorder) {
    if (!StartsInSteps(o)) {
        if (!InstallWindow(engine)) return 1;
        return PlayFrom(engine, index, o, recorder);
    }
    // The order matters: the window must be installed before the scene opens. Each step holds its
    // own copy of the engine's address and the index, because the steps may run after this call's
    // frame is gone.
    std::vector<df::StartStep> start = {
        [e = &engine] { e->audio().OpenDevice(); return 0; },
        [e = &engine] { return InstallWindow(*e) ? 0 : 1; },
        [e = &engine, index] { return OpenStartScene(*e, index) ? 0 : 2; },
    };
    return df::RunMainLoop(engine, o.frames, std::move(start));
}

// The session's exit code once its recording is written.
int SaveRecording(df::Recorder& recorder, const std::string& path, int code) {
    // Bad input ran nothing; a session that ran, even to a failure, is what a bug report needs.
    if (code == 2) return code;
    std::string why;
    if (!recorder.Save(path, why)) {
        std::fprintf(stderr, "drakefeast: --record %s: the recording could not be written whole: %s\n", path.c_str(),
                     why.c_str());
        // This replaces the session's own code, so a run that went well still fails when its
        // recording is lost.
        return 1;
    }
    std::fprintf(stderr, "drakefeast: recorded %zu frames into %s\n", recorder.recording().frames.size(), path.c_str());
    return code;
}

// The scene is looked up before a window is opened, so a wrong --scene ends with 2 and shows
// nothing.
int Play(const Options& o) {
    df::EngineOptions options;
    options.dataDir = o.data;
    options.madeDir = df::MadeDirFor(o.data);
    options.savePath = o.save.empty() ? df::Store::DefaultPath() : o.save;
    options.seed = o.seed;
    options.headless = o.headless;
    // This must be the same test that PlayInWindow makes. Only a start in steps opens the sound
    // device itself, as its first step, so the engine may leave it for later only then.
    options.soundDeviceLater = StartsInSteps(o);
    options.ads = o.ads;
    options.adGameId = o.adGameId;
    ReadScreen(o.screen, options);
    // On the heap: in a browser the page's loop goes on after the stack under this call is given
    // back (emscripten unwinds it to start the loop, and each try block on the way restores the
    // stack pointer), so nothing the loop uses may live in this frame.
    auto game = std::make_unique<df::Engine>(options);
    df::Engine& engine = *game;
    std::optional<df::Recorder> recorder;
    if (!o.record.empty()) recorder.emplace(engine);  // the store as it is before anything runs

    int index = SceneIndex(engine, o.scene);
    if (index < 0) {
        std::string buildList = (fs::path(o.data) / "scenes" / "build.json").string();
        std::error_code ec;
        // A missing build list and a name that is not in it need different advice: the first
        // points to --data, the second to --scene.
        if (!fs::exists(buildList, ec))
            std::fprintf(stderr, "drakefeast: there is no %s (choose the data folder with --data DIR)\n", buildList.c_str());
        else
            std::fprintf(stderr, "drakefeast: --scene %s: no such scene in %s (it lists %d)\n", o.scene.c_str(),
                         buildList.c_str(), engine.scenes().count());
        return 2;
    }
    df::Recorder* recording = recorder ? &*recorder : nullptr;
    int code = o.headless ? PlayFrom(engine, index, o, recording) : PlayInWindow(engine, index, o, recording);
    // A run that ends with changes the file never took has failed, whatever the session did.
    if (!engine.store().Finish() && code == 0) code = 1;
    // The recorder was made from the engine, so the recording is saved before EndProcess takes the
    // engine away. The code passed in already includes a failed store.
    if (recorder) code = SaveRecording(*recorder, o.record, code);
    // The window's game ends the process with its engine, waiting for nothing it need not.
    if (!o.headless) return df::EndProcess(std::move(game), code);
    return code;
}

// Only the data folder and the choice of a window come from the command line. The runner makes its
// own engine, so it is given functions for opening the start scene and the window instead of the
// finished things.
int Replay(const Options& o) {
    df::EngineOptions base;
    base.dataDir = o.data;
    base.madeDir = df::MadeDirFor(o.data);
    df::ReplayRunner runner(base, df::OpenStartScene);
    if (!o.headless)
        runner.ShowIn([](df::Engine& engine, std::string& error) {
            return df::WindowBackend::Create(engine, error);
        });
    return runner.Run(o.replay, std::cout, std::cerr);
}

// A file the game reads (a script, a replay): named, and a regular file (a FIFO would hang it).
CLI::Validator InputFile(std::string kind) {
    // kind is copied into the check because the validator is used long after this call has
    // returned. An empty text returned from it means the file is accepted.
    return CLI::Validator(
        [kind](std::string& path) {
            std::error_code ec;
            if (path.empty()) return "needs the name of a " + kind + " file";
            if (fs::is_directory(path, ec)) return path + " is a folder, not a " + kind + " file";
            const std::string why = df::WhyNotAFile(path);
            return why.empty() ? std::string() : path + ": " + why;
        },
        "FILE");
}

// The files a run writes by name, each with the option that names it.
std::vector<std::pair<std::string, std::string>> Outputs(const Options& o) {
    // Each path is kept with the option it came from, so that a refusal can name the option to
    // change. An option that was not given adds nothing.
    std::vector<std::pair<std::string, std::string>> outputs;
    if (!o.record.empty()) outputs.emplace_back("--record", o.record);
    if (!o.verifyLevels.empty())
        for (const char* name : {"verify-levels.csv", "verify-levels.svg"})
            outputs.emplace_back("--out", (fs::path(o.out) / name).string());
    if (!o.plotLevels.empty()) outputs.emplace_back("--plot-levels", o.plotLevels);
    return outputs;
}

// Refuses, before anything runs, an output that would write over the save or is no regular file;
// false when one was refused (said on stderr).
bool OutputsAllowed(const Options& o) {
    // The same choice Play makes, so the file protected here is the one the game will write.
    const std::string save = o.save.empty() ? df::Store::DefaultPath() : o.save;
    for (const auto& [option, path] : Outputs(o)) {
        const std::string why = df::SaveFile::WhyNotAnOutput(save, path);
        if (why.empty()) continue;
        std::fprintf(stderr, "drakefeast: %s: will not write %s: %s\n", option.c_str(), path.c_str(), why.c_str());
        return false;
    }
    return true;
}

int Main(int argc, char** argv) {
    Options o;
    CLI::App app{"Drakefeast: throw food into the dragons' mouths.", "drakefeast"};
    app.set_version_flag("--version", DRAKEFEAST_VERSION);
    app.add_flag("--headless", o.headless, "No window and no sound: fixed 1/60 s frames");
    // The returned option pointers are kept where a later excludes or needs names them, so an
    // option has to be declared before the ones that refer to it. CLI11 makes an exclusion work
    // both ways, so each pair is stated once.
    auto* save = app.add_option("--save", o.save, "The settings file (default: " + df::Store::DefaultPath() + ")");
    // Written in decimal, in range: CLI11 alone would wrap -1, cut an overlong seed and read "" as 0.
    const CLI::Validator seedNumber(
        [](std::string& text) {
            uint64_t n = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (error != std::errc() || end != text.data() + text.size() || text.empty())
                return std::string("needs a whole number from 0 to ") + std::to_string(UINT64_MAX);
            text = std::to_string(n);  // no leading zero left for CLI11 to read as octal
            return std::string();
        },
        "");
    // A transform and not a check, because the validator rewrites the text: "007" is passed on as
    // "7".
    auto* seed = app.add_option("--seed", o.seed, "Seed of the game's random numbers")->transform(seedNumber)->capture_default_str();
    auto* scene = app.add_option("--scene", o.scene, "Start scene, by name or build index")->capture_default_str();
    const CLI::Validator atLeastOne(
        [](std::string& text) {
            int64_t n = 0;
            // The number must use the whole text, so "5x" is refused, and so are "" and "0".
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
            return error == std::errc() && end == text.data() + text.size() && n >= 1 ? "" : "needs a whole number, 1 or more";
        },
        "N>=1");
    auto* frames = app.add_option("--frames", o.frames, "Run N frames, then exit")->check(atLeastOne);
    const CLI::Validator scriptFile = InputFile("script");
    auto* script = app.add_option("--script", o.script, "Run the commands of a script file, then exit")
                       ->check(scriptFile)
                       ->excludes(frames);
    auto* ads = app.add_option("--ads", o.ads, "Advertising: a local stand-in, or none")
        ->check(CLI::IsMember({"local", "none"}))
        ->capture_default_str();
    auto* adGameId = app.add_option("--ad-game-id", o.adGameId, "The game's identifier at the advertising service")
        ->capture_default_str();
    auto* autoplay = app.add_flag("--autoplay", o.autoplay, "The bot plays the start scene's level (default LEVEL1) till its end panel")
                         ->excludes(frames)
                         ->excludes(script);
    auto* verify = app.add_option("--verify-levels", o.verifyLevels,
                                  "The bot plays each level of RANGE (1-199, 37) from fresh games; a table, CSV and SVG")
                       ->excludes(autoplay);
    app.add_option("--attempts", o.attempts, "With --verify-levels: attempts (seeds) per level")
        ->check(atLeastOne)
        ->capture_default_str()
        ->needs(verify);
    app.add_option("--jobs", o.jobs, "With --verify-levels: worker processes (default: one per core)")
        ->check(atLeastOne)
        ->needs(verify);
    app.add_option("--out", o.out, "With --verify-levels: the folder for verify-levels.csv and .svg")
        ->capture_default_str()
        ->needs(verify);
    auto* campaign = app.add_flag("--campaign", o.campaign, "The bot plays the levels in order from a fresh game, shopping as it goes")
                         ->excludes(autoplay)
                         ->excludes(verify);
    app.add_option("--campaign-last", o.campaignLast, "With --campaign: the last level to play")
        ->check(atLeastOne)
        ->capture_default_str()
        ->needs(campaign);
    auto* finger = app.add_option("--finger", o.finger,
                   "The bot's finger error in canvas pixels, 0 for the perfect bot (default: " +
                       std::to_string(static_cast<int>(df::kPlayerFinger)) +
                       " with --verify-levels, else 0)")
        ->check(CLI::Validator(
            [](std::string& text) {
                char* end = nullptr;
                const double finger = std::strtod(text.c_str(), &end);
                // Not CLI::Range alone: nan is neither below 0 nor above 100.
                const bool inRange = finger >= 0 && finger <= 100;
                // The test for an empty text is needed: strtod reads nothing from "" and gives 0
                // with end at the text's end, which would pass as a perfect finger. "5px" stops at
                // the p and is refused.
                return !text.empty() && end == text.c_str() + text.size() && inRange ? "" : "needs a number from 0 to 100";
            },
            "0..100"));
    auto* sky = app.add_flag("--sky", o.sky,
                             "With --verify-levels, --autoplay or --campaign: the bot aims every throw for the sky "
                             "bonus where one can be had");
    auto* blind = app.add_flag("--blind", o.blind,
                               "With --verify-levels: each attempt a blind player repeats one swipe (80-400 px, "
                               "15-75 degrees up and right, chosen from the seed) every throw, without aiming")
                      ->excludes(sky);
    auto* plot = app.add_option("--plot-levels", o.plotLevels,
                                "Draw the --series of verifier runs (their verify-levels.csv) into one SVG file")
                     ->excludes(verify)
                     ->excludes(autoplay)
                     ->excludes(campaign)
                     ->excludes(sky)
                     ->excludes(blind);
    app.add_option("--series", o.series,
                   "With --plot-levels: COLUMN:LABEL=CSV, COLUMN wins or stars3 (three stars), as a share of the "
                   "attempts; again for more")
        ->needs(plot);
    app.add_option("--window", o.window, "With --plot-levels: each level drawn as the mean of N levels around it")
        ->check(atLeastOne)
        ->capture_default_str()
        ->needs(plot);
    // Named files, not folders; the folder must be there (a recording is written at the end).
    const CLI::Validator recordFile(
        [](std::string& path) {
            std::error_code ec;
            // An empty name has to be refused here, because further on an empty record means that
            // no recording was asked for.
            if (path.empty()) return std::string("needs the name of the file to record into");
            if (fs::is_directory(path, ec)) return path + " is a folder, not a file";
            const fs::path folder = fs::path(path).parent_path();
            // A bare file name has no parent folder and goes into the current one, so there is
            // nothing to look for.
            if (!folder.empty() && !fs::is_directory(folder, ec)) return "there is no folder " + folder.string();
            return std::string();
        },
        "FILE");
    const CLI::Validator replayFile = InputFile("replay");
    auto* record = app.add_option("--record", o.record, "Record the session into FILE (for a bug report: see --replay)")
                       ->check(recordFile)
                       ->excludes(verify)
                       ->excludes(campaign)
                       ->excludes(plot);
    // Replay passes none of the save, seed, scene, advertising or bot options on, so giving one
    // beside --replay is refused instead of being silently ignored.
    app.add_option("--replay", o.replay, "Play a recorded session back (headless with --headless) and check it ends the same")
        ->check(replayFile)
        ->excludes(record)
        ->excludes(frames)
        ->excludes(script)
        ->excludes(autoplay)
        ->excludes(verify)
        ->excludes(campaign)
        ->excludes(save)
        ->excludes(seed)
        ->excludes(scene)
        ->excludes(ads)
        ->excludes(adGameId)
        ->excludes(finger)
        ->excludes(sky)
        ->excludes(blind)
        ->excludes(plot);
    const CLI::Validator screenSize(
        [](std::string& text) {
            const size_t x = text.find('x');
            // Reads one side from the characters between from and to. In "1688x780" these are 0 to
            // 4 and 5 to 8; in "12x34x5" the second side is "34x5", which stops at its x and is
            // refused.
            auto side = [&text](size_t from, size_t to) {
                int n = 0;
                auto [end, error] = std::from_chars(text.data() + from, text.data() + to, n);
                return error == std::errc() && end == text.data() + to && from < to && n >= 1 && n <= 8192;
            };
            // The x is looked for first, so side is not called with npos as a position.
            return x != std::string::npos && side(0, x) && side(x + 1, text.size())
                       ? ""
                       : "needs WIDTHxHEIGHT in pixels, each 1 to 8192 (e.g. 1688x780)";
        },
        "WxH");
    app.add_option("--screen", o.screen,
                   "With --headless: the screen's size in pixels, the pictures' size (default 1280x720; any shape "
                   "from 16:9 to 21:9 is filled, the game's rules stay those of 16:9)")
        ->check(screenSize)
        ->needs(app.get_option("--headless"))
        ->excludes(verify)
        ->excludes(campaign);
    // The empty group keeps this option out of the help; the verifier starts its workers with it.
    app.add_option("--verify-worker", o.verifyWorker)->group("");
    app.add_option("--data", o.data, "The folder holding scenes/ and assets/ (default: the build tree's, else the installed)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version also arrive here as a ParseError. For those exit prints the text
        // and returns 0; CLI11's various error codes all become 2, this program's code for bad
        // input.
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    // Not CLI11's needs: a worker is started with them too, and --sky goes with any of three.
    const bool verifying = !o.verifyLevels.empty() || !o.verifyWorker.empty();
    if (o.sky && !verifying && !o.autoplay && !o.campaign) {
        std::fprintf(stderr, "drakefeast: --sky goes with --verify-levels, --autoplay or --campaign\n");
        return 2;
    }
    if (o.blind && !verifying) {
        std::fprintf(stderr, "drakefeast: --blind goes with --verify-levels\n");
        return 2;
    }
    // An empty --data counts as not given. This runs before any mode is chosen, so each of them
    // gets a folder that is filled in.
    if (o.data.empty()) o.data = DefaultDataDir(argv[0]);
    if (!OutputsAllowed(o)) return 2;

    try {
#if DRAKEFEAST_VERIFIER
        // A worker is served before the other modes, and its results leave on standard output, so
        // nothing else should be printed there on this path.
        if (!o.verifyWorker.empty()) {
            // "-": the verifier hands the attempts on standard input, one at a time.
            std::istringstream list(o.verifyWorker == "-" ? std::string() : o.verifyWorker);
            return df::VerifyWorker(o.data, o.seed, df::Hand{std::max(o.finger, 0.0f), o.sky, o.blind},
                                    o.verifyWorker == "-" ? static_cast<std::istream&>(std::cin) : list, std::cout);
        }
#endif
        // With the verifier built in, a worker has already returned above. In a build without it,
        // --verify-worker ends here, where Verify says that it cannot be done.
        if (!o.verifyLevels.empty() || !o.verifyWorker.empty()) return Verify(o, argv[0]);
        if (!o.plotLevels.empty()) return Plot(o);
        if (o.campaign) return Campaign(o);
        if (!o.replay.empty()) return Replay(o);
        return Play(o);
    } catch (const df::DataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "drakefeast: %s\n", e.what());
        return 1;
    }
}

}  // namespace

// Main has returned, and its options and parser are gone, before Ended is given the exit code.
int main(int argc, char** argv) { return df::Ended(Main(argc, argv)); }
