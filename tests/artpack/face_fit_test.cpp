// The face pictures that the spa and makeup play relies on, compared where the scenes place
// them: the masks, blemishes and eyes lie on the spa face and the masks show under every
// brush zone; a cucumber laid on an eye hides it; the makeup looks lie on the bride's face,
// earrings hang from her ears; the closed eyes of both blinks cover the open eyes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/face_places.h"
#include "placed_picture.h"

namespace {

using fit::Placed;
using fit::Point;

std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// Pixels of `part` (drawn with any coverage) that fall where `base` is not fully opaque.
long pixelsOffBase(const Placed& part, const Placed& base) {
    long off = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            if (part.alphaAtPixel(x, y) > 0 && base.alphaAt(part.pointOf(x, y)) < 255) ++off;
    return off;
}

long inkedPixels(const Placed& part) {
    long inked = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) inked += part.alphaAtPixel(x, y) > 0;
    return inked;
}

struct Part {
    std::string file;
    Point at;
};

const Point kSpaFaceAt = kSpaFace.at;
const Point kMaskAt = kSpaMaskAt;
const std::vector<Point> kDarkParts(kSpaDarkParts.begin(), kSpaDarkParts.end());
const std::vector<Point> kOpenEyeCentres(kSpaOpenEyeCentres.begin(), kSpaOpenEyeCentres.end());

// Everything laid on the spa face: blemishes, masks and the open eyes.
std::vector<Part> spaParts() {
    std::vector<Part> parts = {{kSpaDust.file, kSpaDust.at}, {kSpaBlackDots.file, kSpaBlackDots.at},
                               {"SV_eyeDarkPart_1.png", kDarkParts[0]}, {"SV_eyeDarkPart_2.png", kDarkParts[1]},
                               {kSpaOpenEyes.file, kSpaOpenEyes.at}};
    for (int n = 1; n <= 3; ++n) parts.push_back({numbered("SV_FaceMask%d.png", n), kMaskAt});
    for (const Point p : kSpaPimples) parts.push_back({"SV_pimple.png", p});
    // The stray hairs hang from their lower right corner.
    const auto& hairs = kSpaHairCorners;
    for (int n = 1; n <= 8; ++n) {
        const Placed hair(numbered("SV_Eyebrow%d.png", n), {0, 0});
        parts.push_back({numbered("SV_Eyebrow%d.png", n),
                         {hairs[n - 1].x - hair.width() / 2.0, hairs[n - 1].y + hair.height() / 2.0}});
    }
    return parts;
}

TEST(FaceFit, SpaBlemishesMasksAndEyesLieOnTheFace) {
    const Placed face(kSpaFace.file, kSpaFaceAt);
    ASSERT_TRUE(face.loaded());
    for (const Part& part : spaParts()) {
        const Placed picture(part.file, part.at);
        ASSERT_TRUE(picture.loaded()) << part.file;
        EXPECT_GT(inkedPixels(picture), 0) << part.file << " is empty";
        EXPECT_EQ(pixelsOffBase(picture, face), 0) << part.file << " at (" << part.at.x << ", " << part.at.y << ")";
    }
}

TEST(FaceFit, EveryMaskShowsUnderEveryBrushZone) {
    for (int n = 1; n <= 3; ++n) {
        const Placed mask(numbered("SV_FaceMask%d.png", n), kMaskAt);
        ASSERT_TRUE(mask.loaded()) << n;
        for (const Point drop : kSpaDrops)
            EXPECT_EQ(mask.alphaAt(drop), 255u) << "mask " << n << " at (" << drop.x << ", " << drop.y << ")";
    }
}

TEST(FaceFit, ACucumberOnAnEyeHidesIt) {
    for (size_t eye = 0; eye < kDarkParts.size(); ++eye) {
        const Point laid{kDarkParts[eye].x, kDarkParts[eye].y + 25};
        const Placed cucumber("SV_cucumberUSe.png", laid);
        ASSERT_TRUE(cucumber.loaded());
        EXPECT_EQ(cucumber.alphaAt(kOpenEyeCentres[eye]), 255u) << "eye " << eye;
    }
}

const Point kMakeupFaceAt = kMakeupFace.at;
// The makeup bride's eye centres in her head's coordinates.
const std::vector<Point> kMakeupEyes(kMakeupEyeCentres.begin(), kMakeupEyeCentres.end());

TEST(FaceFit, MakeupLooksLieOnTheFace) {
    const Placed face(kMakeupFace.file, kMakeupFaceAt);
    ASSERT_TRUE(face.loaded());
    for (const FaceLook& look : kMakeupFaceLooks) {
        for (int n = look.firstItem; n <= 10; ++n) {
            const Placed picture(numbered(look.pattern, n), look.at);
            ASSERT_TRUE(picture.loaded()) << numbered(look.pattern, n);
            EXPECT_GT(inkedPixels(picture), 0) << numbered(look.pattern, n) << " is empty";
            EXPECT_EQ(pixelsOffBase(picture, face), 0) << numbered(look.pattern, n);
        }
    }
}

TEST(FaceFit, EarringsHangFromTheEars) {
    const Placed face(kMakeupFace.file, kMakeupFaceAt);
    ASSERT_TRUE(face.loaded());
    for (int n = 1; n <= 10; ++n) {
        const Placed earrings(numbered(kMakeupEarrings.pattern, n), kMakeupEarrings.at);
        ASSERT_TRUE(earrings.loaded()) << n;
        // The topmost solid pixel of each half is the stud, which sits on an ear.
        for (int half = 0; half < 2; ++half) {
            bool found = false;
            for (int y = 0; y < earrings.height() && !found; ++y) {
                for (int x = half * earrings.width() / 2; x < (half + 1) * earrings.width() / 2 && !found; ++x) {
                    if (earrings.alphaAtPixel(x, y) < 255) continue;
                    found = true;
                    const Point stud = earrings.pointOf(x, y);
                    EXPECT_EQ(face.alphaAt(stud), 255u) << "earrings " << n << " half " << half;
                }
            }
            EXPECT_TRUE(found) << "earrings " << n << " half " << half;
        }
    }
}

// The closed-eye pictures that the blinks show over (or instead of) the open eyes.
TEST(FaceFit, BlinkLidsCoverTheOpenEyes) {
    const struct {
        const char* closed;
        Point at;
        std::vector<Point> eyes;
    } blinks[] = {
        {kSpaClosedEyes.file, kSpaClosedEyes.at, kOpenEyeCentres},
        {kMakeupClosedEyes.file, kMakeupClosedEyes.at, kMakeupEyes},
    };
    for (const auto& blink : blinks) {
        const Placed closed(blink.closed, blink.at);
        ASSERT_TRUE(closed.loaded()) << blink.closed;
        for (const Point& eye : blink.eyes)
            EXPECT_EQ(closed.alphaAt(eye), 255u) << blink.closed << " over the eye at (" << eye.x << ", " << eye.y << ")";
    }
}

}  // namespace

namespace {

// The spa's pimples and stray hairs are touched one by one: on a phone 390 points wide,
// where the design's 768 units and the tall-screen squeeze of 0.8 make a unit 0.41 points,
// each picture's box is at least the 44 points a finger needs.
TEST(FaceFit, SpaBlemishesAreFingerSizedOnAPhone) {
    constexpr double kPointsPerUnit = 390.0 / 768.0 * 0.8;
    std::vector<std::string> files{"SV_pimple.png"};
    for (int n = 1; n <= 8; ++n) files.push_back(numbered("SV_Eyebrow%d.png", n));
    for (const std::string& file : files) {
        const Placed picture(file, {0, 0});
        ASSERT_TRUE(picture.loaded()) << file;
        EXPECT_GE(picture.width() * kPointsPerUnit, 44.0) << file;
        EXPECT_GE(picture.height() * kPointsPerUnit, 44.0) << file;
    }
}

}  // namespace
