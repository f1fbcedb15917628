// Frame benchmarks on the game's own drawing, like for like against pixman: for every built
// scene its busiest frame, its costliest and the costliest of the fade into it (see
// scene_frames.h), replayed from recorded draw lists at three window sizes on one thread,
// beside a memcpy of one frame. A frame's timed work is what the window does for it: the
// drawing into render targets since the frame before (the brush's stamps), then the frame.
//
//   ours         our renderer drawing the frame after the one before it (what the window does)
//   ours-full    our renderer drawing the whole frame, nothing kept from the frame before
//   pixman       pixman drawing the whole frame
//   pixman-clip  pixman drawing the frame after the one before it, clipped to exactly the
//                rectangles ours redrew for it
//
// The table at the end gives (a) ours-full/pixman and (b) ours/pixman-clip, ours/memcpy and
// the mean difference between our frame and pixman's, then the median ratios per size.
//
//     build/bench/bench_frames                       # everything (a few minutes)
//     build/bench/bench_frames --benchmark_filter=1080x1440
#include "build_config.h"
#include "draw/texture_cache.h"
#include "frames/pixman_renderer.h"
#include "frames/scene_frames.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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
constexpr WindowSize kPickedAt = kSizes[1];

TextureCache& files() {
    static TextureCache cache(kDefaultAssetsDir);
    return cache;
}

enum class Peer { Ours, OursFull, Pixman, PixmanClipped };

bool isPixman(Peer peer) { return peer == Peer::Pixman || peer == Peer::PixmanClipped; }
// Whether the peer draws the frame over the one before it, and so needs that one in place.
bool drawsOver(Peer peer) { return peer == Peer::Ours || peer == Peer::PixmanClipped; }

// A frame ready to draw again and again: the pictures as they were before it (render
// targets brought up to date with our renderer), put back before each drawing, and for the
// peers that draw over the frame before, that one drawn again.
class ReadyFrame {
public:
    ReadyFrame(const FramePick& pick, WindowSize size, Peer peer)
        : list_(*pick.list), player_(list_, files(), size.width, size.height), k_(pick.frame), peer_(peer) {
        if (isPixman(peer)) pixman_ = createPixmanRenderer();
        else ours_ = createSoftwareRenderer(SoftwareRendererDesc{.redrawEverything = peer == Peer::OursFull});
        auto targets = createSoftwareRenderer();
        size_t from = 0;
        for (size_t j = 0; j < k_; ++j) {
            player_.play(*targets, from, list_.frames[j].first);
            from = list_.frames[j].last;
        }
        for (size_t i = list_.frames[k_ - 1].last; i < list_.frames[k_].first; ++i)
            if (list_.ops[i].kind == DrawOp::Kind::Begin) drawnBetween_.push_back(list_.ops[i].picture);
        for (int id : drawnBetween_) {
            Texture& tex = player_.picture(id);
            saved_.push_back(pixman_ ? pixman_->pixelsOf(tex) : std::vector<std::uint32_t>(tex.image.pixels.size() / 4));
            if (!pixman_) std::memcpy(saved_.back().data(), tex.image.pixels.data(), tex.image.pixels.size());
        }
    }

    // Untimed: the pictures drawn into before the frame put back as they were, and the
    // frame before drawn where the peer draws over it.
    void reset(const std::vector<PixelRect>* clip = nullptr) {
        for (size_t i = 0; i < drawnBetween_.size(); ++i) {
            Texture& tex = player_.picture(drawnBetween_[i]);
            if (pixman_) {
                std::vector<std::uint32_t>& held = pixman_->pixelsOf(tex);
                std::copy(saved_[i].begin(), saved_[i].end(), held.begin());
            } else {
                std::memcpy(tex.image.pixels.data(), saved_[i].data(), tex.image.pixels.size());
                ++tex.revision;
            }
        }
        if (peer_ == Peer::Ours) {
            // A renderer as the window's is before the frame: fresh, then the two frames before
            // it drawn (what it keeps of the frame before the one before, such as the scene
            // under a fade's veil, included).
            ours_ = createSoftwareRenderer();
            for (size_t j = k_ >= 2 ? k_ - 2 : 0; j < k_; ++j)
                player_.play(*ours_, list_.frames[j].first, list_.frames[j].last);
        } else if (drawsOver(peer_)) {
            pixman_->clip(player_.frame(), nullptr);
            player_.play(renderer(), list_.frames[k_ - 1].first, list_.frames[k_ - 1].last);
        }
        if (pixman_) pixman_->clip(player_.frame(), clip);
    }
    // Timed: the drawing into pictures since the frame before, then the frame.
    void draw() { player_.play(renderer(), list_.frames[k_ - 1].last, list_.frames[k_].last); }

    Renderer& renderer() { return pixman_ ? static_cast<Renderer&>(*pixman_) : *ours_; }
    Texture& frame() { return player_.frame(); }
    // The frame's pixels as premultiplied RGBA bytes, whoever drew them.
    std::vector<std::uint8_t> frameBytes() {
        if (!pixman_) return frame().image.pixels;
        const std::vector<std::uint32_t>& words = pixman_->pixelsOf(frame());
        std::vector<std::uint8_t> bytes(words.size() * 4);
        for (size_t i = 0; i < words.size(); ++i) {
            const std::uint32_t w = words[i];
            bytes[i * 4] = static_cast<std::uint8_t>(w >> 16);
            bytes[i * 4 + 1] = static_cast<std::uint8_t>(w >> 8);
            bytes[i * 4 + 2] = static_cast<std::uint8_t>(w);
            bytes[i * 4 + 3] = static_cast<std::uint8_t>(w >> 24);
        }
        return bytes;
    }

private:
    const DrawList& list_;
    DrawListPlayer player_;
    size_t k_;
    Peer peer_;
    std::unique_ptr<Renderer> ours_;
    std::unique_ptr<PixmanRenderer> pixman_;
    std::vector<int> drawnBetween_;
    std::vector<std::vector<std::uint32_t>> saved_;   // their pixels before the frame
};

// The rectangles our renderer redraws of the frame after the one before it.
std::vector<PixelRect> oursRedraws(const FramePick& pick, WindowSize size) {
    ReadyFrame frame(pick, size, Peer::Ours);
    frame.reset();
    const unsigned before = frame.frame().revision;
    frame.draw();
    if (frame.frame().revision == before) return {};
    const Image& image = frame.frame().image;
    return frame.frame().changed.empty() ? std::vector<PixelRect>{{0, 0, image.width, image.height}}
                                         : frame.frame().changed;
}

void frameBenchmark(benchmark::State& state, FramePick pick, WindowSize size, Peer peer) {
    const std::vector<PixelRect> clip = peer == Peer::PixmanClipped ? oursRedraws(pick, size) : std::vector<PixelRect>{};
    ReadyFrame frame(pick, size, peer);
    for (auto _ : state) {
        state.PauseTiming();
        frame.reset(peer == Peer::PixmanClipped ? &clip : nullptr);
        state.ResumeTiming();
        frame.draw();
        benchmark::DoNotOptimize(frame.frame().image.pixels.data());
        benchmark::ClobberMemory();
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

// Mean difference per channel (0 to 255) between our whole frame and pixman's.
double meanDifference(const FramePick& pick, WindowSize size) {
    ReadyFrame a(pick, size, Peer::OursFull), b(pick, size, Peer::Pixman);
    a.reset();
    b.reset();
    a.draw();
    b.draw();
    const std::vector<std::uint8_t> p = a.frameBytes(), q = b.frameBytes();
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

double median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    // Each frame is timed for a tenth of a second unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string minTime = "--benchmark_min_time=0.1";
    if (std::none_of(args.begin(), args.end(), [](const char* a) { return std::strstr(a, "--benchmark_min_time"); }))
        args.push_back(minTime.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    std::string error;
    const std::vector<ScenePick> picks = recordScenePicks(files(), kPickedAt.width, kPickedAt.height, error);
    if (picks.empty()) {
        std::fprintf(stderr, "bench_frames: %s\n", error.empty() ? "no scenes" : error.c_str());
        return 1;
    }
    const std::pair<const char*, Peer> peers[] = {{"ours", Peer::Ours}, {"ours-full", Peer::OursFull},
                                                  {"pixman", Peer::Pixman}, {"pixman-clip", Peer::PixmanClipped}};
    const auto nameOf = [](const ScenePick& p, WindowSize size) { return p.scene + "/" + p.kind + "/" + sizeName(size) + "/"; };
    for (WindowSize size : kSizes) {
        benchmark::RegisterBenchmark(("memcpy/" + sizeName(size)).c_str(), memcpyBenchmark, size)
            ->Unit(benchmark::kMillisecond);
        for (const ScenePick& p : picks)
            for (const auto& [peerName, peer] : peers)
                benchmark::RegisterBenchmark((nameOf(p, size) + peerName).c_str(), frameBenchmark, p.pick, size, peer)
                    ->Unit(benchmark::kMillisecond);
    }
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    std::printf("\nframes picked at %s by pixels changed (busy), by our cost (costly) and the costliest of each fade\n",
                sizeName(kPickedAt).c_str());
    std::printf("%-26s %-6s %-10s %7s %8s %8s %8s %8s %6s %6s %7s %5s\n", "scene", "frame", "window", "changed",
                "ours", "full", "pixman", "px-clip", "(a)", "(b)", "ours/mc", "diff");
    for (WindowSize size : kSizes) {
        const std::string sz = sizeName(size);
        const auto memcpyMs = collector.ms.find("memcpy/" + sz);
        const double mc = memcpyMs != collector.ms.end() ? memcpyMs->second : NAN;
        std::vector<double> fullRatios, clippedRatios;
        for (const ScenePick& p : picks) {
            const std::string base = nameOf(p, size);
            double t[4];
            bool all = true;
            for (int i = 0; i < 4; ++i) {
                const auto found = collector.ms.find(base + peers[i].first);
                all = all && found != collector.ms.end();
                t[i] = all ? found->second : NAN;
            }
            if (!all) continue;
            fullRatios.push_back(t[1] / t[2]);
            clippedRatios.push_back(t[0] / t[3]);
            std::printf("%-26s %-6s %-10s %6.1f%% %8.3f %8.3f %8.3f %8.3f %6.2f %6.2f %7.2f %5.2f\n", p.scene.c_str(),
                        p.kind.c_str(), sz.c_str(), p.pick.changed * 100, t[0], t[1], t[2], t[3], t[1] / t[2],
                        t[0] / t[3], t[0] / mc, meanDifference(p.pick, size));
        }
        if (!fullRatios.empty())
            std::printf("%-26s %-6s %-10s median (a) ours-full/pixman %.2f, (b) ours/pixman-clip %.2f, over %zu frames\n",
                        "all", "", sz.c_str(), median(fullRatios), median(clippedRatios), fullRatios.size());
    }
    return 0;
}
