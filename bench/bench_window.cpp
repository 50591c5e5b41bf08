// The game in its window, as child processes beside a bare SDL2 program on the same renderer
// (run under a display, e.g. xvfb-run): the time from start to the first (or second) presented
// frame and exit, and the peak resident memory at the title alone and over title -> map -> level
// -> win.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Finished {
    int status = -1;          // the exit code, or -1 when it did not exit normally
    double seconds = 0;       // from the start to the exit
    double cpuSeconds = 0;    // user and system time
    double peakMegabytes = 0; // its largest resident set
};

// Runs a program to its end; `env` entries ("NAME=value") are added to the environment.
Finished RunChild(std::vector<std::string> args, std::vector<std::string> env = {}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    Finished f;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return f;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    f.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    f.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
    auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    f.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return f;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Both programs get the renderer driver SDL picks for the bare one, and the same sound output.
bool SameRenderer(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return false;
    }
    static std::string driver = [] {
        std::string name;
        if (FILE* p = popen(BARE_WINDOW_EXE " --print-renderer", "r")) {
            char line[64] = {};
            if (std::fgets(line, sizeof line, p)) name = line;
            pclose(p);
        }
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
        if (!name.empty()) setenv("SDL_RENDER_DRIVER", name.c_str(), 1);
        // A sound output that always opens, so the game's sound (loaded clips, the mixer) counts
        // as on a machine with a sound card, also on one without.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return name;
    }();
    if (driver.empty()) {
        state.SkipWithError("the bare SDL2 program cannot open a window");
        return false;
    }
    state.SetLabel("renderer " + driver);
    return true;
}

std::vector<std::string> Game(std::vector<std::string> more) {
    std::vector<std::string> args = {DRAKEFEAST_EXE, "--save", ":memory:", "--ads", "none"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The game keeps its sprites' rasters in a cache folder: "warm" starts as every start after the
// first does, "cold" without the game's cache each time, as the first start ever. The graphics
// driver's shader cache (Mesa's, beside it) stays, as it does for the bare program. "shipped"
// with the rasters of the first frame the build made, as the game is shipped; without them a cold
// start draws every SVG of its first frame. It runs `frames` frames, then quits.
void BM_WindowStartToFirstFrame(benchmark::State& state) {
    if (!SameRenderer(state)) return;
    const bool cold = state.range(0) == 0, shipped = state.range(1) == 1;
    const std::string frames = std::to_string(state.range(2));
    const fs::path cache = fs::temp_directory_path() / "drakefeast-bench-cache";
    std::error_code error;
    fs::remove_all(cache, error);
    std::vector<std::string> env = {"XDG_CACHE_HOME=" + cache.string()};
    if (!shipped) env.push_back("DRAKEFEAST_RASTERS=");
    if (!cold) RunChild(Game({"--frames", "1"}), env);  // fills the cache
    std::vector<double> game, bare, gameCpu, bareCpu;
    for (auto _ : state) {
        if (cold) fs::remove_all(cache / "drakefeast", error);
        Finished b = RunChild({BARE_WINDOW_EXE});
        Finished g = RunChild(Game({"--frames", frames}), env);
        if (b.status != 0 || g.status != 0) {
            state.SkipWithError("a child failed");
            return;
        }
        bare.push_back(b.seconds * 1000);
        game.push_back(g.seconds * 1000);
        bareCpu.push_back(b.cpuSeconds * 1000);
        gameCpu.push_back(g.cpuSeconds * 1000);
    }
    double g = Median(game), b = Median(bare);
    state.counters["game_ms"] = g;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0 ? g / b : 0;
    // Processor time is steadier than the wall clock on a busy machine.
    double gc = Median(gameCpu), bc = Median(bareCpu);
    state.counters["game_cpu_ms"] = gc;
    state.counters["bare_cpu_ms"] = bc;
    state.counters["cpu_ratio"] = bc > 0 ? gc / bc : 0;
}
BENCHMARK(BM_WindowStartToFirstFrame)
    ->Args({1, 1, 1})
    ->Args({0, 1, 1})
    ->Args({0, 0, 1})
    ->Args({1, 1, 2})
    ->Args({0, 1, 2})
    ->ArgNames({"warm", "shipped", "frames"})
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

// Title, the level map, then the level-one win script as the tests run it.
std::string TourScript() {
    std::ifstream win(fs::path(DRAKEFEAST_SOURCE_DATA) / "tests" / "data" / "scripts" / "level1-win.script");
    std::stringstream text;
    text << "load Title\nframes 30\nload Menu_Fases\nframes 30\n" << win.rdbuf();
    fs::path path = fs::temp_directory_path() / "drakefeast-bench-tour.script";
    std::ofstream(path) << text.str();
    return path.string();
}

// The game's peak resident memory over a run with `arguments`, beside the bare program's.
void PeakBesideBare(benchmark::State& state, const std::vector<std::string>& arguments) {
    if (!SameRenderer(state)) return;
    const fs::path cache = fs::temp_directory_path() / "drakefeast-bench-cache";
    std::vector<double> game, bare;
    for (auto _ : state) {
        Finished b = RunChild({BARE_WINDOW_EXE});
        Finished g = RunChild(Game(arguments), {"XDG_CACHE_HOME=" + cache.string()});
        if (b.status != 0 || g.status != 0) {
            state.SkipWithError("a child failed (the tour script did not win?)");
            return;
        }
        bare.push_back(b.peakMegabytes);
        game.push_back(g.peakMegabytes);
    }
    double g = Median(game), b = Median(bare);
    state.counters["game_MB"] = g;
    state.counters["bare_MB"] = b;
    state.counters["over_bare_MB"] = g - b;
}

void BM_WindowPeakMemory(benchmark::State& state) { PeakBesideBare(state, {"--script", TourScript()}); }
BENCHMARK(BM_WindowPeakMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

// Start, the title shown, exit.
void BM_WindowTitlePeakMemory(benchmark::State& state) { PeakBesideBare(state, {"--frames", "2"}); }
BENCHMARK(BM_WindowTitlePeakMemory)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
