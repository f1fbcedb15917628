// The level frame on a probe level whose next button leads nowhere: an exit that finds no
// scene to go to leaves the level and its buttons as they were.
#include "game_harness.h"

#include "common/game_common.h"
#include "common/level_frame.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A level with the least an exit needs: a background, both frame buttons, and touches handed
// straight to them. Its next button asks for the next level, but its values name none, so the exit
// finds no scene.
class NowhereLevel : public SceneOf<NowhereLevel, LevelFrame> {
public:
    static constexpr SceneValues kValues{
        .className = "NowhereLevel", .registrationDelay = 0.2f,
        .inputHold = InputHold::Listener, .backgroundStretch = 1.0f, .logNumberStart = 0,
        .touchEndFormat = "pos[%d]=Vec2(%0.2f,%0.2f);", .backKey = BackKey::toLevelScreen(0.5f, false)};
    // The next sound is switched on because the test counts it to tell whether a tap was answered.
    static constexpr LevelChrome kChrome{.nextExit = {.nextSound = true, .to = ExitTo::NextLevel},
                                         .reveal = {.style = RevealStyle::Appear}};
    NowhereLevel() : SceneOf(kValues, kChrome) {}

protected:
    void buildContent() override {
        const kite::Size design = designSize();
        background_ = createSprite(this, "Level_bg.png", {design.width / 2, design.height / 2});
        createMenuButton();
        createNextButton();
        // Shown at once, since this level has nothing to finish; it must come after the button is
        // created.
        revealNext();
    }
    void touchBegan(const kite::Touch&) override { touchButtons(touchPoint_); }
};

TEST(LevelFrameExit, AnExitWithNowhereToGoLeavesTheButtonsWorking) {
    GameHarness game;
    game.launch();
    game.engine().replaceScene(NowhereLevel::createScene());
    // Half a second outlasts the registration delay of 0.2, so the level is listening before the
    // first tap.
    game.run(0.5f);
    auto* level = static_cast<NowhereLevel*>(game.layer());
    const kite::Vec2 next = level->nextButton()->position();
    const kite::Vec2 menu = level->menuButton()->position();

    game.tap(next);
    game.run(0.5f);
    EXPECT_EQ(game.sceneName(), "NowhereLevel");
    game.tap(next);
    game.run(0.5f);
    // Two sounds for two taps: had the failed exit left the level marked as leaving, the second
    // tap would have been silent.
    EXPECT_EQ(game.countAudio("effect next level.mp3"), 2) << "the next button still answers";
    game.tap(menu);
    game.run(1.0f);
    EXPECT_EQ(game.sceneName(), "LevelScreen") << "and so does the menu";
}

} // namespace
