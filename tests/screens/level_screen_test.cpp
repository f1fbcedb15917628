// The level screen's roads: paging with next and previous and its limits, home and back,
// a tapped picture starting its level, and the return from a level with its loading
// animation.
#include "game_run.h"

#include "game_harness.h"
#include "common/game_common.h"
#include "screens/level_screen.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// From the start to a listening level screen: play, then its 2.0 s registration.
const std::string kToLevelScreen = "wait 2.1\ntap 441 250\nwait 3.6\n";
// The wait is part of the step, so repeated taps come half a second apart.
constexpr const char* kNext = "tap 711 512\nwait 0.5\n";
constexpr const char* kPrevious = "tap 62 512\nwait 0.5\n";
// No wait here, because some tests act within the half second that follows the tap. Level pictures
// share this place, so the same tap works whichever one is shown.
constexpr const char* kPicture = "tap 393 485\n";

std::string repeat(const char* step, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += step;
    return s;
}

TEST(LevelScreenRoads, PagingStopsAtBothEnds) {
    struct Case {
        const char* name;
        std::string steps;
        // Counts the presses that take effect, not those sent: a press past the end plays no
        // sound, so eleven nexts give 10.
        int nexts;
        int previouses;
        std::string logLine;   // what tapping the shown picture then writes
        std::string scene = "MenHaldi";   // else the level it starts
    };
    const Case cases[] = {
        {"previous on picture 1 does nothing", repeat(kPrevious, 1), 0, 0, ""},
        {"ten nexts reach picture 11, an eleventh does nothing", repeat(kNext, 11), 10, 0, "",
         "StageProgram"},
        {"and ten previouses come back to picture 1", repeat(kNext, 10) + repeat(kPrevious, 11),
         10, 10, ""},
        {"four nexts show level 5", repeat(kNext, 4), 4, 0, "", "LegMehandi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last wait covers the 0.5 s before the level's scene starts and its fade of 1 s.
        const GameRun run = runGame(kToLevelScreen + c.steps + kPicture + "wait 1.7\n");
        EXPECT_EQ(run.count("sfx", "nextbutton.mp3"), c.nexts) << run.text();
        EXPECT_EQ(run.count("sfx", "Back.mp3"), c.previouses);
        if (c.logLine.empty()) {
            EXPECT_EQ(run.count("scene", c.scene + " fade 1"), 1) << "the shown picture starts its level";
        } else {
            EXPECT_EQ(run.count("log", c.logLine), 1) << run.text();
            EXPECT_EQ(run.lastTime("scene"), run.firstTime("scene", "LevelScreen"));
        }
    }
}

TEST(LevelScreenRoads, HomeAndBackLeadToTheMainScreen) {
    struct Case { const char* name; const char* step; const char* scene; };
    const Case cases[] = {
        {"home button", "tap 70 1084\n", "MainScreen fade 1"},
        {"back key", "back\n", "MainScreen fade 0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 1.1 s outlasts the longer of the two fades.
        const GameRun run = runGame(kToLevelScreen + c.step + "wait 1.1\n");
        EXPECT_EQ(run.count("scene", c.scene), 1) << run.text();
    }
}

// A tapped picture holds all input for 0.5 s: the back key in that time does nothing.
TEST(LevelScreenRoads, PictureTapHoldsTheBackKeyAndStartsTheLevel) {
    // The key comes 0.2 s after the tap, inside the hold. The wait that follows is long enough for
    // the level to start.
    const GameRun run = runGame(kToLevelScreen + kPicture + "wait 0.2\nback\nwait 1.5\n");
    const auto tapped = run.firstTime("particle", "ToolCompleteParticle.plist 393 485");
    const auto level = run.firstTime("scene", "MenHaldi fade 1");
    // Both times are optional and empty when no entry matches, so they are checked before being
    // dereferenced.
    ASSERT_TRUE(tapped && level) << run.text();
    // One frame lasts 16.7 ms, so a tolerance of 17 allows the change to fall one frame early or
    // late.
    EXPECT_NEAR(static_cast<double>(*level - *tapped), 500.0, 17.0);
    // The one entry is from the start of the game; a back key that was heard would add a second.
    EXPECT_EQ(run.count("scene", "MainScreen"), 1) << "only the first";
    EXPECT_EQ(run.count("sfx-stop-all"), 1);
}

// Back from level 3: picture 3 over picture 1 behind the loading animation; a tap on it
// hits both pictures and starts level 3 again.
TEST(LevelScreenRoads, ReturnFromALevelShowsItAgain) {
    // Two nexts lead from picture 1 to picture 3. After the return, 2.7 s outlasts the 2.3 s
    // loading animation before the picture is tapped again.
    const GameRun run = runGame(kToLevelScreen + repeat(kNext, 2) + kPicture +
                                     "wait 3.6\nback\nwait 2.7\n" + kPicture + "wait 1.6\n");
    // One start for each visit: the second tap hits two pictures but must not start the level
    // twice.
    EXPECT_EQ(run.count("scene", "MenDressup fade 1"), 2) << run.text();
    EXPECT_EQ(run.count("log", "next2"), 1);
    EXPECT_EQ(run.count("particle", "ToolCompleteParticle.plist 393 485"), 3)
        << "one burst on the first visit, two on the return";
}

struct ReturnCase {
    const char* name;
    int level;
    const char* logLine;   // empty: none
    // Arrow opacity: 150 is the dimmed arrow at an end of the row, 255 one that can be used.
    std::uint8_t previous;
    std::uint8_t next;
};

// Looks at direct children alone and returns the first match, or null. Both arrows use the same
// picture file, so the position is what tells them apart. The cast relies on the matching child
// being a Sprite.
kite::Sprite* spriteAt(kite::Node* layer, const std::string& file, kite::Vec2 at) {
    for (const auto& child : layer->children()) {
        if (child->pictureName() == file && child->position() == at) {
            return static_cast<kite::Sprite*>(child.get());
        }
    }
    return nullptr;
}

TEST(LevelScreenState, SetUpFollowsWhichLevel) {
    const ReturnCase cases[] = {
        {"first entry", 0, "", 150, 255},
        {"back from level 1", 1, "next0", 150, 255},
        {"back from level 9", 9, "next8", 255, 255},
        {"back from level 11", 11, "next10", 255, 150},
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        game.launch();
        // Set before createScene, since the new screen is set up from this global. Levels count
        // from 1 and picture indexes from 0, so level 9 logs next8 and gives index 8.
        whichLevel = c.level;
        game.engine().replaceScene(LevelScreen::createScene(), 0.0f);
        game.frames(1);
        auto* screen = static_cast<LevelScreen*>(game.layer());
        EXPECT_EQ(game.sceneName(), "LevelScreen");
        // The first character of an empty string is the null terminator, so a row without a log
        // line expects a count of 0.
        EXPECT_EQ(game.countLogged(c.logLine), *c.logLine ? 1 : 0);
        EXPECT_EQ(screen->currentIndex(), c.level == 0 ? 0 : c.level - 1);
        kite::Sprite* previous = spriteAt(screen, "setting_next.png", {62, 512});
        kite::Sprite* next = spriteAt(screen, "setting_next.png", {711, 512});
        ASSERT_TRUE(previous && next);
        EXPECT_EQ(previous->opacity(), c.previous);
        EXPECT_TRUE(previous->flippedX());
        EXPECT_EQ(next->opacity(), c.next);
        // Picture 1 stays at full size even when another level's picture is shown in the same
        // place. For level 1 both lookups find the same sprite.
        kite::Sprite* first = spriteAt(screen, "Level1.png", {393, 485});
        ASSERT_NE(first, nullptr);
        EXPECT_FLOAT_EQ(first->scale(), 1.0f);
        if (c.level > 0) {
            kite::Sprite* shown = spriteAt(screen, "Level" + std::to_string(c.level) + ".png", {393, 485});
            ASSERT_NE(shown, nullptr);
            EXPECT_FLOAT_EQ(shown->scale(), 1.0f);
        }
        const kite::Size design = game.engine().designSize();
        kite::Sprite* loading = spriteAt(screen, "Loading_Bg1.png", {design.width / 2, design.height / 2});
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->depth(), 15);
        // On a first entry the loading picture exists but has no size, so it cannot be seen.
        EXPECT_FLOAT_EQ(loading->scale(), c.level == 0 ? 0.0f : 1.0f);
        if (c.level > 0) {
            // 0.5 s delay, four frames of 0.2 s, then 1.0 s to nothing: 2.3 s in all.
            game.run(1.3f);
            // At 0.5 + 4 * 0.2 = 1.3 s the last frame is up and the shrinking has yet to show.
            EXPECT_EQ(loading->pictureName(), "Loading_Bg4.png");
            EXPECT_FLOAT_EQ(loading->scale(), 1.0f);
            // Brings the total to 2.2 s, just before the end, so some size must be left; the next
            // 0.1 s takes it to zero.
            game.run(0.9f);
            EXPECT_GT(loading->scale(), 0.0f);
            game.run(0.1f);
            EXPECT_FLOAT_EQ(loading->scale(), 0.0f);
        }
    }
}

TEST(LevelScreenState, NextShowsThePictureSpringingUp) {
    GameHarness game;
    game.launch();
    game.engine().replaceScene(LevelScreen::createScene(), 0.0f);
    game.frames(1);
    // Outlasts the 2.0 s the screen takes before it listens to touches.
    game.run(2.1f);
    auto* screen = static_cast<LevelScreen*>(game.layer());
    game.tap({711, 512});
    EXPECT_EQ(screen->currentIndex(), 1);
    kite::Sprite* first = spriteAt(screen, "Level1.png", {393, 485});
    kite::Sprite* second = spriteAt(screen, "Level2.png", {393, 485});
    // Checked straight after the tap: the old picture goes at once, while the new one is still
    // growing.
    EXPECT_FLOAT_EQ(first->scale(), 0.0f);
    EXPECT_GT(second->scale(), 0.0f);
    game.run(1.0f);
    EXPECT_FLOAT_EQ(second->scale(), 1.0f);
    // Leaving picture 1 makes the previous arrow usable, so it is no longer dimmed.
    EXPECT_EQ(spriteAt(screen, "setting_next.png", {62, 512})->opacity(), 255);
}

} // namespace
