// Frame benchmarks on the game's own drawing: the busiest and the idlest frame of every
// built scene (see scene_frames.h), replayed from recorded draw lists at three window sizes
// through our software renderer and through pixman, beside a memcpy of one frame, on one
// thread. At the end a table gives each frame's times and the ratios.
//
//   ours        our renderer drawing the frame after the one before it (what the window does)
//   ours-full   our renderer drawing the whole frame, nothing kept from the frame before
//   pixman      pixman drawing the whole frame
//
//     build/bench/bench_frames                       # everything (a few minutes)
//     build/bench/bench_frames --benchmark_filter=1080x1440
#include "build_config.h"
#include "draw/texture_cache.h"
#include "frames/pixman_renderer.h"
#include "frames/scene_frames.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kite;

struct WindowSize { int width, height; };
constexpr WindowSize kSizes[] = {{768, 1024}, {1080, 1440}, {1440, 1920}};

TextureCache& files() {
    static TextureCache cache(kDefaultAssetsDir);
    return cache;
}

enum class Peer { Ours, OursFull, Pixman };

std::unique_ptr<Renderer> rendererFor(Peer peer) {
    switch (peer) {
    case Peer::Ours: return createSoftwareRenderer();
    case Peer::OursFull: return createSoftwareRenderer(SoftwareRendererDesc{.redrawEverything = true});
    case Peer::Pixman: return createPixmanRenderer();
    }
    return nullptr;
}

// A frame ready to draw: the pictures as they were when it was drawn (render targets
// brought up to date with our renderer), and the frame before it already on the surface.
class ReadyFrame {
public:
    ReadyFrame(const FramePick& pick, WindowSize size, Renderer& renderer)
        : list_(*pick.list), player_(list_, files(), size.width, size.height), k_(pick.frame) {
        auto targets = createSoftwareRenderer();
        size_t from = 0;
        for (size_t j = 0; j < k_; ++j) {
            player_.play(*targets, from, list_.frames[j].first);
            from = list_.frames[j].last;
        }
        player_.play(renderer, list_.frames[k_ - 1].first, list_.frames[k_ - 1].last);
        player_.play(*targets, list_.frames[k_ - 1].last, list_.frames[k_].first);
        for (size_t i = list_.frames[k_ - 1].last; i < list_.frames[k_].first; ++i)
            if (list_.ops[i].kind == DrawOp::Kind::Begin) changedBetween_.push_back(list_.ops[i].picture);
    }

    // The frame before again, and the pictures drawn into between the two marked changed.
    void drawBefore(Renderer& renderer) {
        player_.play(renderer, list_.frames[k_ - 1].first, list_.frames[k_ - 1].last);
        for (int id : changedBetween_) ++player_.picture(id).revision;
    }
    void draw(Renderer& renderer) { player_.play(renderer, list_.frames[k_].first, list_.frames[k_].last); }
    const Image& frame() { return player_.frame().image; }

private:
    const DrawList& list_;
    DrawListPlayer player_;
    size_t k_;
    std::vector<int> changedBetween_;
};

void frameBenchmark(benchmark::State& state, FramePick pick, WindowSize size, Peer peer) {
    auto renderer = rendererFor(peer);
    ReadyFrame frame(pick, size, *renderer);
    for (auto _ : state) {
        if (peer == Peer::Ours) {
            state.PauseTiming();
            frame.drawBefore(*renderer);
            state.ResumeTiming();
        }
        frame.draw(*renderer);
        benchmark::DoNotOptimize(frame.frame().pixels.data());
    }
}

void memcpyBenchmark(benchmark::State& state, WindowSize size) {
    std::vector<std::uint8_t> from(static_cast<size_t>(size.width) * size.height * 4, 7), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// Mean difference per channel (0 to 255) between our frame and pixman's.
double meanDifference(const FramePick& pick, WindowSize size) {
    auto ours = rendererFor(Peer::OursFull), theirs = rendererFor(Peer::Pixman);
    ReadyFrame a(pick, size, *ours), b(pick, size, *theirs);
    a.draw(*ours);
    b.draw(*theirs);
    const std::vector<std::uint8_t>& p = a.frame().pixels;
    const std::vector<std::uint8_t>& q = b.frame().pixels;
    double sum = 0;
    for (size_t i = 0; i < p.size(); ++i) sum += std::abs(int{p[i]} - int{q[i]});
    return p.empty() ? 0 : sum / static_cast<double>(p.size());
}

// Keeps each benchmark's time per iteration in milliseconds, by name.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                ms[run.benchmark_name()] = run.GetAdjustedRealTime() *
                                           benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                                           benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ms;
};

std::string sizeName(WindowSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string error;
    const std::vector<SceneFrames> scenes = recordSceneFrames(error);
    if (scenes.empty()) {
        std::fprintf(stderr, "bench_frames: %s\n", error.empty() ? "no scenes" : error.c_str());
        return 1;
    }
    const std::pair<const char*, Peer> peers[] = {{"ours", Peer::Ours}, {"ours-full", Peer::OursFull}, {"pixman", Peer::Pixman}};
    for (WindowSize size : kSizes) {
        benchmark::RegisterBenchmark(("memcpy/" + sizeName(size)).c_str(), memcpyBenchmark, size)
            ->Unit(benchmark::kMillisecond);
        for (const SceneFrames& s : scenes)
            for (const auto& [kind, pick] : {std::pair{"busy", s.busy}, std::pair{"idle", s.idle}})
                for (const auto& [peerName, peer] : peers)
                    benchmark::RegisterBenchmark((s.scene + "/" + kind + "/" + sizeName(size) + "/" + peerName).c_str(),
                                                 frameBenchmark, pick, size, peer)
                        ->Unit(benchmark::kMillisecond);
    }
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    std::printf("\n%-12s %-5s %-10s %8s %8s %8s %7s %7s %8s %8s %6s\n", "scene", "frame", "window", "changed",
                "ours ms", "full ms", "pixman", "ours/px", "full/px", "ours/mc", "diff");
    for (WindowSize size : kSizes) {
        const std::string sz = sizeName(size);
        const auto memcpyMs = collector.ms.find("memcpy/" + sz);
        for (const SceneFrames& s : scenes)
            for (const auto& [kind, pick] : {std::pair{"busy", s.busy}, std::pair{"idle", s.idle}}) {
                const std::string base = s.scene + "/" + kind + "/" + sz + "/";
                const auto ours = collector.ms.find(base + "ours"), full = collector.ms.find(base + "ours-full"),
                           px = collector.ms.find(base + "pixman");
                if (ours == collector.ms.end() || full == collector.ms.end() || px == collector.ms.end()) continue;
                const double mc = memcpyMs != collector.ms.end() ? memcpyMs->second : NAN;
                std::printf("%-12s %-5s %-10s %7.1f%% %8.3f %8.3f %8.3f %7.2f %7.2f %8.2f %6.2f\n", s.scene.c_str(), kind,
                            sz.c_str(), pick.changed * 100, ours->second, full->second, px->second,
                            ours->second / px->second, full->second / px->second, ours->second / mc,
                            meanDifference(pick, size));
            }
    }
    return 0;
}
