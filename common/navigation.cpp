// The wired navigation: the app's scene makers, looked up when a scene asks to leave.
#include "common/navigation.h"

namespace {
// Scene changes go through one stored set of maker functions, so callers need no scene class.
// setNavigation has to run first: until then the makers are null and a request leaves the running
// scene in place.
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

void goToMainScreen(float fadeSeconds) { replaceWith(wired.mainScreen, "the main screen", fadeSeconds); }

void goToLevelScreen(float fadeSeconds) {
    replaceWith(wired.levelScreen, "the level screen", fadeSeconds);
}

bool startLevel(int number, float fadeSeconds) {
    if (number < 1 || number > kLevelCount) return false;
    // The look-up is asked only for numbers in range, and a null from it ends the same way as no
    // look-up at all.
    const SceneMaker maker = wired.level != nullptr ? wired.level(number) : nullptr;
    if (maker == nullptr) {
        kite::log("level %d is not built yet", number);
        return false;
    }
    kite::Engine::current().replaceScene(maker(), fadeSeconds);
    return true;
}
