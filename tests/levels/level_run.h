// Test helper: plays a runner script against one level scene started directly (on the
// tall-screen profile unless asked otherwise), or against the whole game, and reads the
// trace, the node dumps and the shots back.
//
//     LevelRun run = runLevel(&Haldi::createScene, "wait 2.1\n" + pathScript(points));
//     EXPECT_EQ(run.count("log", "level done count31"), 1);
//     DumpNode next = run.lastDump().withPicture("setting_next.png").front();
#pragma once

#include "common/navigation.h"
#include "kite.h"

#include <string>
#include <string_view>
#include <vector>

struct DumpNode {
    int level = 0;   // 0 = the scene, 1 = its layer, ...
    std::string kind;
    std::string picture;
    kite::Vec2 position;
    kite::Vec2 size;
    kite::Vec2 scale;
    int opacity = 0;
    bool visible = false;
    int depth = 0;
    int actions = 0;
};

struct Dump {
    std::vector<DumpNode> nodes;
    std::vector<DumpNode> withPicture(std::string_view picture) const;
    const DumpNode& only(std::string_view picture) const;   // exactly one such node, else throws
};

struct LevelRun {
    int status = 0;
    std::vector<std::string> trace;
    std::vector<std::string> errors;

    // Lines "<ms> <kind> <text>" at or after index `from` whose kind is `kind` and whose
    // text contains `text`.
    int count(std::string_view kind, std::string_view text, int from = 0) const;
    // Index of the first such line at or after `from`, or -1.
    int find(std::string_view kind, std::string_view text, int from = 0) const;
    // Index of the first scene change at or after `from` to the scene named `name`
    // ("<ms> scene <name> first|none|fade <s>"), or -1.
    int findScene(std::string_view name, int from = 0) const;
    // The dumps in the order they were taken.
    std::vector<Dump> dumps() const;
    Dump lastDump() const;
};

// Runs `script` with `maker`'s scene as the first scene; `tall` sets the tall profile.
LevelRun runLevel(SceneMaker maker, const std::string& script, bool tall = true);
// Runs `script` against the whole game from its main screen.
LevelRun runGame(const std::string& script);

// "path x1 y1 x2 y2 ...\n"
std::string pathScript(const std::vector<kite::Vec2>& points);
// A PNG written by `shot`, as premultiplied pixels.
kite::Image readShot(const std::string& file);
// The colour of a shot at a point given in the scene layer's space, for a 768 x 1024
// window with the layer squeezed by 0.8 in Y about its centre when `tall`.
kite::Color4B pixelAt(const kite::Image& shot, kite::Vec2 layerPoint, bool tall = true);
int colourDistance(kite::Color4B a, kite::Color4B b);   // sum of channel differences
// A file name for a shot in the test's temporary folder.
std::string shotPath(const std::string& name);
// The pixel size of a picture of the art pack.
kite::Size pictureSize(const std::string& file);
