// The henna levels played through as a player would: a design, the cone, the shower, the
// towel and the dryer show the next button, which leads on; the shots of each phase show
// the paste, the stain, the drops and the dryer's light.
#include "plays/henna_play.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class HennaRoad : public testing::TestWithParam<HennaScene> {
protected:
    HennaPlay play{GetParam()};
};

TEST_P(HennaRoad, PlayedThroughTheNextButtonShowsAndLeadsToTheNextLevel) {
    const GameRun run = runLevel(play.maker(), play.ready() + play.upToTheDryer() + play.dryerPage() +
                                                    play.dryer(1.1f) + "dump\n" + tapAt(play.nextButton()) +
                                                    "wait 1.2\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.count("particle", "PhaseCompleteParticle.plist"), 1) << "one level burst";
    const DumpNode next = play.nextButtonNode(run.lastDump());
    EXPECT_EQ(next.opacity, 255);
    EXPECT_GT(next.scale.x, 0.0f);
    EXPECT_GT(next.actions, 0) << "it pulses";

    const int ad = run.find("host", "ShowFullScreenAd");
    const int sound = run.find("sfx", "next level.mp3");
    ASSERT_GE(ad, 0);
    ASSERT_GE(sound, 0);
    // The hand asks for the advertisement first; the leg plays the sound first.
    EXPECT_EQ(ad < sound, !GetParam().chrome->nextExit.soundBeforeAdvertisement);
    EXPECT_GE(run.findScene(GetParam().nextScene, ad), 0);
}

TEST_P(HennaRoad, ShotsShowThePasteTheStainTheDropsAndTheDryersLight) {
    const std::string name = GetParam().name;
    const std::string plain = shotPath(name + "_plain"), paste = shotPath(name + "_paste"),
                      stain = shotPath(name + "_stain"), drawn = shotPath(name + "_drawn"), wiped = shotPath(name + "_wiped"),
                      dried = shotPath(name + "_dryer");
    const int first = play.firstInkedPoint(), last = play.lastInkedPoint();
    ASSERT_GT(last, first + 1);
    const std::string script =
        play.ready() + play.openPicker() + play.choose(1) + "shot " + plain + "\n" + play.coneStroke({first, first + 1}) +
        "shot " + drawn + "\n" + play.coneOverAll() + "shot " + paste + "\n" + play.shower(121) + "shot " + stain +
        "\n" + play.towelOverAll() + "shot " + wiped + "\n" + play.dryerPage() +
        downAt(play.icon(MehandiTool::Dryer)) + moveAt(play.point(1)) + "wait 0.5\nshot " + dried +
        "\n" + upAt(play.point(1));
    const GameRun run = runLevel(play.maker(), script);
    ASSERT_EQ(run.status, 0);
    const kite::Image plainShot = readShot(plain), drawnShot = readShot(drawn), pasteShot = readShot(paste),
                      stainShot = readShot(stain), wipedShot = readShot(wiped), driedShot = readShot(dried);

    // Where the cone passed, the design shows in green paste; the rest of it is not there yet.
    const kite::Vec2 ink = *play.inkNear(first);
    const kite::Color4B drawnInk = pixelAt(drawnShot, ink);
    EXPECT_GT(drawnInk.g, drawnInk.r) << "green paste under the cone's path";
    EXPECT_GT(colourDistance(pixelAt(plainShot, ink), drawnInk), 60);
    const kite::Vec2 farInk = *play.inkNear(last);
    EXPECT_LT(colourDistance(pixelAt(plainShot, farInk), pixelAt(drawnShot, farInk)), 12);
    // Once the cone phase ends the whole design is paste; the shower turns it into the stain
    // (seen beside the drop the shower leaves on the point).
    const std::optional<kite::Vec2> besideDrop = play.inkNear(last, play.dropReach());
    ASSERT_TRUE(besideDrop.has_value()) << "ink beside the drop on point " << last;
    const kite::Color4B green = pixelAt(pasteShot, *besideDrop), red = pixelAt(stainShot, *besideDrop);
    EXPECT_GT(green.g, green.r) << "green paste";
    EXPECT_GT(red.r, red.g + 40) << "red stain";

    // The drops show after the shower and are gone once wiped; drop 1 slides at most 10 down.
    int dropsSeen = 0;
    for (int n = 1; n <= play.points(); ++n) {
        const kite::Vec2 p = play.point(n) - kite::Vec2{0, 5};
        if (colourDistance(pixelAt(stainShot, p), pixelAt(wipedShot, p)) > 40) ++dropsSeen;
    }
    EXPECT_GT(dropsSeen, play.points() / 2);

    // The dryer's light glows around the finger: yellow-white pixels that were not there.
    auto glowing = [](const kite::Image& shot, kite::Vec2 centre) {
        int n = 0;
        for (float dy = -80; dy <= 80; dy += 4)
            for (float dx = -80; dx <= 80; dx += 4) {
                const kite::Color4B c = pixelAt(shot, centre + kite::Vec2{dx, dy});
                if (c.r > 240 && c.g > 200 && c.b < 170) ++n;
            }
        return n;
    };
    EXPECT_GT(glowing(driedShot, play.point(1)), glowing(wipedShot, play.point(1)) + 20);
}

INSTANTIATE_TEST_SUITE_P(Scenes, HennaRoad, testing::ValuesIn(hennaScenes()),
                         [](const testing::TestParamInfo<HennaScene>& test) { return test.param.name; });

} // namespace
