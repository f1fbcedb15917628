// Figures that must read at the size the scenes show them: what the spa's powder and shiner
// leave on the face changes it visibly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "common/face_places.h"
#include "levels/spa_data.h"
#include "placed_picture.h"

namespace {

using fit::Placed;
using fit::Point;

// A phone 390 points wide shows the design's 768 units across and the tall-screen squeeze
// of 0.8 down: one square unit is this many square points.
constexpr double kPointsPerUnitAcross = 390.0 / 768.0;
constexpr double kSquarePointsPerUnit = kPointsPerUnitAcross * kPointsPerUnitAcross * 0.8;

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

}  // namespace
