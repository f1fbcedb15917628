// The wired navigation: the app's scene makers, looked up when a scene asks to leave.
#include "common/navigation.h"

#include "common/game_common.h"

namespace {
// Holds the app's scene makers and level table and turns requests to leave into scene
// replacements. setNavigation fills this one shared value, which the other functions read, so it
// has to run before them. A level starts by number, through findLevel and startLevel to the
// engine.
Navigation wired;

void replaceWith(SceneMaker maker, const char* what, float fadeSeconds) {
    if (maker == nullptr) {
        kite::log("no scene wired for %s", what);
        return;
    }
    kite::Engine::current().replaceScene(maker(), fadeSeconds);
}
} // namespace

void setNavigation(const Navigation& navigation) { wired = navigation; }

int levelCount() { return static_cast<int>(wired.levels.size()); }

const LevelEntry* findLevel(int number) {
    // Entry n is read at index n - 1, so the table must stand in number order; 0, the main
    // screen's value, finds nothing.
    if (number < 1 || number > levelCount()) return nullptr;
    return &wired.levels[static_cast<size_t>(number - 1)];
}

int levelNumberOf(SceneMaker scene) {
    for (const LevelEntry& level : wired.levels)
        if (level.scene == scene) return level.number;
    return 0;
}

void goToMainScreen(float fadeSeconds) { replaceWith(wired.mainScreen, "the main screen", fadeSeconds); }

void goToLevelScreen(float fadeSeconds) {
    replaceWith(wired.levelScreen, "the level screen", fadeSeconds);
}

bool startLevel(int number, float fadeSeconds) {
    const LevelEntry* level = findLevel(number);
    if (level == nullptr) return false;
    // The level's number is in place before its scene is made and set up.
    whichLevel = level->number;
    // The engine is handed the maker itself here, not a finished scene as in replaceWith.
    kite::Engine::current().replaceSceneWhenReady(levelFiles(level->number), level->scene, fadeSeconds);
    return true;
}

std::string levelFiles(int number) { return "level" + std::to_string(number); }

void preferLevel(int number) {
    if (findLevel(number) != nullptr) kite::Engine::current().content().prefer(levelFiles(number));
}

bool startNextLevel(float fadeSeconds) {
    const LevelEntry* level = findLevel(whichLevel);
    // The entry names its own successor; a number outside the table makes startLevel return false
    // and whichLevel stays as it was.
    return level != nullptr && startLevel(level->next, fadeSeconds);
}
