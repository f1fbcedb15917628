// Particle systems: counts over time for a known definition, the emission cap, stop and
// reset, the trace line when emission starts, drawing, and broken definition files.
#include "core/sprite.h"
#include "draw/particles.h"
#include "fixtures/draw_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace kite {
namespace {

using testing::pixelAt;

// The base numbers are picked for easy counting: 8 births a second, 1 s of life and 2 s of
// emission. The extra keys come last, and tests rely on a repeated key replacing the earlier one,
// as when maxParticles goes from 100 to 5.
std::string definition(const std::string& extra = "") {
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n"
           "<key>maxParticles</key><integer>100</integer>\n"
           "<key>duration</key><real>2</real>\n"
           "<key>particleLifespan</key><real>1</real>\n"
           "<key>emissionRate</key><real>8</real>\n"
           "<key>speed</key><real>40</real>\n"
           "<key>startParticleSize</key><real>6</real>\n"
           "<key>finishParticleSize</key><real>6</real>\n"
           "<key>finishColorAlpha</key><real>1</real>\n" +
           extra + "</dict></plist>\n";
}

// Adds a one-call setup on top of the engine fixture, which supplies the files, the log and the
// trace these tests read.
class Particles : public testing::EngineTest {
protected:
    // A running scene holding one system made from `file`.
    ParticleSystem* run(const std::string& file, Vec2 at = {20, 20}) {
        EngineLoop& engine = start({40, 40});
        auto scene = Scene::create("Burst");
        auto system = ParticleSystem::create(file);
        // Set before the scene runs, because the trace line written when emission starts contains
        // the position.
        system->setPosition(at);
        // The scene takes ownership and is then handed to the engine. The returned pointer is
        // therefore a plain observer, good for as long as that scene lives.
        ParticleSystem* placed = scene->addChild(std::move(system));
        engine.runWithScene(std::move(scene));
        return placed;
    }
};

// Steps of 0.25 s are exact in binary, so no rounding can shift a birth or a death into a
// neighbouring step.
TEST_F(Particles, CountsFollowRateLifespanAndDuration) {
    // 8 per second for 2 s, each living 1 s, in steps of a quarter second.
    writeFile("burst.plist", definition());
    ParticleSystem* system = run("burst.plist");
    // Each step adds 8 * 0.25 = 2 particles, giving 8 after step 4. From step 5 on, two die as two
    // are born, which holds the count at 8. Emission ends after step 8, at 2 s, and the remaining
    // particles go two at a time until none are left after step 12.
    const int expected[] = {2, 4, 6, 8, 8, 8, 8, 8, 6, 4, 2, 0, 0};
    for (int step = 0; step < 13; ++step) {
        system->update(0.25f);
        EXPECT_EQ(system->particleCount(), expected[step]) << "after step " << step + 1;
    }
    EXPECT_FALSE(system->active());
    EXPECT_NE(system->parent(), nullptr) << "a finished system stays in the tree";
}

TEST_F(Particles, NeverHoldsMoreThanTheMaximum) {
    // At 1000 a second a step asks for 250 particles, so the limit of 5 is reached in the first
    // step. The four steps together last one full lifespan.
    writeFile("dense.plist", definition("<key>maxParticles</key><integer>5</integer>"
                                        "<key>emissionRate</key><real>1000</real>"));
    ParticleSystem* system = run("dense.plist");
    for (int i = 0; i < 4; ++i) {
        system->update(0.25f);
        EXPECT_EQ(system->particleCount(), 5);
    }
    // Lowering the limit has to drop surplus living particles at once, since the count is checked
    // with no update in between.
    system->setTotalParticles(2);
    EXPECT_EQ(system->totalParticles(), 2);
    EXPECT_EQ(system->particleCount(), 2);
}

// Emission starts twice here, on entering the running scene and on reset, and each start must
// write one line with the position at that moment. The two positions differ, so each search finds
// just its own line. They also show that 10.5 and 7 are printed without padding zeros.
TEST_F(Particles, StartingToEmitWritesTheTraceLine) {
    writeFile("ToolCompleteParticle.plist", definition());
    ParticleSystem* system = run("ToolCompleteParticle.plist", {384, 512});
    EXPECT_EQ(traceLinesContaining(" particle ToolCompleteParticle.plist 384 512"), 1);
    system->setPosition(10.5f, 7);
    system->reset();
    EXPECT_EQ(traceLinesContaining(" particle ToolCompleteParticle.plist 10.5 7"), 1);
}

TEST_F(Particles, StoppedShowsNothingUntilReset) {
    // A duration of -1 means emission doesn't end by itself, so the silence checked below can come
    // from nothing but stop().
    writeFile("water.plist", definition("<key>duration</key><real>-1</real>"));
    ParticleSystem* system = run("water.plist");
    system->update(0.5f);
    ASSERT_GT(system->particleCount(), 0);
    // Stopping removes the living particles immediately instead of letting them finish their
    // lives.
    system->stop();
    EXPECT_EQ(system->particleCount(), 0);
    // One second of updates is enough for 8 new particles, so any emission left running would
    // show.
    for (int i = 0; i < 4; ++i) system->update(0.25f);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->active());
    system->reset();
    system->update(0.5f);
    // Half a second at 8 a second gives 4, so reset starts again from nothing, without a backlog
    // from the time spent stopped.
    EXPECT_EQ(system->particleCount(), 4);
    EXPECT_FLOAT_EQ(system->duration(), -1);
}

// Entering a running scene normally starts emission, so a stop() made earlier has to be remembered
// until then. The absent trace line shows that emission never began, rather than beginning and
// being cut off.
TEST_F(Particles, StoppedBeforeEnteringStaysQuiet) {
    writeFile("steam.plist", definition());
    EngineLoop& engine = start({40, 40});
    auto scene = Scene::create("Spa");
    ParticleSystem* system = scene->addChild(ParticleSystem::create("steam.plist"));
    system->stop();
    engine.runWithScene(std::move(scene));
    system->update(0.5f);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_EQ(traceLinesContaining(" particle steam.plist"), 0);
}

TEST_F(Particles, DrawsItsParticlesAndNothingOnceStopped) {
    // Zero speed keeps the particles at the emitter, so the pixel at 20,20 must light up while the
    // far corner stays black. Blending One with One adds the particles to the background.
    writeFile("glow.plist", definition("<key>speed</key><real>0</real>"
                                       "<key>blendFuncSource</key><integer>1</integer>"
                                       "<key>blendFuncDestination</key><integer>1</integer>"));
    ParticleSystem* system = run("glow.plist", {20, 20});
    system->update(0.25f);
    const Image lit = engine_->drawFrame().image;
    EXPECT_GT(pixelAt(lit, 20, 20)[0], 100);
    EXPECT_EQ(pixelAt(lit, 2, 2)[0], 0);
    // No update runs between stop() and the next frame, so the picture has to go dark from the
    // stop alone.
    system->stop();
    const Image dark = engine_->drawFrame().image;
    EXPECT_EQ(pixelAt(dark, 20, 20)[0], 0);
}

TEST_F(Particles, SettersChangeTheEmitter) {
    writeFile("flowers.plist", definition());
    // The picture must exist before setTexture names it, because the test ends by requiring an
    // empty log.
    writePicture("petal.png", testing::solidImage(4, 4, {255, 0, 0, 255}));
    ParticleSystem* system = run("flowers.plist");
    system->setDuration(5);
    system->setPositionVariance({20, 20});
    system->setAngleVariance(70);
    system->setSpeedVariance(100);
    system->setStartSize(10);
    system->setGravity({-500, -500});
    system->setTexture("petal.png");
    // Reads the values back through the system's own definition, so a setter that didn't reach the
    // emitter's data would be caught.
    const ParticleDef& def = system->definition();
    EXPECT_FLOAT_EQ(system->duration(), 5);
    EXPECT_EQ(def.sourceVariance, (Vec2{20, 20}));
    EXPECT_FLOAT_EQ(def.angleVariance, 70);
    EXPECT_FLOAT_EQ(def.speedVariance, 100);
    EXPECT_FLOAT_EQ(def.startSize, 10);
    EXPECT_EQ(def.gravity, (Vec2{-500, -500}));
    EXPECT_EQ(def.textureFile, "petal.png");
    EXPECT_EQ(logLines_.size(), 0u);
}

TEST_F(Particles, SameSeedSameParticles) {
    // The wide angle and speed variances make the picture depend on the random numbers drawn.
    // Without them two runs would match whatever the generator did.
    writeFile("spray.plist", definition("<key>angleVariance</key><real>180</real>"
                                        "<key>speedVariance</key><real>30</real>"));
    auto frameAfterHalfASecond = [this] {
        // The system pointer stays inside the lambda because the engine that holds its scene is
        // destroyed between the two runs.
        ParticleSystem* system = run("spray.plist");
        for (int i = 0; i < 4; ++i) system->update(0.125f);
        return engine_->drawFrame().image.pixels;
    };
    const auto first = frameAfterHalfASecond();
    // The second run needs a new engine, so it can't continue from the state the first one left
    // behind. The frames are then compared pixel for pixel.
    engine_.reset();
    EXPECT_EQ(frameAfterHalfASecond(), first);
}

// A definition within the reader's limits whose particles each cover the screen many times
// over: its sizes are cut to the frame budget with one log line, and a second of it drawn
// at 60 frames finishes promptly (the suite's time-out catches a renderer left to fill
// a thousand screens a frame).
TEST_F(Particles, AHeavyDefinitionIsCutToTheFrameBudget) {
    // The first frame alone asks for about 1666 births, so the system is full at 1000 at once.
    // With a lifespan of 100 s none die during the test, and all 60 frames carry the full load.
    writeFile("heavy.plist", "<plist><dict><key>maxParticles</key><integer>1000</integer>"
                             "<key>particleLifespan</key><real>100</real><key>emissionRate</key><real>100000</real>"
                             "<key>startParticleSize</key><real>1000000</real>"
                             "<key>finishParticleSize</key><real>1000000</real>"
                             "<key>startColorAlpha</key><real>1</real><key>finishColorAlpha</key><real>1</real>"
                             "</dict></plist>");
    EngineLoop& engine = start({768, 1024});
    auto scene = Scene::create("Heavy");
    ParticleSystem* system = scene->addChild(ParticleSystem::create("heavy.plist"));
    system->setPosition(384, 512);
    engine.runWithScene(std::move(scene));
    for (int frame = 0; frame < 60; ++frame) {
        engine.frame(1.0f / 60);
        engine.drawFrame();
    }
    EXPECT_EQ(system->particleCount(), 1000);
    // The log line gives the size as the file had it, before the cut, so the reader can find the
    // value in the file.
    EXPECT_EQ(logLinesContaining("particle definition \"heavy.plist\": 1000 particles of up to 1e+06 units"), 1);
    // The budget works out at about 1.57 million square units, twice a 768 by 1024 screen. Shared
    // among 1000 particles that is about 1573 each, and its square root is 39.7.
    EXPECT_EQ(logLinesContaining("sizes cut to 39.7"), 1) << (logLines_.empty() ? "" : logLines_.back());
}

// The expected sides fit a cost of particle count times largest side squared. The first case costs
// 80 * 110 * 110 = 968000 and stays whole, and 100000 particles of 0.5 cost just 25000. A single
// particle is cut to 1254.1, and 100 of them to 125.4.
TEST(ParticleBudget, CutsOnlyWhatCostsMoreThanTheBudget) {
    const struct {
        const char* name;
        std::string keys;
        double largestAfter;   // the largest side once read
    } cases[] = {
        {"the pack's heaviest (steam)", "<key>maxParticles</key><integer>80</integer>"
                                         "<key>startParticleSize</key><real>70</real><key>startParticleSizeVariance</key><real>40</real>"
                                         "<key>finishParticleSize</key><real>-1</real>", 110},
        {"many tiny", "<key>maxParticles</key><integer>100000</integer>"
                      "<key>startParticleSize</key><real>0.5</real><key>finishParticleSize</key><real>0.5</real>", 0.5},
        {"one as large as the reader takes", "<key>maxParticles</key><integer>1</integer>"
                                             "<key>startParticleSize</key><real>1000000</real>"
                                             "<key>finishParticleSize</key><real>-1</real>", 1254.1},
        {"large at death", "<key>maxParticles</key><integer>100</integer><key>startParticleSize</key><real>1</real>"
                           "<key>finishParticleSize</key><real>5000</real><key>finishParticleSizeVariance</key><real>5000</real>",
         125.4},
    };
    for (const auto& c : cases) {
        std::string error, clamped;
        const auto def = parseParticleDef("<plist><dict>" + c.keys + "</dict></plist>", error, &clamped);
        ASSERT_TRUE(def) << c.name << ": " << error;
        // The small margin allows for float rounding in sizes that were cut to land right on the
        // budget.
        EXPECT_LE(particleFrameCost(*def), kParticleFrameBudget * 1.0001) << c.name;
        // The largest side is the greater of start and finish, each with its variance added. A
        // negative finish size is no real size and is left out.
        const double side = std::max(def->startSize + def->startSizeVariance,
                                     def->finishSize < 0 ? 0.0f : def->finishSize + def->finishSizeVariance);
        EXPECT_NEAR(side, c.largestAfter, 0.1) << c.name;
        // A message must be there exactly when sizes were cut. Uncut sides such as 110 and 0.5 are
        // exact in float and compare equal. The cut cases list rounded decimals that a float can't
        // hold exactly, so they never compare equal; a new cut case needs such a value too.
        EXPECT_EQ(clamped.empty(), side == c.largestAfter) << c.name << ": " << clamped;
    }
}

struct BrokenFileCase {
    const char* name;
    std::optional<std::string> contents;   // nothing: no file
    const char* reason;
};

// A definition whose one value is `depth` dictionaries deep.
std::string nested(int depth) {
    // The tags balance at any depth, so a refusal of this text comes from the nesting depth and
    // not from a missing end tag.
    std::string xml = "<plist><dict><key>angle</key>";
    for (int i = 0; i < depth; ++i) xml += "<dict>";
    for (int i = 0; i < depth; ++i) xml += "</dict>";
    return xml + "</dict></plist>";
}

// Particles already derives from a GoogleTest fixture, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second test base.
class BrokenParticleFile : public Particles, public ::testing::WithParamInterface<BrokenFileCase> {};

TEST_P(BrokenParticleFile, LogsOneClearLineAndEmitsNothing) {
    const BrokenFileCase& c = GetParam();
    if (c.contents) writeFile("bad.plist", *c.contents);
    // The folder case has no contents, like the missing file, but puts a directory at that path.
    // Something is found there, and it still must not be read as a definition.
    if (std::string(c.name) == "folder") std::filesystem::create_directories(assets_ / "bad.plist");
    ParticleSystem* system = run("bad.plist");
    for (int i = 0; i < 4; ++i) system->update(0.25f);
    EXPECT_EQ(system->particleCount(), 0);
    // A second burst of the same file reads nothing and logs nothing more.
    auto again = ParticleSystem::create("bad.plist");
    EXPECT_FALSE(again->active());
    // Counted after both creations, so one line in total means that the failure was remembered for
    // the second.
    EXPECT_EQ(logLinesContaining("bad.plist"), 1);
    EXPECT_EQ(logLinesContaining(c.reason), 1) << (logLines_.empty() ? "" : logLines_.back());
    // A system without a usable definition stays in the scene and must get through drawing as
    // well.
    engine_->drawFrame();
}

// The number cases look valid to a plain parser: nan is accepted by the usual C conversions, 1e39
// exceeds the largest float of about 3.4e38, and 1e12 doesn't fit a 32-bit count. All must be
// refused before they reach a field.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenParticleFile,
    ::testing::Values(BrokenFileCase{"missing", std::nullopt, "missing file"},
                      BrokenFileCase{"truncated", "<plist><dict><key>speed</key><real>3</re", "not well-formed XML"},
                      BrokenFileCase{"wrongType", "<plist><dict><key>angle</key><string>up</string></dict></plist>",
                                     "\"angle\" needs a number"},
                      BrokenFileCase{"notANumber", "<plist><dict><key>speed</key><real>nan</real></dict></plist>",
                                     "\"speed\" needs a number"},
                      BrokenFileCase{"hugeNumber", "<plist><dict><key>speed</key><real>1e39</real></dict></plist>",
                                     "out of range"},
                      BrokenFileCase{"hugeCount", "<plist><dict><key>maxParticles</key><real>1e12</real></dict></plist>",
                                     "out of range"},
                      BrokenFileCase{"deepNesting", nested(1000), "not well-formed XML"},
                      BrokenFileCase{"folder", std::nullopt, "not a regular file"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace kite
