// Runs a runner script against the whole game or against one level scene started directly,
// and reads back what it wrote: the trace ("<ms> <kind> <text>" lines), the node dumps and
// the shots. Every suite that plays the game through the runner uses these.
//
//     GameRun run = runLevel(&Haldi::createScene, "wait 2.1\n" + pathScript(points));
//     EXPECT_EQ(run.count("log", "level done count31"), 1);
//     DumpNode next = run.lastDump().only("setting_next.png");
//     GameRun game = runGame("wait 2.1\ntap 441 250\nwait 2\n");
//     EXPECT_EQ(game.firstTime("scene", "LevelScreen fade 1"), 2483);
//
// With TEST_TRACE set in the environment every run's trace also goes to stderr.
#pragma once

#include "common/navigation.h"
#include "kite.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct TraceEntry {
    long ms = 0;
    std::string kind;
    std::string text;
};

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

struct GameRun {
    int status = 0;
    std::vector<std::string> trace;    // the lines as written
    std::vector<TraceEntry> entries;   // the same, split
    std::vector<std::string> errors;

    // Entries at or after index `from` of kind `kind` whose text contains `text`.
    int count(std::string_view kind, std::string_view text = "", int from = 0) const;
    // Index of the first such entry at or after `from`, or -1.
    int find(std::string_view kind, std::string_view text = "", int from = 0) const;
    // Index of the first scene change to the scene named `name` ("scene <name> first|none|
    // fade <s>") at or after `from`, or -1.
    int findScene(std::string_view name, int from = 0) const;
    // The time of the first / last entry of `kind` whose text starts with `prefix`.
    std::optional<long> firstTime(std::string_view kind, std::string_view prefix = "") const;
    std::optional<long> lastTime(std::string_view kind, std::string_view prefix = "") const;
    long msAt(int index) const { return entries.at(static_cast<size_t>(index)).ms; }
    // The dumps in the order they were taken.
    std::vector<Dump> dumps() const;
    Dump lastDump() const;
    // The whole trace and the errors, for failure messages.
    std::string text() const;
};

struct RunOptions {
    bool tall = true;                          // the tall-screen profile (a level started directly)
    kite::Size window{768, 1024};
    std::vector<std::string> missingHostMethods;
};

// Runs `script` with `maker`'s scene as the first scene.
GameRun runLevel(SceneMaker maker, const std::string& script, const RunOptions& options = {});
// A level started directly and played a script at a time, for tests that look into its
// nodes between the steps (also at what the dump leaves out, such as the hint hand).
//
//     LevelSession level(&Haldi::createScene);
//     level.play("wait 6.5\n");
//     const auto& frame = dynamic_cast<const LevelFrame&>(*level.layer());
class LevelSession {
public:
    explicit LevelSession(SceneMaker maker, const RunOptions& options = {});
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // Plays the script's commands; a script that does not read fails the test.
    void play(const std::string& script);
    kite::Node* layer() const;   // the running scene's layer

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Runs `script` against the whole game from its start-up (the native entry point's
// application, the banner report wired to the bridge).
GameRun runGame(const std::string& script, const RunOptions& options = {});

// From start-up: the main screen's play button, the level screen browsed to picture
// `number` and tapped, then `settleSeconds` for the level's fade and registration.
std::string startLevelFromTitle(int number, float settleSeconds = 3.8f);
// The same in two: from start-up to the level screen showing picture `number`, then the
// picture tapped and `settleSeconds` for the level's fade and registration.
std::string showLevelPicture(int number);
std::string tapLevelPicture(float settleSeconds = 3.8f);
// The level screen shown again on picture `from` (coming back from a level), browsed to
// picture `number` and tapped.
std::string startLevelFromLevelScreen(int from, int number, float settleSeconds = 3.8f);

// An exit table's case, checked: the level's own scene, then the one replacement named by
// `scene` ("LevelScreen fade 1"), or none when it is null.
void expectOneExit(const GameRun& run, const char* scene);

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

} // namespace testing_support
