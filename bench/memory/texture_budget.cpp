// Memory benchmark: the game's resident memory while a player visits every built level from
// the level screen (in and back out, each through its 1.0 s fade, every frame drawn by the
// software renderer in a 1080x1920 window), and then goes on for 100 such round trips,
// the levels in turn. Each way runs in a process of its own, so that its peak is its own:
//
//   budget     the texture cache at its default budget (what the game does)
//   unbounded  the peer: the cache keeps every picture it ever decoded
//
// Counters, in MB: `levels_peak` the peak resident memory after the visit of every level,
// `trips_peak` after the round trips, `trips_low` and `trips_high` the resident memory
// after each of the last half of the trips (flat: close together), `cache` the pictures the
// cache holds at the end.
//
//     build/bench/bench_memory
#include "app/game_application.h"
#include "app/level_table.h"
#include "common/game_common.h"
#include "common/navigation.h"
#include "draw/texture_cache.h"

#include "kite_platform.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kRoundTrips = 100;
constexpr int kRestFrames = 30;   // in the level, and on the level screen, once a fade is over

class QuietLog : public kite::LogDriver {
public:
    void write(const std::string&, const std::string&) override {}
};

// A field of /proc/self/status ("VmRSS", "VmHWM") in MB.
double statusMb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024;
    return 0;
}

struct Figures {
    double levelsPeak = 0, tripsPeak = 0, tripsLow = 1e9, tripsHigh = 0, cache = 0, seconds = 0;
};

void frames(kite::EngineLoop& engine, int rest) {
    for (int i = 0; i == 0 || engine.inTransition() || i < rest; ++i) {
        engine.frame(kFrame);
        engine.drawFrame();
    }
}

Figures play(size_t budget) {
    const auto start = std::chrono::steady_clock::now();
    resetGameGlobals();
    kite::EngineDesc desc;
    desc.windowPixels = {1080, 1920};
    desc.log = std::make_unique<QuietLog>();
    desc.drawOnDemandOnly = true;
    desc.textureBudget = budget;
    kite::EngineLoop engine(std::move(desc));
    engine.launch(appInit());
    frames(engine, 150);
    engine.postToMainThread([] { goToLevelScreen(1.0f); });
    frames(engine, kRestFrames);

    Figures figures;
    const std::span<const LevelEntry> levels = levelTable();
    const int visits = static_cast<int>(levels.size()) + kRoundTrips;
    for (int trip = 0; trip < visits; ++trip) {
        const int level = levels[static_cast<size_t>(trip) % levels.size()].number;
        engine.postToMainThread([level] { startLevel(level, 1.0f); });
        frames(engine, kRestFrames);
        engine.postToMainThread([] { goToLevelScreen(1.0f); });
        frames(engine, kRestFrames);
        if (trip + 1 == static_cast<int>(levels.size())) figures.levelsPeak = statusMb("VmHWM");
        if (trip >= static_cast<int>(levels.size()) + kRoundTrips / 2) {
            const double now = statusMb("VmRSS");
            figures.tripsLow = std::min(figures.tripsLow, now);
            figures.tripsHigh = std::max(figures.tripsHigh, now);
        }
    }
    figures.tripsPeak = statusMb("VmHWM");
    figures.cache = static_cast<double>(engine.textures().bytes()) / (1 << 20);
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return figures;
}

// Plays in a child process and reads its figures back through a pipe.
bool playApart(size_t budget, Figures& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(fds[0]);
        const Figures figures = play(budget);
        const bool whole = write(fds[1], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
        _exit(whole ? 0 : 1);
    }
    close(fds[1]);
    const bool whole = read(fds[0], &out, sizeof out) == static_cast<ssize_t>(sizeof out);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return whole && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void memoryBenchmark(benchmark::State& state, size_t budget) {
    Figures figures;
    for (auto _ : state) {
        if (!playApart(budget, figures)) {
            state.SkipWithError("the game's process did not finish");
            return;
        }
        state.SetIterationTime(figures.seconds);
    }
    state.counters["levels_peak"] = figures.levelsPeak;
    state.counters["trips_peak"] = figures.tripsPeak;
    state.counters["trips_low"] = figures.tripsLow;
    state.counters["trips_high"] = figures.tripsHigh;
    state.counters["cache"] = figures.cache;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const auto& [name, budget] : {std::pair{"budget", size_t{0}}, std::pair{"unbounded", SIZE_MAX}})
        benchmark::RegisterBenchmark(name, memoryBenchmark, budget)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
