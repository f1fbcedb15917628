// Scene set-up benchmark: the frames a player sees while the game goes from the main screen
// into each built level through its 1.0 s fade, paced at 60 frames a second as the window
// is, the first visit of each level (a fresh engine, so nothing is decoded yet). It reports
// the slowest of those frames (the benchmark's time), the frame that builds the level
// (`build_ms`) and the slowest frame after it (`after_ms`), each frame's work being the
// game's frame and drawing it in the software renderer at 768 x 1024.
//
//   ahead    pictures decoded on the engine's worker threads (what the game does)
//   at-once  every picture decoded in the frame that loads it (the peer: no workers)
//
//     build/bench/bench_setup                    # every level both ways (a minute or two)
//     build/bench/bench_setup --benchmark_filter=level04
#include "app/game_application.h"
#include "app/level_table.h"
#include "common/game_common.h"
#include "common/navigation.h"

#include "kite_platform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60;
constexpr int kMainScreenFrames = 150;   // the main screen settles before the level is asked for

class QuietLog : public kite::LogDriver {
public:
    void write(const std::string&, const std::string&) override {}
};

struct SetupFrames {
    double build = 0;   // seconds
    double after = 0;
};

double frameWork(kite::EngineLoop& engine) {
    const Clock::time_point start = Clock::now();
    engine.frame(kFrame);
    engine.drawFrame();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

SetupFrames enterLevel(int level, int decoders) {
    resetGameGlobals();
    kite::EngineDesc desc;
    desc.log = std::make_unique<QuietLog>();
    desc.drawOnDemandOnly = true;
    desc.pictureDecoders = decoders;
    kite::EngineLoop engine(std::move(desc));
    engine.launch(appInit());
    for (int i = 0; i < kMainScreenFrames; ++i) frameWork(engine);

    engine.postToMainThread([level] { startLevel(level, 1.0f); });
    SetupFrames frames;
    Clock::time_point next = Clock::now();
    for (int i = 0; i == 0 || engine.inTransition() || i < 70; ++i) {
        std::this_thread::sleep_until(next);
        next += std::chrono::microseconds(16667);
        const double work = frameWork(engine);
        if (i == 0)
            frames.build = work;
        else
            frames.after = std::max(frames.after, work);
    }
    return frames;
}

void sceneSetup(benchmark::State& state, int level, int decoders) {
    double build = 0, after = 0;
    for (auto _ : state) {
        const SetupFrames frames = enterLevel(level, decoders);
        state.SetIterationTime(std::max(frames.build, frames.after));
        build += frames.build;
        after += frames.after;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["build_ms"] = build / runs * 1000;
    state.counters["after_ms"] = after / runs * 1000;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const LevelEntry& entry : levelTable()) {
        const int level = entry.number;
        char name[32];
        for (const auto& [mode, decoders] : {std::pair{"ahead", 0}, std::pair{"at-once", -1}}) {
            std::snprintf(name, sizeof name, "level%02d/%s", level, mode);
            benchmark::RegisterBenchmark(name, sceneSetup, level, decoders)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
