// The common helpers: sprites, the tap bounce, the sound helpers, the praise voice's draws
// and the two completion bursts; and the random forms.
#include "game_harness.h"

#include "common/game_common.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The records are cleared after launch, so start-up lines such as the music do not appear in the
// lists a test compares, and audio[0] is the test's own first sound.
struct LaunchedGame : ::testing::Test {
    GameHarness game;
    void SetUp() override {
        game.launch();
        game.clearRecords();
    }
    kite::Node* layer() { return game.layer(); }
};

TEST_F(LaunchedGame, CreateSpritePlacesAndScales) {
    kite::Sprite* s = createSprite(layer(), "home.png", {10, 20}, {.depth = -3, .scale = 0.5f});
    EXPECT_EQ(s->parent(), layer());
    EXPECT_EQ(s->depth(), -3);
    EXPECT_EQ(s->position(), kite::Vec2(10, 20));
    EXPECT_FLOAT_EQ(s->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(s->scaleY(), 0.5f);
    EXPECT_EQ(s->pictureName(), "home.png");
}

TEST_F(LaunchedGame, TapEffectBouncesFromTheCurrentScale) {
    kite::Sprite* s = createSprite(layer(), "home.png", {10, 20}, {.scale = 0.5f});
    TapEffect(s);
    game.run(0.2f);
    // The bounce takes 0.4 s in all: 0.2 s up from 0.5 to 0.6, then 0.2 s back to 0.5, after which
    // the sprite is no longer busy.
    EXPECT_NEAR(s->scale(), 0.6f, 1e-4f);
    EXPECT_TRUE(s->busy());
    game.run(0.2f);
    EXPECT_NEAR(s->scale(), 0.5f, 1e-4f);
    EXPECT_FALSE(s->busy());
}

TEST_F(LaunchedGame, SoundHelpers) {
    playSound("a.mp3");
    // playSound() does not keep the number of its effect, so SFX is still 0 although the clip got
    // #1. Only playSFX() stores it, which is why StopSFX() below stops #3, the latest clip, and
    // leaves #2 alone.
    EXPECT_EQ(SFX, 0u);
    playSFX("b.mp3");
    playSFX("c.mp3");
    StopSFX();
    TapItem();
    TapButton();
    EXPECT_EQ(game.recorded().audio,
              (std::vector<std::string>{"effect a.mp3 #1 1 0 1", "effect b.mp3 #2 1 0 1",
                                        "effect c.mp3 #3 1 0 1", "stop #3",
                                        "effect buttonup.mp3 #4 1 0 1",
                                        "effect buttonup.mp3 #5 1 0 1"}));
}

// Each draw stops the clip in SFX first; draws 0..5 play their clip, 6..9 stay silent.
TEST_F(LaunchedGame, AppreciationStopsTheClipAlsoOnSilentDraws) {
    static const char* const kClips[] = {"fantastic.mp3", "Good Job.mp3", "Nice.mp3",
                                         "Osm.mp3", "verry good.mp3", "well done.mp3"};
    // A copy of the engine's source at the same point predicts the draws.
    game.engine().random().seed(kite::Random::kDefaultSeed);
    // Both sources start from the default seed here and must stay in step: one predictor draw for
    // each Appreciation(), taken modulo 10 in the same way.
    kite::Random predictor;
    bool sawSilent = false, sawVoice = false;
    // This gives SFX a real number, so that the first round already has a clip to stop.
    playSFX("first.mp3");
    for (int i = 0; i < 30; ++i) {
        game.clearRecords();
        // SFX has to be read before the call, because a draw that plays a clip overwrites it.
        const unsigned before = SFX;
        Appreciation();
        const unsigned r = predictor.next() % 10;
        const auto& audio = game.recorded().audio;
        ASSERT_FALSE(audio.empty());
        EXPECT_EQ(audio[0], "stop #" + std::to_string(before));
        if (r < 6) {
            sawVoice = true;
            ASSERT_EQ(audio.size(), 2u);
            // Searching backwards from position 0 can only match at the very start, so a result of
            // 0 means the line begins with this clip's name. The effect number is left open, as it
            // depends on how many earlier draws played.
            EXPECT_EQ(audio[1].rfind(std::string("effect ") + kClips[r] + " #", 0), 0u) << audio[1];
            EXPECT_NE(SFX, before);
        } else {
            sawSilent = true;
            EXPECT_EQ(audio.size(), 1u);
            // A silent draw leaves the old number in SFX, so the next round stops the same number
            // again.
            EXPECT_EQ(SFX, before);
        }
    }
    // Without these two checks the loop could pass while running only one of its branches.
    EXPECT_TRUE(sawSilent);
    EXPECT_TRUE(sawVoice);
}

TEST_F(LaunchedGame, ToolCompleteBurstAtThePositionWithPraise) {
    kite::ParticleSystem* p = setParticle(layer(), {100, 200}, false);
    EXPECT_EQ(p->parent(), layer());
    EXPECT_EQ(p->depth(), 1000);
    EXPECT_EQ(p->position(), kite::Vec2(100, 200));
    EXPECT_FLOAT_EQ(p->scaleY(), 1.0f);
    EXPECT_EQ(p->pictureName(), "ToolCompleteParticle.plist");
    const auto& audio = game.recorded().audio;
    // The draw may add a voice line or stay silent, so only the first two lines are certain.
    ASSERT_GE(audio.size(), 2u);
    EXPECT_EQ(audio[0], "effect sparkle.mp3 #1 1 0 1");
    EXPECT_EQ(audio[1], "stop #0");   // the praise voice stops the (no) clip first
}

TEST(CompletionBurst, PhaseCompleteIgnoresItsPositionAndIsFlipped) {
    struct Case { const char* name; kite::Size window; kite::Vec2 expected; };
    // The expected place is the window's width and its height plus 120, for example 1024 + 120 =
    // 1144 in portrait. The {5, 5} passed in plays no part.
    const Case cases[] = {{"portrait", {768, 1024}, {768, 1144}},
                          {"landscape", {1024, 768}, {1024, 888}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game({.window = c.window});
        game.launch();
        game.clearRecords();
        kite::ParticleSystem* p = setParticle(game.layer(), {5, 5}, true);
        EXPECT_EQ(p->depth(), 1000);
        EXPECT_EQ(p->position(), c.expected);
        EXPECT_FLOAT_EQ(p->scaleY(), -1.0f);
        EXPECT_EQ(p->pictureName(), "PhaseCompleteParticle.plist");
        // Comparing the whole list also shows that this burst brings no praise voice, which would
        // add at least a stop line.
        EXPECT_EQ(game.recorded().audio, std::vector<std::string>{"effect sparkle.mp3 #1 1 0 1"});
        game.run(0.1f);
        EXPECT_EQ(p->parent(), game.layer());   // stays in the tree
    }
}

TEST(RandomForms, ModuloAndRealRange) {
    GameHarness game;
    kite::Random predictor;
    const std::uint32_t v1 = predictor.next(), v2 = predictor.next();
    EXPECT_EQ(randomBelow(10), v1 % 10);
    // The second argument is the width of the range, not its end: (2, 3) runs from 2 towards 5,
    // and a draw of 2147483648, half of the full span, gives 3.5.
    EXPECT_FLOAT_EQ(randomReal(2.0f, 3.0f), static_cast<float>(v2) * 3.0f / 4294967296.0f + 2.0f);
    for (int i = 0; i < 1000; ++i) {
        const float r = randomIn(1.0f, 5.0f);
        ASSERT_GE(r, 1.0f);
        ASSERT_LE(r, 5.0f);   // float rounding may land on the upper end
    }
}

TEST(Globals, FreshProcessValues) {
    // Every global is first moved away from its expected value, so the checks below can only pass
    // if the reset wrote it.
    whichLevel = 5;
    isIphone5 = true;
    Music = 0;
    SFX = 9;
    resetGameGlobals();
    EXPECT_EQ(whichLevel, 0);
    EXPECT_FALSE(isIphone5);
    EXPECT_EQ(Music, 1);
    EXPECT_EQ(SFX, 0u);
}

} // namespace
