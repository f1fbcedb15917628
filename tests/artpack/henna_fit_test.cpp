// The henna pictures that the painting relies on: each design's green paste and red stain
// cover the same pixels, every design lies on the hand or leg it is painted over, and the
// cone's check points sit on the skin. Pictures are compared where the scenes place them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "placed_picture.h"

namespace {

using fit::Placed;
using fit::Point;

struct HennaScene {
    const char* name;
    const char* base;
    Point baseAt;
    const char* paste;
    const char* stain;
    Point designAt;
    std::vector<Point> checkPoints;
};

std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

const std::vector<HennaScene>& scenes() {
    static const std::vector<HennaScene> all = {
        {"hand", "HM_Hand.png", {385, 703}, "HM_Mehandi%d.png", "HM_RedMehandi%d.png", {385, 696},
         {{126, 847}, {186, 813}, {130, 767}, {195, 734}, {126, 691}, {187, 669}, {248, 666}, {100, 633},
          {160, 613}, {228, 608}, {288, 617}, {323, 574}, {85, 570},  {140, 553}, {202, 543}, {56, 515},
          {107, 488}, {90, 424},  {157, 495}, {149, 432}, {212, 480}, {217, 419}, {587, 849}, {649, 852},
          {577, 784}, {640, 790}, {560, 711}, {530, 659}, {487, 617}, {451, 579}, {625, 735}, {608, 674},
          {581, 620}, {563, 568}, {564, 498}, {556, 435}, {552, 390}, {666, 681}, {639, 626}, {617, 565},
          {680, 594}, {615, 505}, {622, 439}, {628, 383}, {660, 533}, {671, 476}, {681, 423}, {706, 549},
          {726, 501}}},
        {"leg", "LM_Leg.png", {379, 654}, "LM_Mehnadi%d.png", "LM_RedMehandi%d.png", {377, 658},
         {{211, 928}, {264, 871}, {219, 802}, {274, 749}, {207, 715}, {288, 663}, {218, 632}, {277, 577},
          {202, 545}, {262, 479}, {173, 461}, {250, 410}, {488, 980}, {553, 950}, {499, 890}, {545, 826},
          {484, 781}, {536, 720}, {471, 670}, {536, 627}, {482, 581}, {551, 530}, {488, 489}, {580, 453},
          {493, 413}}},
    };
    return all;
}

constexpr int kDesigns = 10;

TEST(HennaFit, PasteAndStainCoverTheSamePixels) {
    for (const HennaScene& scene : scenes()) {
        for (int n = 1; n <= kDesigns; ++n) {
            const Placed paste(numbered(scene.paste, n), scene.designAt);
            const Placed stain(numbered(scene.stain, n), scene.designAt);
            ASSERT_TRUE(paste.loaded() && stain.loaded()) << scene.name << " design " << n;
            ASSERT_EQ(paste.width(), stain.width());
            ASSERT_EQ(paste.height(), stain.height());
            long onlyOne = 0, inked = 0;
            for (int y = 0; y < paste.height(); ++y) {
                for (int x = 0; x < paste.width(); ++x) {
                    const bool inPaste = paste.alphaAtPixel(x, y) >= 128, inStain = stain.alphaAtPixel(x, y) >= 128;
                    inked += inStain;
                    // Antialiased edges may round either way; a solid pixel never stands alone.
                    if (inPaste != inStain && (paste.alphaAtPixel(x, y) > 200 || stain.alphaAtPixel(x, y) > 200)) ++onlyOne;
                }
            }
            EXPECT_GT(inked, 5000) << scene.name << " design " << n << " is nearly empty";
            EXPECT_EQ(onlyOne, 0) << scene.name << " design " << n;
        }
    }
}

TEST(HennaFit, EveryDesignLiesOnTheSkin) {
    for (const HennaScene& scene : scenes()) {
        const Placed base(scene.base, scene.baseAt);
        ASSERT_TRUE(base.loaded()) << scene.base;
        for (int n = 1; n <= kDesigns; ++n) {
            const Placed stain(numbered(scene.stain, n), scene.designAt);
            ASSERT_TRUE(stain.loaded()) << scene.name << " design " << n;
            long offSkin = 0;
            for (int y = 0; y < stain.height(); ++y)
                for (int x = 0; x < stain.width(); ++x)
                    if (stain.alphaAtPixel(x, y) > 0 && base.alphaAt(stain.pointOf(x, y)) < 255) ++offSkin;
            EXPECT_EQ(offSkin, 0) << scene.name << " design " << n;
        }
    }
}

TEST(HennaFit, CheckPointsSitOnTheSkin) {
    for (const HennaScene& scene : scenes()) {
        const Placed base(scene.base, scene.baseAt);
        ASSERT_TRUE(base.loaded()) << scene.base;
        for (const Point& p : scene.checkPoints)
            EXPECT_EQ(base.alphaAt(p), 255u) << scene.name << " check point (" << p.x << ", " << p.y << ")";
    }
}

}  // namespace
