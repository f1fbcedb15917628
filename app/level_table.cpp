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

#include <array>

namespace {
// Entry i is level i + 1; null while that level scene is not built.
constexpr std::array<SceneMaker, kLevelCount> kLevelMakers = {
    &MenHaldi::createScene,     // 1
    &Haldi::createScene,        // 2
    &MenDressup::createScene,   // 3
    &HandMehandi::createScene,  // 4
    &LegMehandi::createScene,   // 5
    &SpaView::createScene,      // 6
    &MakeupView::createScene,   // 7
    &DressupView::createScene,  // 8
    &GhodiView::createScene,    // 9
    &WeddingView::createScene,  // 10
    &StageProgram::createScene, // 11
};
} // namespace

// The range test comes before the subtraction, so the cast never sees a negative number: 1 maps to
// entry 0 and 11 to entry 10, while 0 and 12 give null. Callers must test for null before they
// call the maker.
SceneMaker levelSceneMaker(int number) {
    if (number < 1 || number > kLevelCount) return nullptr;
    return kLevelMakers[static_cast<size_t>(number - 1)];
}

// Hands over functions, not scenes, so nothing is built here. onLaunched calls this before it
// creates the first scene. The named fields must stay in the order in which the navigation struct
// declares them.
void wireNavigation() {
    setNavigation({.mainScreen = &MainScreen::createScene,
                   .levelScreen = &LevelScreen::createScene,
                   .level = &levelSceneMaker});
}
