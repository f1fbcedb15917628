// Pictures of the haldi, procession, ritual and stage levels compared where the scenes place
// them: the leaf's check points lie on the figure the paste covers, the stage's edge tools show their drawing inside the screen, the garlands land on the
// couple, the havan's front stands above the bottom panel, the sindoor lies on the bride, the
// fire's frames move from one to the next, and the drop reads at the scales it is shown at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "levels/haldi.h"
#include "levels/men_haldi.h"
#include "placed_picture.h"

namespace {

using fit::Placed;
using fit::Point;
using fit::shareWhere;

constexpr double kScreenWidth = 768;

TEST(SceneFit, HaldiCheckPointsLieOnTheFigureThePasteCovers) {
    // Within the leaf's reach of the paste picture's drawn pixels, so that painting over a
    // point shows the paste there (positions as given, before any tall-screen offset).
    constexpr int kReach = 20;
    const struct { const char* scene; const HaldiLook& look; } scenes[] = {{"groom", MenHaldi::kLook},
                                                                         {"bride", Haldi::kLook}};
    for (const auto& scene : scenes) {
        const Placed paste(scene.look.paintedCharacter.file,
                           {scene.look.paintedCharacter.at.x, scene.look.paintedCharacter.at.y});
        ASSERT_TRUE(paste.loaded()) << scene.scene;
        for (const kite::Vec2 p : scene.look.checkPoints) {
            bool near = false;
            for (int dy = -kReach; dy <= kReach && !near; ++dy)
                for (int dx = -kReach; dx <= kReach && !near; ++dx)
                    near = dx * dx + dy * dy <= kReach * kReach &&
                           paste.alphaAt({p.x + static_cast<float>(dx) + 0.5, p.y + static_cast<float>(dy) + 0.5}) > 128;
            EXPECT_TRUE(near) << scene.scene << "'s check point (" << p.x << ", " << p.y << ") is off the figure";
        }
    }
}

TEST(SceneFit, StageToolsAtTheScreensEdgeShowTheirDrawingInside) {
    const struct { const char* file; Point at; bool mirrored; } tools[] = {
        {"S_Crackers.png", {47, 408}, false},  {"SFlowerTool.png", {746, 417}, false},
        {"S_Camera.png", {758, 239}, false},   {"S_Vermala.png", {43, 584}, false},
        {"S_Vermala.png", {762, 585}, true},
    };
    for (const auto& tool : tools) {
        const Placed picture(tool.file, tool.at);
        ASSERT_TRUE(picture.loaded()) << tool.file;
        const double inside =
            shareWhere(picture, [](Point p) { return p.x >= 0 && p.x < kScreenWidth; }, tool.mirrored);
        EXPECT_GT(inside, 0.9) << tool.file << " at x " << tool.at.x << ": most of it is off the screen";
    }
}

TEST(SceneFit, GarlandsLandOnTheSeatedCouple) {
    const Placed couple("S_Character1.png", {377, 434});
    ASSERT_TRUE(couple.loaded());
    const struct { const char* file; Point target; } garlands[] = {{"S_VarMala1.png", {538, 454}},
                                                                  {"S_VarMala2.png", {320, 462}}};
    for (const auto& garland : garlands) {
        const Placed picture(garland.file, garland.target);
        ASSERT_TRUE(picture.loaded()) << garland.file;
        EXPECT_GT(shareWhere(picture, [&](Point p) { return couple.alphaAt(p) > 0; }), 0.9) << garland.file;
    }
}

TEST(SceneFit, TheHavansFrontStandsAboveTheBottomPanel) {
    // On tall screens the havan moves down by the 130 offset and a second panel lies under
    // the tools' panel at (384, -60): the one that hides most of the altar.
    const Placed front("WV_Havan_1.png", {371, 253 - 130});
    const Placed panel("BB_panel.png", {384, -60});
    ASSERT_TRUE(front.loaded());
    ASSERT_TRUE(panel.loaded());
    EXPECT_GT(shareWhere(front, [&](Point p) { return panel.alphaAt(p) < 128; }), 0.8)
        << "share of the havan's front above the panel";
}

TEST(SceneFit, TheSindoorLiesOnTheBride) {
    const Placed bride("WV_Girl_1.png", {519, 476});
    const Placed sindoor("WV_Use_4_Item_1.png", {523, 727});
    ASSERT_TRUE(sindoor.loaded());
    EXPECT_GT(shareWhere(sindoor, [&](Point p) { return bride.alphaAt(p) == 255; }), 0.97);
}

TEST(SceneFit, TheFireMovesFromEachFrameToTheNext) {
    // Mean alpha change per pixel between frames; the last frame leads back to the first.
    auto change = [](const Placed& a, const Placed& b) {
        double sum = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                sum += std::fabs(static_cast<double>(a.alphaAtPixel(x, y)) - b.alphaAtPixel(x, y));
        return sum / (a.width() * a.height());
    };
    auto frame = [](int n) {
        char name[40];
        std::snprintf(name, sizeof name, "WV_Havan_Fire_%d.png", n);
        return Placed(name, {0, 0});
    };
    constexpr int kFrames = 25;
    for (int n = 1; n <= kFrames; ++n) {
        const Placed a = frame(n), b = frame(n % kFrames + 1);
        ASSERT_TRUE(a.loaded() && b.loaded()) << "frame " << n;
        EXPECT_GT(change(a, b), 4.0) << "frames " << n << " and " << n % kFrames + 1 << " look the same";
        EXPECT_LT(change(a, b), 40.0) << "frames " << n << " and " << n % kFrames + 1 << " jump";
    }
}

TEST(SceneFit, TheDropReadsAtTheScalesTheScenesShowIt) {
    const Placed drop("Drop.png", {0, 0});
    ASSERT_TRUE(drop.loaded());
    int top = drop.height(), bottom = -1;
    for (int y = 0; y < drop.height(); ++y)
        for (int x = 0; x < drop.width(); ++x)
            if (drop.alphaAtPixel(x, y) > 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const double tall = bottom - top + 1;
    const struct { const char* scene; double scale, fewestPixels; } shown[] = {{"henna", 0.3, 28}, {"spa", 0.2, 20}};
    for (const auto& s : shown) EXPECT_GE(tall * s.scale, s.fewestPixels) << s.scene << " at " << s.scale;
}

TEST(SceneFit, TurbansComeInDifferentShapes) {
    // Outlines, not colours: turbans whose drawn areas differ on more than a tenth of the
    // smaller one's area.
    std::vector<Placed> turbans;
    for (int n = 0; n <= 10; ++n) {
        turbans.emplace_back("MDV_Panel3_UI" + std::to_string(n) + ".png", Point{0, 0});
        ASSERT_TRUE(turbans.back().loaded()) << n;
    }
    auto differ = [](const Placed& a, const Placed& b) {
        long off = 0, areaA = 0, areaB = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const bool inA = a.alphaAtPixel(x, y) > 128, inB = b.alphaAtPixel(x, y) > 128;
                off += inA != inB;
                areaA += inA;
                areaB += inB;
            }
        return off > std::min(areaA, areaB) / 10;
    };
    std::vector<size_t> shapes;   // one turban of each shape
    for (size_t i = 0; i < turbans.size(); ++i) {
        if (std::all_of(shapes.begin(), shapes.end(), [&](size_t s) { return differ(turbans[i], turbans[s]); }))
            shapes.push_back(i);
    }
    EXPECT_GE(shapes.size(), 3u);
}

}  // namespace

namespace {

// The level screen's loading frame, at the design's centre in a layer squeezed to 0.8
// about its centre, dims every corner of the screen.
TEST(SceneFit, LoadingFrameCoversTheWholeTallScreen) {
    const Placed frame("Loading_Bg1.png", {384, 512});
    ASSERT_TRUE(frame.loaded());
    constexpr double kSqueeze = 0.8;
    for (const double screenX : {1.0, 767.0}) {
        for (const double screenY : {1.0, 1023.0}) {
            const Point inLayer{screenX, (screenY - 512) / kSqueeze + 512};
            EXPECT_GT(frame.alphaAt(inLayer), 200u) << "screen corner " << screenX << "," << screenY;
        }
    }
}

}  // namespace
