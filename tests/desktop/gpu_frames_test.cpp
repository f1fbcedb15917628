// The GPU renderer against the software one: every level's road (app/scene_roads.h)
// played headless twice, once drawn in software and once on the GPU of a hidden SDL window,
// and each shot compared. The GPU has no antialiased quad edges and rounds its blending
// its own way, so the frames may differ a little everywhere and more along edges, never
// in what they show. Skipped where no X display or GPU renderer is available (CTest runs
// it under Xvfb).
#include "app/game_application.h"
#include "app/scene_roads.h"
#include "common/game_common.h"
#include "app/level_table.h"
#include "draw/texture_cache.h"
#include "headless/runner.h"
#include "hidden_gpu_window.h"
#include "sdl/gpu_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Mean difference per channel (0..255), and the share of pixels off by more than 64 in a
// channel. Mesa's llvmpipe gives about 0.01 and 0.004 %; a brush that does not erase gives
// 2 and 5 %.
constexpr double kMeanTolerance = 0.5;
constexpr double kFarShareTolerance = 0.002;

class GpuFrames : public HiddenGpuWindow {
protected:
    // Plays the road to `level`, shots into `prefix`-n.png; returns the runner's status.
    int play(int level, const std::string& prefix, std::unique_ptr<kite::Renderer> renderer) {
        resetGameGlobals();
        kite::headless::RunnerOptions options;
        options.script = sceneRoad(level, prefix);
        options.renderer = std::move(renderer);
        return kite::headless::runScript(std::move(options), []() -> kite::Application& { return appInit(); }).status;
    }
};

kite::Image readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    kite::Image img;
    kite::decodeImage(bytes.data(), bytes.size(), img);
    return img;
}

TEST_F(GpuFrames, EveryBuiltLevelsRoadLooksTheSameOnTheGpu) {
    // A folder of this run's own: other checkouts may run the suite at the same time.
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "gpu_frames.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    int levels = 0;
    for (const LevelEntry& entry : levelTable()) {
        const int level = entry.number;
        ++levels;
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string soft = (dir / ("soft" + std::to_string(level))).string();
        const std::string gpu = (dir / ("gpu" + std::to_string(level))).string();
        ASSERT_EQ(play(level, soft, kite::createSoftwareRenderer()), 0);
        auto renderer = kite::createGpuRenderer(sdl_);
        ASSERT_TRUE(renderer) << "the accelerated renderer cannot blend as the game needs";
        ASSERT_EQ(play(level, gpu, std::move(renderer)), 0);
        for (int n = 1; n <= kSceneRoadShots; ++n) {
            SCOPED_TRACE("shot " + std::to_string(n));
            const kite::Image a = readPng(soft + "-" + std::to_string(n) + ".png");
            const kite::Image b = readPng(gpu + "-" + std::to_string(n) + ".png");
            ASSERT_FALSE(a.empty());
            ASSERT_EQ(a.width, b.width);
            ASSERT_EQ(a.height, b.height);
            double sum = 0;
            size_t far = 0;
            for (size_t i = 0; i < a.pixels.size(); i += 4) {
                int worst = 0;
                for (int c = 0; c < 4; ++c) {
                    const int d = std::abs(int{a.pixels[i + c]} - int{b.pixels[i + c]});
                    sum += d;
                    worst = std::max(worst, d);
                }
                if (worst > 64) ++far;
            }
            EXPECT_LT(sum / static_cast<double>(a.pixels.size()), kMeanTolerance);
            EXPECT_LT(static_cast<double>(far) / static_cast<double>(a.pixels.size() / 4), kFarShareTolerance);
        }
    }
    EXPECT_GT(levels, 0);
    std::filesystem::remove_all(dir);
}

} // namespace
