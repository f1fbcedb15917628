// Tools that the scenes place across the screen's left or right edge: what shows of each
// inside the screen must carry its drawing, so that the part a player sees reads as the
// tool. Each row is one picture where its scene puts it; the scenes' layers keep their x
// scale on every screen shape, so the edges lie at x 0 and the design width.
#include <gtest/gtest.h>

#include <string>

#include "levels/dressup_view.h"
#include "levels/hand_mehandi.h"
#include "levels/leg_mehandi.h"
#include "levels/stage_program.h"
#include "placed_picture.h"

namespace {

using fit::Placed;
using fit::Point;

constexpr double kScreenWidth = 768;
// Nearly all of the drawing: an edge may graze a few antialiased pixels.
constexpr double kInsideFloor = 0.995;

struct EdgeTool {
    std::string name;
    const char* file;
    Point at;
    bool mirrored = false;
};

void PrintTo(const EdgeTool& tool, std::ostream* out) { *out << tool.name; }

class EdgeToolFit : public ::testing::TestWithParam<EdgeTool> {};

TEST_P(EdgeToolFit, ShowsItsDrawingInsideTheScreen) {
    const EdgeTool& tool = GetParam();
    const Placed picture(tool.file, tool.at);
    ASSERT_TRUE(picture.loaded()) << tool.file;
    const double inside =
        fit::shareWhere(picture, [](Point p) { return p.x >= 0 && p.x < kScreenWidth; }, tool.mirrored);
    EXPECT_GE(inside, kInsideFloor) << tool.file << " at x " << tool.at.x << ": only " << inside
                                    << " of its drawing shows inside the screen";
}

std::vector<EdgeTool> edgeTools() {
    std::vector<EdgeTool> tools;
    const struct { const char* name; const MehandiLook& look; } henna[] = {{"Hand", HandMehandi::kLook},
                                                                          {"Leg", LegMehandi::kLook}};
    for (const auto& level : henna) {
        tools.push_back({std::string(level.name) + "PickerBack", "setting_next.png",
                         {kMehandiPickerArrowX[0], level.look.pickerArrowY}, true});
        tools.push_back({std::string(level.name) + "PickerForward", "setting_next.png",
                         {kMehandiPickerArrowX[1], level.look.pickerArrowY}});
    }
    const struct { const char* name; kite::Vec2 at; } plates[] = {
        {"CrackersPlate", StageProgram::kCrackersToolPlace},   {"FlowerPlate", StageProgram::kFlowerToolPlace},
        {"CameraPlate", StageProgram::kCameraToolPlace},       {"FirstGarlandPlate", StageProgram::kGarlandToolPlaces[0]},
        {"SecondGarlandPlate", StageProgram::kGarlandToolPlaces[1]}};
    for (const auto& plate : plates)
        tools.push_back({plate.name, StageProgram::kPlate, plate.at, StageProgram::plateMirrored(plate.at, kScreenWidth)});
    // The bride's category buttons at the scale they stand at when the level opens.
    const struct { const char* name; int category; } buttons[] = {{"CombButton", 1}, {"LehengaButton", 2},
                                                                  {"BindiButton", 4}};
    for (const auto& button : buttons) {
        const size_t c = static_cast<size_t>(button.category - 1);
        tools.push_back({button.name, DressupView::kCategoryTable[c].button, DressupView::kCategoryPositions[c]});
    }
    return tools;
}

INSTANTIATE_TEST_SUITE_P(AtTheScreensEdge, EdgeToolFit, ::testing::ValuesIn(edgeTools()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
