// The level table: each row's number is its place, its next level is another row, its card
// is the art pack's card that shows that number, and a level started from the table runs
// a scene of its own with its number in whichLevel.
#include "game_harness.h"

#include "app/level_table.h"
#include "manifest.h"
#include "common/game_common.h"

#include <gtest/gtest.h>

#include <set>

using namespace testing_support;

namespace {

TEST(LevelTable, NumbersNextLevelsAndCardsAgree) {
    const artpack::Manifest manifest = artpack::loadManifest(ARTPACK_MANIFEST);
    const std::span<const LevelEntry> levels = levelTable();
    ASSERT_FALSE(levels.empty());
    const int count = static_cast<int>(levels.size());
    std::set<SceneMaker> scenes;
    for (int row = 0; row < count; ++row) {
        const LevelEntry& level = levels[static_cast<size_t>(row)];
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(level.number, row + 1);
        EXPECT_TRUE(level.next >= 1 && level.next <= count) << "next " << level.next;
        EXPECT_NE(level.next, level.number);
        ASSERT_NE(level.scene, nullptr);
        EXPECT_TRUE(scenes.insert(level.scene).second) << "a scene of its own";
        ASSERT_NE(level.card, nullptr);
        const artpack::Resource* card = nullptr;
        for (const artpack::Resource& r : manifest.resources)
            if (r.file == level.card) card = &r;
        ASSERT_NE(card, nullptr) << level.card << " is not in the manifest";
        const auto shown = card->params.find("n");
        ASSERT_NE(shown, card->params.end()) << level.card << " shows no level number";
        EXPECT_EQ(shown->second, std::to_string(level.number)) << level.card;
    }
    // Every level but the first is some level's next, so the next buttons reach them all.
    std::set<int> reached;
    for (const LevelEntry& level : levels) reached.insert(level.next);
    for (int number = 2; number <= count; ++number) EXPECT_TRUE(reached.count(number)) << number;
}

TEST(LevelTable, AStartedLevelRunsItsSceneWithItsNumber) {
    GameHarness game;
    game.launch();
    std::set<std::string> names;
    for (const LevelEntry& level : levelTable()) {
        SCOPED_TRACE(level.number);
        whichLevel = 0;
        ASSERT_TRUE(startLevel(level.number, 0.0f));
        game.run(0.1f);
        EXPECT_EQ(whichLevel, level.number);
        EXPECT_TRUE(names.insert(game.sceneName()).second) << game.sceneName();
    }
    EXPECT_FALSE(startLevel(0, 0.0f));
    EXPECT_FALSE(startLevel(levelCount() + 1, 0.0f));
}

} // namespace
