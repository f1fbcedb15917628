// Test helper: runner scripts that play a henna level (started directly, on the tall-screen
// profile) with its positions taken from the level's own data, and readers for the nodes
// that tell its state.
//
//     const HennaPlay play(GetParam());
//     GameRun run = runLevel(play.maker(), play.ready() + play.openPicker() + play.choose(3) + "dump\n");
//     EXPECT_EQ(play.greenOverlay(run.lastDump()).opacity, 0);
#pragma once

#include "game_run.h"
#include "script_text.h"

#include "levels/mehandi_ceremony.h"

#include <optional>
#include <string>
#include <vector>

// The henna suites speak in the support library's runs, dumps and shots.
using namespace testing_support;

struct HennaScene {
    const char* name;
    SceneMaker maker;
    const MehandiLook* look;
    const LevelChrome* chrome;
    const char* nextScene;   // the next level's scene name
};

// Both henna levels, for TEST_P tables.
const std::vector<HennaScene>& hennaScenes();

class HennaPlay {
public:
    explicit HennaPlay(const HennaScene& scene) : scene_(scene) {}
    const MehandiLook& look() const { return *scene_.look; }
    SceneMaker maker() const { return scene_.maker; }
    int points() const { return static_cast<int>(look().places.checkPoints.size()); }
    kite::Vec2 point(int number) const { return look().places.checkPoints[static_cast<size_t>(number - 1)]; }

    // Places, in the scene layer's space.
    kite::Vec2 icon(MehandiTool tool) const;
    kite::Vec2 rest(MehandiTool tool) const { return mehandiToolLook(tool).rest; }
    kite::Vec2 parking(MehandiTool tool) const { return rest(tool) + kite::Vec2{0, kMehandiParkingRise}; }
    kite::Vec2 pageArrow(bool forward) const;
    kite::Vec2 pickerArrow(bool forward) const { return {kMehandiPickerArrowX[forward ? 1 : 0], look().pickerArrowY}; }
    kite::Vec2 thumbnail(int number) const;
    kite::Vec2 menuButton() const;
    kite::Vec2 nextButton() const;

    // Script pieces. Each ends once what it started has settled.
    std::string ready() const { return "wait 0.3\n"; }
    std::string openPicker() const;                  // the cone icon; the picker slides in
    std::string pickerStep(bool forward) const;
    std::string choose(int design) const;            // pages there from page 0, then taps
    // The cone from its rest, its tip over each of `numbers` in turn.
    std::string coneStroke(const std::vector<int>& numbers) const;
    std::string coneOverAll() const;                 // every point: the cone phase ends
    std::string shower(int moves, bool overTheDesign = true) const;
    std::string towel(const std::vector<int>& drops) const;
    std::string towelOverAll() const;
    std::string dryerPage() const;                   // the panel's second page
    std::string firstPage() const;
    // The dryer from its icon over drop 1, held `seconds`; lifted there, or moved off first.
    std::string dryer(float seconds, bool movedOff = false) const;
    // Design, cone, shower and towel: all but the dryer.
    std::string upToTheDryer() const;

    // Nodes of a dump.
    DumpNode toolInHand(const Dump& dump, MehandiTool tool) const;
    DumpNode toolIcon(const Dump& dump, MehandiTool tool) const;
    DumpNode greenOverlay(const Dump& dump) const;   // the upper of the two design pictures
    DumpNode patternLayer(const Dump& dump) const;
    DumpNode redOverlay(const Dump& dump) const;
    std::vector<DumpNode> thumbnails(const Dump& dump) const;   // 1 to 10
    std::vector<DumpNode> drops(const Dump& dump) const;
    int markedPoints(const Dump& dump) const;
    DumpNode pickerArrowNode(const Dump& dump, bool forward) const;
    DumpNode nextButtonNode(const Dump& dump) const;
    // The picker's layer and the panel's layer (the layers holding a thumbnail / a tool icon).
    DumpNode pickerLayer(const Dump& dump) const;
    DumpNode panelLayer(const Dump& dump) const;

    // A solid pixel of design 1 within beside + 6 of check point `number`, at least `beside`
    // to its side; nothing when the design has none there.
    std::optional<kite::Vec2> inkNear(int number, float beside = 8) const;
    // How far to the side of a check point the drop lying on it reaches, in scene units.
    float dropReach() const;
    // The first and the last check point with such a pixel.
    int firstInkedPoint() const;
    int lastInkedPoint() const;

    std::string designPicture(int n) const;
    std::string stainPicture(int n) const;

private:
    DumpNode overlay(const Dump& dump, const std::string& pattern) const;

    const HennaScene& scene_;
};
