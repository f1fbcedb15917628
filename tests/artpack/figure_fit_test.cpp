// Figures that must read at the size the scenes show them: the leg henna's legs end whole
// inside the screen, not under the saree's fold; what the spa's powder and shiner leave on
// the face changes it visibly; the bride's jewellery reads on her small head in the dress-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <string>
#include <variant>

#include "common/face_places.h"
#include "common/henna_places.h"
#include "levels/dressup_view.h"
#include "levels/spa_data.h"
#include "placed_picture.h"

namespace {

using fit::Placed;
using fit::Point;

// A phone 390 points wide shows the design's 768 units across and the tall-screen squeeze
// of 0.8 down: one square unit is this many square points.
constexpr double kPointsPerUnitAcross = 390.0 / 768.0;
constexpr double kSquarePointsPerUnit = kPointsPerUnitAcross * kPointsPerUnitAcross * 0.8;

// The design space that a tall screen shows: its layer is squeezed to 0.8 about its centre,
// so more than the design's 1024 units show from bottom to top.
constexpr double kSqueeze = 0.8;
constexpr double kScreenTop = (1024 - 512) / kSqueeze + 512;

// Each leg (a half of the legs' picture) must end in its own drawing, its rounded knee:
// its topmost solid row lies a few rows below the picture's top edge, is at most half as wide as the
// leg a little lower (a cut would be as wide), lies inside the screen, and the saree's fold
// covers at most a tenth of the leg's top end.
TEST(FigureFit, LegsEndWholeInsideTheScreenAboveTheSareesFold) {
    constexpr unsigned kSolid = 128;
    constexpr int kTopEndRows = 30, kLowerBy = 60;
    constexpr int kEdgeMargin = 4;   // clear rows above it, so its outline is not clipped
    const Placed legs(kLegHenna.limb, kLegHenna.limbAt);
    const Placed fold(kLegSareeFoldFile, kLegSareeFoldAt);
    ASSERT_TRUE(legs.loaded());
    ASSERT_TRUE(fold.loaded());
    auto solidWidth = [&](int row, int from, int to) {
        int width = 0;
        for (int x = from; x < to; ++x) width += legs.alphaAtPixel(x, row) >= kSolid;
        return width;
    };
    for (int half = 0; half < 2; ++half) {
        const int from = half * legs.width() / 2, to = (half + 1) * legs.width() / 2;
        int top = 0;
        while (top < legs.height() && solidWidth(top, from, to) == 0) ++top;
        ASSERT_LT(top, legs.height()) << "leg " << half << " is empty";
        EXPECT_GE(top, kEdgeMargin) << "leg " << half << " runs into its picture's top edge";
        EXPECT_LE(solidWidth(top, from, to) * 2, solidWidth(top + kLowerBy, from, to)) << "leg " << half << " ends cut straight";
        EXPECT_LT(legs.pointOf(from, top).y, kScreenTop) << "leg " << half << " ends above the screen";
        long topEnd = 0, covered = 0;
        for (int y = top; y < top + kTopEndRows; ++y) {
            for (int x = from; x < to; ++x) {
                if (legs.alphaAtPixel(x, y) < kSolid) continue;
                ++topEnd;
                covered += fold.alphaAt(legs.pointOf(x, y)) >= kSolid;
            }
        }
        EXPECT_LE(covered * 10, topEnd) << "leg " << half << ": the saree's fold covers its top end";
    }
}

double luma(const std::array<double, 4>& c) { return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]; }

// `top` laid over `base` (straight alpha).
std::array<double, 4> over(const std::array<double, 4>& top, const std::array<double, 4>& base) {
    const double a = top[3] / 255.0;
    return {top[0] * a + base[0] * (1 - a), top[1] * a + base[1] * (1 - a), top[2] * a + base[2] * (1 - a), base[3]};
}

struct FaceChange {
    double changedPoints = 0;    // square points whose colour moves by the visible step or more
    double brightenedPoints = 0; // square points brought at least halfway from the skin to white
};

// What laying `left` over the spa face changes, counted where the face is solid.
FaceChange changeOnTheFace(const Placed& left, const Placed& face, double visibleStep) {
    FaceChange change;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const Point at = left.pointOf(x, y);
            const std::array<double, 4> skin = face.rgbaAt(at);
            if (skin[3] < 255) continue;
            const std::array<double, 4> after = over(left.rgbaAtPixel(x, y), skin);
            double most = 0;
            for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(after[c] - skin[c]));
            if (most >= visibleStep) change.changedPoints += kSquarePointsPerUnit;
            const double gain = luma(after) - luma(skin);
            if (gain >= visibleStep && gain >= (255 - luma(skin)) / 2) change.brightenedPoints += kSquarePointsPerUnit;
        }
    }
    return change;
}

// The face is about 170 points wide on such a phone, some 23000 square points. The powder
// must visibly even out at least half of it (every channel step of 8 in 255, some 3 %, is
// plainly seen on a phone); the shiner must light spots of at least 700 square points (a
// few fingertips) at least halfway from the skin's own brightness to white, as a highlight
// stands out.
TEST(FigureFit, PowderAndShinerLeaveAVisibleChangeOnTheFace) {
    constexpr double kVisibleStep = 8;
    const struct {
        spa::SpaTool tool;
        double leastChanged, leastBrightened;
    } rows[] = {
        {spa::SpaTool::Powder, 11500, 0},
        {spa::SpaTool::Shiner, 0, 700},
    };
    const Placed face(kSpaFace.file, kSpaFace.at);
    ASSERT_TRUE(face.loaded());
    for (const auto& row : rows) {
        const auto& hold = std::get<spa::Hold>(spa::toolData(row.tool).work);
        ASSERT_NE(hold.leaves, nullptr) << "tool " << static_cast<int>(row.tool) << " leaves nothing on the face";
        const Placed left(hold.leaves->file, hold.leaves->at);
        ASSERT_TRUE(left.loaded()) << hold.leaves->file;
        const FaceChange change = changeOnTheFace(left, face, kVisibleStep);
        EXPECT_GE(change.changedPoints, row.leastChanged) << hold.leaves->file;
        EXPECT_GE(change.brightenedPoints, row.leastBrightened) << hold.leaves->file;
    }
}

// The dress-up shows the makeup head at a third of its size: a unit of the head is this
// many points across on the phone, and this many square points.
constexpr double kHeadPointsAcross = DressupView::kHeadScale * kPointsPerUnitAcross;
constexpr double kHeadSquarePoints = DressupView::kHeadScale * DressupView::kHeadScale * kSquarePointsPerUnit;

struct Legibility {
    double inkPoints = 0;   // square points of the piece that stand out from what lies beneath
    double widest = 0;      // the piece's larger side, in points
};

// A piece of jewellery over the head's face and upper body, as the dress-up shows them.
// `columns` limits it to the picture's left columns (one earring of a pair).
Legibility legibilityOnTheHead(const Placed& piece, const Placed& face, const Placed& body, int columns) {
    constexpr double kStandsOut = 48;   // a step of luma that reads on a phone's small shape
    Legibility legibility;
    int left = piece.width(), right = -1, top = piece.height(), bottom = -1;
    for (int y = 0; y < piece.height(); ++y) {
        for (int x = 0; x < columns; ++x) {
            const std::array<double, 4> ink = piece.rgbaAtPixel(x, y);
            if (ink[3] < 128) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
            const Point at = piece.pointOf(x, y);
            const std::array<double, 4> beneath = over(body.rgbaAt(at), over(face.rgbaAt(at), {255, 255, 255, 255}));
            if (std::abs(luma(over(ink, beneath)) - luma(beneath)) >= kStandsOut) legibility.inkPoints += kHeadSquarePoints;
        }
    }
    if (right >= left)
        legibility.widest = std::max((right - left + 1) * kHeadPointsAcross, (bottom - top + 1) * kHeadPointsAcross * kSqueeze);
    return legibility;
}

// Every item of each kind, on the dress-up's head: its larger side and its ink that stands
// out from the skin and clothes beneath, at least these on a 390-point phone. An earring
// of 12 points with 25 square points of contrasting ink is what a child tells apart at arm's
// length; the necklace lies on the chest and is larger; the nose ring and the bindi are
// smaller by nature, a ring of 6 points and a dot of 5.
TEST(FigureFit, BridesJewelleryReadsOnHerSmallHead) {
    const struct {
        const char* pattern;
        kite::Vec2 at;
        bool oneOfAPair;
        double leastWidest, leastInk;
    } rows[] = {
        {kMakeupEarrings.pattern, kMakeupEarrings.at, true, 12, 25},
        {"MV_Necklace%d.png", {370, 218}, false, 20, 75},
        {"MV_NoseRing%d.png", {469, 595}, false, 6, 12},
        {kMakeupBindi.pattern, kMakeupBindi.at, false, 5, 9},
    };
    const Placed face(kMakeupFace.file, kMakeupFace.at);
    const Placed body("SV_Character5.png", {348, 375});
    ASSERT_TRUE(face.loaded());
    ASSERT_TRUE(body.loaded());
    for (const auto& row : rows) {
        for (int n = 1; n <= 10; ++n) {
            char file[64];
            std::snprintf(file, sizeof file, row.pattern, n);
            const Placed piece(file, row.at);
            ASSERT_TRUE(piece.loaded()) << file;
            const Legibility legibility = legibilityOnTheHead(piece, face, body, row.oneOfAPair ? piece.width() / 2 : piece.width());
            EXPECT_GE(legibility.widest, row.leastWidest) << file;
            EXPECT_GE(legibility.inkPoints, row.leastInk) << file;
        }
    }
}

}  // namespace
