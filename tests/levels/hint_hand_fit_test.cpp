// The hint hand where it stops in the procession leaves what it points at in sight: the
// drawn part of a rocket's head, or of a shower tool, lies mostly outside the hand's drawn
// pixels, compared in the pictures the game shows.
#include "hint_check.h"
#include "script_text.h"

#include "levels/ghodi_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace testing_support;

namespace {

bool drawnAt(const kite::Sprite& sprite, kite::Vec2 world) {
    const kite::Image& image = sprite.texture()->image;
    const kite::Vec2 local = sprite.toNodeSpace(world);
    const int x = static_cast<int>(std::floor(local.x)), y = image.height - 1 - static_cast<int>(std::floor(local.y));
    return x >= 0 && y >= 0 && x < image.width && y < image.height && image.at(x, y)[3] > 128;
}

// The share of `target`'s head (its drawn pixels in the rows at least `widest` pixels wide
// drawn, which leaves a rocket's stick out) that the hand's drawn pixels cover.
double coveredShare(const kite::Sprite& target, const kite::Sprite& hand, int widest) {
    const kite::Image& image = target.texture()->image;
    long head = 0, covered = 0;
    for (int y = 0; y < image.height; ++y) {
        int drawn = 0;
        for (int x = 0; x < image.width; ++x) drawn += image.at(x, y)[3] > 128 ? 1 : 0;
        if (drawn < widest) continue;
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y)[3] <= 128) continue;
            ++head;
            const kite::Vec2 local{static_cast<float>(x) + 0.5f, static_cast<float>(image.height - y) - 0.5f};
            covered += drawnAt(hand, target.toWorldSpace(local)) ? 1 : 0;
        }
    }
    return head ? static_cast<double>(covered) / static_cast<double>(head) : 1.0;
}

struct HandOverTarget {
    const char* name;
    std::string script;   // played before the rest
    std::function<const kite::Sprite*(const GhodiView&)> target;
    int widest;           // the narrowest row of the target's head, in pixels
};

void PrintTo(const HandOverTarget& row, std::ostream* out) { *out << row.name; }

class ProcessionHintFit : public ::testing::TestWithParam<HandOverTarget> {};

TEST_P(ProcessionHintFit, TheHandLeavesWhatItPointsAtInSight) {
    constexpr double kMostCovered = 0.1;
    const HandOverTarget& row = GetParam();
    LevelSession level(&GhodiView::createScene);
    // Rested long enough for the hand to arrive, not so long that the tools come in meanwhile.
    level.play(waitFor(2.0f) + row.script + waitFor(HintHand::kRestSeconds + 0.8f));
    const auto& view = dynamic_cast<const GhodiView&>(*level.layer());
    const kite::Sprite* target = row.target(view);
    ASSERT_EQ(hintedNode(level), target) << row.name;
    const double share = coveredShare(*target, *view.hint().sprite(), row.widest);
    EXPECT_LT(share, kMostCovered) << row.name << ": the hand covers " << share * 100 << " % of it";
}

const std::string kFirstRocketLaunched = tapAt(GhodiView::kRocketTargets[0]);
const std::string kToolsIn = tapAt(GhodiView::kRocketTargets[0]) + waitFor(5.1f);

INSTANTIATE_TEST_SUITE_P(
    Targets, ProcessionHintFit,
    ::testing::Values(
        HandOverTarget{"FirstRocket", "", [](const GhodiView& v) { return v.rocket(1); }, 20},
        HandOverTarget{"SecondRocket", kFirstRocketLaunched, [](const GhodiView& v) { return v.rocket(2); }, 20},
        HandOverTarget{"FlowerTool", kToolsIn, [](const GhodiView& v) { return v.flowerTool(); }, 1},
        HandOverTarget{"MoneyTool", kToolsIn + tapAt(GhodiView::kFlowerToolPlace),
                       [](const GhodiView& v) { return v.moneyTool(); }, 1}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
