// The roads: the level screen's buttons as the road tests press them, what a level needs
// before a finger does anything there (a henna design chosen and traced, a makeup or dress
// item put on), then a zigzag from the bottom centre (where the painting levels keep their
// bowl) over the characters.
#include "app/scene_roads.h"

#include "app/level_table.h"
#include "levels/dressup_view.h"
#include "levels/hand_mehandi.h"
#include "levels/leg_mehandi.h"
#include "levels/makeup_view.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"

#include <iterator>
#include <sstream>

namespace {

// A tap, then the time it takes to settle.
void tapAt(std::ostream& s, kite::Vec2 p, float settle) {
    s << "tap " << p.x << ' ' << p.y << "\nwait " << settle << '\n';
}

// A place given before the tall-screen offset, which the game's start-up always takes.
kite::Vec2 offsetPlace(kite::Vec2 p) { return {p.x, p.y - SceneFrame::kTallScreenOffset}; }

// The cone picked, the first design chosen and the cone's tip (above the finger) drawn over
// the design's points.
void traceHenna(std::ostream& s, const MehandiLook& look) {
    constexpr float kTipAbove = 60;
    const MehandiToolLook& cone = mehandiToolLook(MehandiTool::Cone);
    tapAt(s, offsetPlace(cone.iconAt), 0.8f);
    tapAt(s, offsetPlace({kMehandiThumbnailX[0], look.thumbnailY}), 0.5f);
    s << "down " << cone.rest.x << ' ' << cone.rest.y << '\n';
    kite::Vec2 last = cone.rest;
    for (const kite::Vec2 point : look.places.checkPoints) {
        last = {point.x, point.y - kTipAbove};
        s << "move " << last.x << ' ' << last.y << '\n';
    }
    s << "up " << last.x << ' ' << last.y << "\nwait 1.2\n";
}

// What a level needs before the zigzag and the panel taps do anything, by its scene; the
// levels not named here need nothing.
struct WarmUp {
    SceneMaker scene;
    void (*play)(std::ostream& s);
};
constexpr WarmUp kWarmUps[] = {
    {&HandMehandi::createScene, [](std::ostream& s) { traceHenna(s, HandMehandi::kLook); }},
    {&LegMehandi::createScene, [](std::ostream& s) { traceHenna(s, LegMehandi::kLook); }},
    {&MakeupView::createScene,
     [](std::ostream& s) {
         tapAt(s, offsetPlace(MakeupView::kCategoryTable[0].button), 1.1f);
         tapAt(s, MakeupView::kItemSlots[0], 0.5f);
     }},
    {&DressupView::createScene,
     [](std::ostream& s) {
         tapAt(s, DressupView::kCategoryPositions[0], 1.1f);
         tapAt(s, DressupView::kSlots[1], 0.5f);
     }},
};

void warmUp(std::ostream& s, int level) {
    const SceneMaker scene = levelSceneMaker(level);
    for (const WarmUp& w : kWarmUps)
        if (w.scene == scene) w.play(s);
}

} // namespace

std::string sceneRoad(int level, const std::string& shotPrefix) {
    std::ostringstream s;
    int shot = 0;
    const auto takeShot = [&] {
        if (!shotPrefix.empty()) s << "shot " << shotPrefix << '-' << ++shot << ".png\n";
    };
    s << "wait 2.1\n";
    takeShot();
    tapAt(s, MainScreen::kPlayButtonPlace, 3.6f);
    for (int i = 1; i < level; ++i) tapAt(s, LevelScreen::kNextButtonPlace, 1.1f);
    takeShot();
    tapAt(s, LevelScreen::kPicturePosition, 3.8f);
    takeShot();
    warmUp(s, level);
    // One point every few units, as a finger's moves come.
    const float corners[][2] = {{394, 110}, {250, 300}, {520, 420}, {250, 540}, {520, 660}, {250, 780}, {394, 880}};
    s << "down 394 110\n";
    for (size_t i = 0; i + 1 < std::size(corners); ++i) {
        for (int k = 1; k <= 16; ++k) {
            const float f = static_cast<float>(k) / 16.0f;
            s << "move " << corners[i][0] + (corners[i + 1][0] - corners[i][0]) * f << ' '
              << corners[i][1] + (corners[i + 1][1] - corners[i][1]) * f << '\n';
        }
        if (i == 2) takeShot();
    }
    s << "up 394 880\nwait 1\n";
    for (const float y : {720.0f, 517.0f, 315.0f}) {
        tapAt(s, {664, y}, 0.6f);
        tapAt(s, {664, y}, 0.8f);
    }
    takeShot();
    s << "wait 3\n";
    takeShot();
    // Back to the level screen, through the fade out of the level.
    s << "back\nwait 1.5\n";
    return s.str();
}
