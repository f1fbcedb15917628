// The game's screen placed in windows of every shape: the frame's aspect stays within its
// limits, fills as much of the window as they allow, sits centred, and window points map
// onto the screen (band points off it).
#include "core/frame_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kite {
namespace {

struct Placement {
    Size window;
    PixelRect frame;
};

TEST(FrameLayout, PlacesTheFrameInWindowsOfTheShapesPlayersHave) {
    const Placement cases[] = {
        {{600, 1000}, {0, 0, 600, 1000}},        // 3:5, true
        {{720, 1280}, {0, 0, 720, 1280}},        // 9:16 phone: the whole screen
        {{720, 1200}, {0, 0, 720, 1200}},        // the desktop window
        {{768, 1024}, {56, 0, 711, 1024}},       // 3:4 tablet: bands at the sides
        {{540, 1170}, {0, 105, 540, 1065}},      // 9:19.5 phone: bands above and below
        {{1080, 2400}, {0, 240, 1080, 2160}},    // 9:20
        {{1024, 768}, {266, 0, 757, 768}},       // landscape: the portrait frame, centred
        {{1000, 1000}, {180, 0, 820, 1000}},     // square
        {{1, 1}, {0, 0, 1, 1}},                  // at least a pixel
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        const FrameLayout layout = layoutFrame(c.window);
        EXPECT_EQ(layout.surface, c.window);
        EXPECT_EQ(layout.frame.x0, c.frame.x0);
        EXPECT_EQ(layout.frame.y0, c.frame.y0);
        EXPECT_EQ(layout.frame.x1, c.frame.x1);
        EXPECT_EQ(layout.frame.y1, c.frame.y1);
        EXPECT_EQ(layout.hasBands(), static_cast<float>(c.frame.x1 - c.frame.x0) != c.window.width ||
                                         static_cast<float>(c.frame.y1 - c.frame.y0) != c.window.height);
    }
}

TEST(FrameLayout, EveryWindowGetsTheLargestCentredFrameWithinTheAspectLimits) {
    for (int w = 16; w <= 3000; w += 37) {
        for (int h = 16; h <= 3000; h += 41) {
            SCOPED_TRACE(testing::Message() << w << "x" << h);
            const FrameLayout layout = layoutFrame({static_cast<float>(w), static_cast<float>(h)});
            const PixelRect& f = layout.frame;
            const int fw = f.x1 - f.x0, fh = f.y1 - f.y0;
            const float aspect = static_cast<float>(fw) / static_cast<float>(fh);
            EXPECT_GE(aspect, kNarrowestFrameAspect);
            EXPECT_LE(aspect, kWidestFrameAspect);
            // Within 7 % of true either way.
            EXPECT_LT(aspect / kTrueFrameAspect, 1.07f);
            EXPECT_GT(aspect / kTrueFrameAspect, 1 / 1.07f);
            // It touches two opposite edges, and one pixel more the other way would pass a limit.
            ASSERT_TRUE(fw == w || fh == h);
            if (fw < w) {
                EXPECT_GT(static_cast<float>(fw + 1) / static_cast<float>(fh), kWidestFrameAspect);
            }
            if (fh < h) {
                EXPECT_LT(static_cast<float>(fw) / static_cast<float>(fh + 1), kNarrowestFrameAspect);
            }
            EXPECT_LE(std::abs(f.x0 - (w - f.x1)), 1);
            EXPECT_LE(std::abs(f.y0 - (h - f.y1)), 1);
        }
    }
}

TEST(FrameLayout, WindowPointsMapOntoTheScreenAndBandPointsOffIt) {
    const FrameLayout layout = layoutFrame({768, 1024});   // frame at x 56 to 711
    EXPECT_EQ(layout.screen(), (Size{655, 1024}));
    const struct {
        Vec2 window;
        Vec2 screen;
        bool onScreen;
    } cases[] = {
        {{56, 0}, {0, 0}, true},
        {{383.5f, 512}, {327.5f, 512}, true},
        {{710.5f, 1023.5f}, {654.5f, 1023.5f}, true},
        {{20, 500}, {-36, 500}, false},       // left band
        {{740, 500}, {684, 500}, false},      // right band
    };
    for (const auto& c : cases) {
        const Vec2 p = layout.windowToScreen(c.window);
        EXPECT_EQ(p, c.screen);
        const Size s = layout.screen();
        EXPECT_EQ(p.x >= 0 && p.y >= 0 && p.x < s.width && p.y < s.height, c.onScreen);
        EXPECT_EQ(layout.screenToWindow(p), c.window);
    }
}

TEST(FrameLayout, AWindowPastTheLargestSideIsDrawnSmallerAndStretched) {
    const FrameLayout huge = layoutFrame({100000, 100000}, 4096);
    EXPECT_EQ(huge.surface, (Size{4096, 4096}));
    EXPECT_EQ(huge.screen(), (Size{2621, 4096}));
    const Vec2 middle = huge.windowToScreen({50000, 50000});
    EXPECT_NEAR(middle.x, 2621 / 2.0f, 1);
    EXPECT_NEAR(middle.y, 2048, 1);

    const FrameLayout tall = layoutFrame({32767, 100}, 4096);   // the long side decides
    EXPECT_EQ(tall.surface.width, 4096);
    EXPECT_EQ(tall.surface.height, 13);

    const FrameLayout within = layoutFrame({720, 1280}, 4096);
    EXPECT_EQ(within.surface, (Size{720, 1280}));
    EXPECT_EQ(within.surfacePerWindow, 1);
}

} // namespace
} // namespace kite
