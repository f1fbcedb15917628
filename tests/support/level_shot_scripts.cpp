// Writes the level shots' runner scripts (level_shots.h) for scripts/level-shots: one a
// level of the level table, each shooting into the same folder.
//
//     level_shot_scripts FOLDER    # FOLDER/level-NN.script, shooting FOLDER/level-NN-*.png
#include "level_shots.h"

#include "app/level_table.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: level_shot_scripts FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (folder.find_first_of(" \t\n") != std::string::npos) {
        std::fprintf(stderr, "level_shot_scripts: the folder's path holds a space, which a shot's path cannot\n");
        return 2;
    }
    for (const LevelEntry& level : levelTable()) {
        char stem[32];
        std::snprintf(stem, sizeof stem, "level-%02d", level.number);
        const std::optional<std::string> script = levelShotScript(level.number, folder + '/' + stem);
        if (!script) {
            std::fprintf(stderr, "level_shot_scripts: level %d has no play here\n", level.number);
            return 1;
        }
        const std::string path = folder + '/' + stem + ".script";
        std::ofstream out(path);
        out << *script;
        if (!out.flush()) {
            std::fprintf(stderr, "level_shot_scripts: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
