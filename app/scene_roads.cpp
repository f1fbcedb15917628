// The roads: the level screen's buttons as the road tests press them, then a zigzag from
// the bottom centre (where the painting levels keep their bowl) over the characters.
#include "app/scene_roads.h"

#include "screens/level_screen.h"
#include "screens/main_screen.h"

#include <iterator>
#include <sstream>

std::string sceneRoad(int level, const std::string& shotPrefix) {
    std::ostringstream s;
    const auto tap = [&s](kite::Vec2 p) { s << "tap " << p.x << ' ' << p.y << '\n'; };
    int shot = 0;
    const auto takeShot = [&] {
        if (!shotPrefix.empty()) s << "shot " << shotPrefix << '-' << ++shot << ".png\n";
    };
    s << "wait 2.1\n";
    takeShot();
    tap(MainScreen::kPlayButtonPlace);
    s << "wait 3.6\n";
    for (int i = 1; i < level; ++i) {
        tap(LevelScreen::kNextButtonPlace);
        s << "wait 1.1\n";
    }
    takeShot();
    tap(LevelScreen::kPicturePosition);
    s << "wait 3.8\n";
    takeShot();
    // One point every few units, as a finger's moves come.
    const float corners[][2] = {{394, 110}, {250, 300}, {520, 420}, {250, 540}, {520, 660}, {250, 780}, {394, 880}};
    s << "down 394 110\n";
    for (size_t i = 0; i + 1 < std::size(corners); ++i) {
        for (int k = 1; k <= 16; ++k) {
            const float f = k / 16.0f;
            s << "move " << corners[i][0] + (corners[i + 1][0] - corners[i][0]) * f << ' '
              << corners[i][1] + (corners[i + 1][1] - corners[i][1]) * f << '\n';
        }
        if (i == 2) takeShot();
    }
    s << "up 394 880\nwait 1\n";
    for (int y : {720, 517, 315}) s << "tap 664 " << y << "\nwait 0.6\ntap 664 " << y << "\nwait 0.8\n";
    takeShot();
    s << "wait 3\n";
    takeShot();
    return s.str();
}
