// The monkey over the whole game: every check holds for thousands of events, and it reaches
// the two screens and every level the level table has, through the level screen's pictures.
#include "app/game_application.h"
#include "app/level_table.h"
#include "common/game_common.h"
#include "headless/monkey.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(GameMonkey, ReachesTheScreensAndEveryBuiltLevelWithEveryCheckHeld) {
    const int levels = static_cast<int>(levelTable().size());

    kite::headless::MonkeyOptions options;
    options.events = 60000;
    options.seed = 11;
    options.check = gameStateProblem;
    options.launchOptions = [] {
        resetGameGlobals();
        kite::headless::RunnerOptions run;
        run.log = kite::createSilentLogDriver();
        run.onBanner = [](bool) {};
        return run;
    };
    const kite::headless::MonkeyResult r =
        kite::headless::runMonkey(options, []() -> kite::Application& { return appInit(); });
    ASSERT_EQ(r.status, 0) << r.failure << "\n" << r.road.substr(r.road.size() > 4000 ? r.road.size() - 4000 : 0);
    EXPECT_EQ(r.events, options.events);
    const auto reached = [&r](const char* scene) {
        return std::find(r.scenes.begin(), r.scenes.end(), scene) != r.scenes.end();
    };
    EXPECT_TRUE(reached("MainScreen"));
    EXPECT_TRUE(reached("LevelScreen"));
    EXPECT_EQ(r.scenes.size(), static_cast<size_t>(2 + levels)) << ::testing::PrintToString(r.scenes);
}

} // namespace
