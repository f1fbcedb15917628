// The henna pictures that the painting relies on: each design's green paste and red stain
// cover the same pixels, every design lies on the hand or leg it is painted over, and the
// cone's check points sit on the skin. Pictures are compared where the scenes place them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/henna_places.h"
#include "placed_picture.h"

namespace {

using fit::Placed;
using fit::Point;

struct HennaScene {
    const char* name;
    const HennaPlaces& places;
};

std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

const std::vector<HennaScene>& scenes() {
    static const std::vector<HennaScene> all = {{"hand", kHandHenna}, {"leg", kLegHenna}};
    return all;
}

constexpr int kDesigns = kHennaDesigns;

TEST(HennaFit, PasteAndStainCoverTheSamePixels) {
    for (const HennaScene& scene : scenes()) {
        for (int n = 1; n <= kDesigns; ++n) {
            const Placed paste(numbered(scene.places.pastePattern, n), scene.places.designAt);
            const Placed stain(numbered(scene.places.stainPattern, n), scene.places.designAt);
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
        const Placed base(scene.places.limb, scene.places.limbAt);
        ASSERT_TRUE(base.loaded()) << scene.places.limb;
        for (int n = 1; n <= kDesigns; ++n) {
            const Placed stain(numbered(scene.places.stainPattern, n), scene.places.designAt);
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
        const Placed base(scene.places.limb, scene.places.limbAt);
        ASSERT_TRUE(base.loaded()) << scene.places.limb;
        for (const Point p : scene.places.checkPoints)
            EXPECT_EQ(base.alphaAt(p), 255u) << scene.name << " check point (" << p.x << ", " << p.y << ")";
    }
}

}  // namespace
