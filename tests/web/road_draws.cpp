// Writes the draw list of every built level's road (app/scene_roads.h) for the WebGL frames
// check: each road played headless, its six shots drawn and every renderer call recorded,
// into DIR/level-N.draws (the shots' PNG files land beside them).
//
//   road_draws DIR
#include "app/game_application.h"
#include "app/level_table.h"
#include "app/scene_roads.h"
#include "common/game_common.h"
#include "headless/runner.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: road_draws DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (const LevelEntry& entry : levelTable()) {
        const int level = entry.number;
        const std::string prefix = dir + "/level-" + std::to_string(level);
        std::ofstream draws(prefix + ".draws");
        resetGameGlobals();
        kite::headless::RunnerOptions options;
        options.script = sceneRoad(level, prefix);
        options.drawRecord = &draws;
        const int status =
            kite::headless::runScript(std::move(options), []() -> kite::Application& { return appInit(); }).status;
        draws.close();
        if (status != 0 || !draws) {
            std::fprintf(stderr, "road_draws: the road to level %d did not play or was not written\n", level);
            return 1;
        }
    }
    return 0;
}
