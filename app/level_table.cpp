// The level table and the navigation wired to it.
#include "app/level_table.h"

#include "levels/dressup_view.h"
#include "levels/ghodi_view.h"
#include "levels/haldi.h"
#include "levels/hand_mehandi.h"
#include "levels/leg_mehandi.h"
#include "levels/makeup_view.h"
#include "levels/men_dressup.h"
#include "levels/men_haldi.h"
#include "levels/spa_view.h"
#include "levels/stage_program.h"
#include "levels/wedding_view.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"

namespace {
// In the order the level screen shows them; the next buttons chain them, and the stage
// programme leads back to the rituals.
constexpr LevelEntry kLevels[] = {
    {.number = 1, .scene = &MenHaldi::createScene, .card = "Level1.png", .next = 2},
    {.number = 2, .scene = &Haldi::createScene, .card = "Level2.png", .next = 3},
    {.number = 3, .scene = &MenDressup::createScene, .card = "Level3.png", .next = 4},
    {.number = 4, .scene = &HandMehandi::createScene, .card = "Level4.png", .next = 5},
    {.number = 5, .scene = &LegMehandi::createScene, .card = "Level5.png", .next = 6},
    {.number = 6, .scene = &SpaView::createScene, .card = "Level6.png", .next = 7},
    {.number = 7, .scene = &MakeupView::createScene, .card = "Level7.png", .next = 8},
    {.number = 8, .scene = &DressupView::createScene, .card = "Level8.png", .next = 9},
    {.number = 9, .scene = &GhodiView::createScene, .card = "Level9.png", .next = 10},
    {.number = 10, .scene = &WeddingView::createScene, .card = "Level10.png", .next = 11},
    {.number = 11, .scene = &StageProgram::createScene, .card = "Level11.png", .next = 10},
};
} // namespace

// The span views a constant array with static storage, so callers may keep it for the whole run.
std::span<const LevelEntry> levelTable() { return kLevels; }

// Finds the row by position, not by searching the number fields, so the rows must stay numbered
// from 1 without gaps and in order. Number 1 reads row 0 and 11 reads row 10; 0 and 12 are outside
// and give null, which a caller must test before calling the result.
SceneMaker levelSceneMaker(int number) {
    if (number < 1 || number > static_cast<int>(std::size(kLevels))) return nullptr;
    return kLevels[number - 1].scene;
}

// Hands over function pointers, so no scene is built here. Start-up calls this before it creates
// the main screen, so the links are in place when the first scene runs.
void wireNavigation() {
    setNavigation({.mainScreen = &MainScreen::createScene,
                   .levelScreen = &LevelScreen::createScene,
                   .levels = levelTable()});
}
