// Start-up and the app's background/foreground: the design space from the window's shape,
// the first scene, the music and the banner ratio, and the muting rules.
#include "game_harness.h"

#include "app/game_application.h"
#include "common/game_common.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TEST(StartUp, DesignSpaceFromTheWindowShape) {
    struct Case { const char* name; kite::Size window; kite::Size design; };
    // Only the shape counts, not the size: a window wider than it is tall gets 1024 x 768, any
    // other gets 768 x 1024. The 800 x 800 and 801 x 800 rows pin the boundary from both sides.
    const Case cases[] = {
        {"portrait phone", {720, 1280}, {768, 1024}},
        {"square window gets portrait", {800, 800}, {768, 1024}},
        {"landscape tablet", {1280, 800}, {1024, 768}},
        {"one pixel wider than tall", {801, 800}, {1024, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game({.window = c.window});
        game.launch();
        ASSERT_NE(game.engine().view(), nullptr);
        EXPECT_EQ(game.engine().view()->name(), "gameView");
        EXPECT_EQ(game.engine().designSize(), c.design);
        EXPECT_EQ(game.engine().view()->windowSize(), c.window);
    }
}

TEST(StartUp, StepsInOrder) {
    GameHarness game;
    game.launch();
    EXPECT_TRUE(isIphone5);
    EXPECT_FALSE(game.engine().statsDisplay());
    EXPECT_FLOAT_EQ(game.engine().frameInterval(), 1.0f / 60.0f);
    EXPECT_EQ(game.sceneName(), "MainScreen");
    ASSERT_FALSE(game.recorded().audio.empty());
    // Just the first audio line and the first log line are fixed; more may follow them.
    EXPECT_EQ(game.recorded().audio.front(), "music indian.mp3 loop");
    EXPECT_EQ(game.recorded().logs.front(), "main: appInit");
    EXPECT_EQ(game.recorded().stored.at("AdScaleRatio"), "1");
}

TEST(StartUp, BannerRatioIsResetWhateverWasStored) {
    // The store is filled before launch, as if an earlier run had left a shrunken ratio behind.
    GameHarness game({.stored = {{"AdScaleRatio", "0.926758"}, {"isAdLoaded", "true"}}});
    game.launch();
    EXPECT_FLOAT_EQ(game.engine().settings().getFloat("AdScaleRatio"), 1.0f);
    EXPECT_EQ(game.recorded().stored.at("AdScaleRatio"), "1");
    EXPECT_EQ(game.recorded().stored.at("isAdLoaded"), "true");   // never cleared by the game
    // The single write is the ratio, so start-up does not write the other key back either.
    EXPECT_EQ(game.recorded().writes, 1);
}

TEST(StartUp, DrawingContextAttributes) {
    const kite::ContextAttributes a = appInit().contextAttributes();
    EXPECT_EQ(a.red, 8);
    EXPECT_EQ(a.green, 8);
    EXPECT_EQ(a.blue, 8);
    EXPECT_EQ(a.alpha, 8);
    EXPECT_EQ(a.depth, 24);
    EXPECT_EQ(a.stencil, 8);
    // Repeated calls must return the same application object, not a new one each time.
    EXPECT_EQ(&appInit(), &appInit());
}

TEST(Lifecycle, BackgroundPausesAndMutesForegroundRestoresWithSoundOn) {
    GameHarness game;
    game.launch();
    game.clearRecords();
    game.engine().enterBackground();
    EXPECT_TRUE(game.engine().paused());
    EXPECT_EQ(game.recorded().audio, (std::vector<std::string>{"music-volume 0", "effects-volume 0"}));
    // Clearing between the two steps keeps the muting lines out of the list checked for the
    // foreground.
    game.clearRecords();
    game.engine().enterForeground();
    EXPECT_FALSE(game.engine().paused());
    EXPECT_EQ(game.recorded().audio, (std::vector<std::string>{"music-volume 1", "effects-volume 1"}));
}

TEST(Lifecycle, ActionsStopWhileInTheBackground) {
    GameHarness game;
    game.launch();
    kite::Sprite* s = createSprite(game.layer(), "home.png", {0, 0});
    s->runAction(kite::act::moveTo(1.0f, {100, 0}));
    game.engine().enterBackground();
    // Two seconds would be enough to finish the one-second move, so an x of 0 shows that
    // background time is not counted.
    game.run(2.0f);
    EXPECT_FLOAT_EQ(s->position().x, 0.0f);
    game.engine().enterForeground();
    // The move goes on from where it stood: half of its second takes x to 50 of 100, with some
    // tolerance for the frame steps.
    game.run(0.5f);
    EXPECT_NEAR(s->position().x, 50.0f, 0.5f);
}

// Sound switched off, background and foreground: everything stays silent; switching sound
// on again brings back the music and the effects both.
TEST(Lifecycle, SoundOffStaysSilentThroughBackgroundUntilSwitchedOn) {
    GameHarness game;
    game.launch();
    game.run(2.1f);
    const kite::Vec2 soundButton{518, 82};
    game.tap(soundButton);
    // The rest of the test means nothing if the tap missed the button, so a failure here ends it.
    ASSERT_EQ(Music, 0);
    EXPECT_FLOAT_EQ(game.engine().audio().musicVolume(), 0.0f);
    game.engine().enterBackground();
    game.engine().enterForeground();
    // Coming to the foreground must follow Music and not simply set the volumes to 1; with Music
    // at 0 both stay at 0.
    EXPECT_FLOAT_EQ(game.engine().audio().musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(game.engine().audio().effectsVolume(), 0.0f);
    game.run(0.6f);
    game.tap(soundButton);
    ASSERT_EQ(Music, 1);
    EXPECT_FLOAT_EQ(game.engine().audio().musicVolume(), 1.0f);
    // The background set the effects volume to 0 as well, and the foreground left it there. The
    // switch therefore has to raise both volumes; raising the music alone would leave the effects
    // silent.
    EXPECT_FLOAT_EQ(game.engine().audio().effectsVolume(), 1.0f);
}

} // namespace
