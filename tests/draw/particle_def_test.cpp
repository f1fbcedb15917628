// Reading particle definitions: every key lands in its field, GL blend numbers map to
// factors, and broken files give a readable reason instead of a system.
#include "draw/particles.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

// Wraps the body in the top-level dictionary the reader looks for. The body is pasted in
// unescaped, so a case can pass broken or odd markup through it.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

// A key and its variance, and the x and y of a pair, get different values, so a reader that swaps
// two such fields fails here. A new key needs a line in the input and a matching check below.
TEST(ParticleDef, ReadsEveryKey) {
    std::string body;
    // Holds the body by reference, so entries are added in the order of the calls.
    auto real = [&body](const std::string& key, const std::string& v) {
        body += "<key>" + key + "</key><real>" + v + "</real>\n";
    };
    body += "<key>maxParticles</key><integer>250</integer>\n";
    real("duration", "-1");
    real("particleLifespan", "1.5");
    real("particleLifespanVariance", "0.25");
    real("angle", "270");
    real("angleVariance", "30");
    real("speed", "120");
    real("speedVariance", "20");
    real("gravityx", "-5");
    real("gravityy", "-300");
    real("sourcePositionVariancex", "40");
    real("sourcePositionVariancey", "10");
    real("startParticleSize", "24");
    real("startParticleSizeVariance", "4");
    real("finishParticleSize", "8");
    real("finishParticleSizeVariance", "2");
    // The order matters: the index of a name here is the index of that channel in the colour
    // arrays checked below.
    const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        // For i = 2 this writes startColorBlue as 0.3 and, two lines on, finishColorBlue as 0.6.
        // std::to_string prints six decimals, which together with float storage is why the checks
        // use a tolerance of 1e-6.
        real(std::string("startColor") + channels[i], std::to_string(0.1 * (i + 1)));
        real(std::string("startColorVariance") + channels[i], std::to_string(0.01 * (i + 1)));
        real(std::string("finishColor") + channels[i], std::to_string(0.2 * (i + 1)));
        real(std::string("finishColorVariance") + channels[i], std::to_string(0.02 * (i + 1)));
    }
    real("emissionRate", "80");
    body += "<key>textureFileName</key><string>petal.png</string>\n";
    // The pair 770 and 1 has to come out equal to BlendFunc::additive(), which ties the numeric
    // form in files to the named one in code.
    body += "<key>blendFuncSource</key><integer>770</integer>\n";
    body += "<key>blendFuncDestination</key><integer>1</integer>\n";
    // An unknown key with a valid value must be skipped without failing the file.
    body += "<key>somethingElse</key><string>ignored</string>\n";

    std::string error;
    const auto def = parseParticleDef(plist(body), error);
    ASSERT_TRUE(def) << error;
    EXPECT_EQ(def->maxParticles, 250);
    EXPECT_FLOAT_EQ(def->duration, -1);
    EXPECT_FLOAT_EQ(def->lifespan, 1.5f);
    EXPECT_FLOAT_EQ(def->lifespanVariance, 0.25f);
    EXPECT_FLOAT_EQ(def->angle, 270);
    EXPECT_FLOAT_EQ(def->angleVariance, 30);
    EXPECT_FLOAT_EQ(def->speed, 120);
    EXPECT_FLOAT_EQ(def->speedVariance, 20);
    EXPECT_EQ(def->gravity, (Vec2{-5, -300}));
    EXPECT_EQ(def->sourceVariance, (Vec2{40, 10}));
    EXPECT_FLOAT_EQ(def->startSize, 24);
    EXPECT_FLOAT_EQ(def->startSizeVariance, 4);
    EXPECT_FLOAT_EQ(def->finishSize, 8);
    EXPECT_FLOAT_EQ(def->finishSizeVariance, 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(def->startColor[i], 0.1 * (i + 1), 1e-6);
        EXPECT_NEAR(def->startColorVariance[i], 0.01 * (i + 1), 1e-6);
        EXPECT_NEAR(def->finishColor[i], 0.2 * (i + 1), 1e-6);
        EXPECT_NEAR(def->finishColorVariance[i], 0.02 * (i + 1), 1e-6);
    }
    EXPECT_FLOAT_EQ(def->emissionRate, 80);
    EXPECT_EQ(def->textureFile, "petal.png");
    EXPECT_EQ(def->blend, BlendFunc::additive());
}

// Compares with a default-constructed ParticleDef instead of literal numbers, so changing a
// default there doesn't break this test. It also shows that an integer element is accepted for a
// field that holds a fraction.
TEST(ParticleDef, MissingKeysKeepTheirDefaults) {
    std::string error;
    const auto def = parseParticleDef(plist("<key>speed</key><integer>5</integer>\n"), error);
    ASSERT_TRUE(def) << error;
    const ParticleDef defaults;
    EXPECT_FLOAT_EQ(def->speed, 5);
    EXPECT_EQ(def->maxParticles, defaults.maxParticles);
    EXPECT_EQ(def->blend, defaults.blend);
    EXPECT_EQ(def->textureFile, "");
}

// The name doubles as the generated test name, and GoogleTest accepts just letters, digits and
// underscores there.
struct BrokenCase {
    const char* name;
    std::string xml;
    const char* reasonContains;
};

class BrokenDefinition : public ::testing::TestWithParam<BrokenCase> {};

// The reason is matched as a part of the message, and the message is printed when it doesn't fit.
TEST_P(BrokenDefinition, GivesAReadableReason) {
    std::string error;
    EXPECT_FALSE(parseParticleDef(GetParam().xml, error));
    EXPECT_NE(error.find(GetParam().reasonContains), std::string::npos) << error;
}

// The cases go from broken XML through wrong structure to wrong values. Texture names are judged
// by where the path ends up: in a/../../b.png the first .. cancels a and the second leaves the
// folder. The last two cases cover how a bad value is quoted back: control bytes appear as \x
// escapes, so they can't act on a terminal, and a 5000-byte word is cut short with its full length
// given.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenDefinition,
    ::testing::Values(
        BrokenCase{"notXml", "<plist><dict><key>speed</key><real>1</real>", "not well-formed XML"},
        BrokenCase{"empty", "", "not well-formed XML"},
        BrokenCase{"noDict", "<plist><array/></plist>", "no top-level <dict>"},
        BrokenCase{"keyWithoutValue", plist("<key>speed</key>\n"), "\"speed\" has no value"},
        BrokenCase{"textForNumber", plist("<key>speed</key><string>fast</string>\n"), "\"speed\" needs a number"},
        BrokenCase{"badNumber", plist("<key>angle</key><real>12abc</real>\n"), "\"angle\" needs a number"},
        BrokenCase{"valueWithoutKey", plist("<real>3</real>\n"), "where a <key> belongs"},
        BrokenCase{"hugeCount", plist("<key>maxParticles</key><integer>999999999</integer>\n"), "out of range"},
        BrokenCase{"unknownBlend", plist("<key>blendFuncSource</key><integer>12345</integer>\n"), "not a blend factor"},
        BrokenCase{"textureNotString", plist("<key>textureFileName</key><real>1</real>\n"), "needs a <string>"},
        BrokenCase{"textureUpAndOut", plist("<key>textureFileName</key><string>../../etc/passwd</string>\n"),
                   "\"../../etc/passwd\" is not a picture of the assets folder"},
        BrokenCase{"textureAbsolute", plist("<key>textureFileName</key><string>/etc/passwd</string>\n"),
                   "is not a picture of the assets folder"},
        BrokenCase{"textureOutFromASubfolder", plist("<key>textureFileName</key><string>a/../../b.png</string>\n"),
                   "is not a picture of the assets folder"},
        BrokenCase{"controlBytesEscaped", plist("<key>speed</key><string>\x1b[2J\x07</string>\n"),
                   "not <string> \"\\x1b[2J\\x07\""},
        BrokenCase{"longWordCut", plist("<key>speed</key><string>" + std::string(5000, 'z') + "</string>\n"),
                   "zzz\"... (5000 bytes)"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(BlendFactors, MapFromGLNumbers) {
    // The factor is what the output must hold after the call, for unknown numbers as well.
    struct Case { int gl; bool known; BlendFactor factor; };
    // The refused numbers sit right after accepted ones: 2 follows 1, and 0x0308 follows 0x0307.
    // This pins the upper end of both ranges.
    const Case cases[] = {{0, true, BlendFactor::Zero}, {1, true, BlendFactor::One},
                          {0x0301, true, BlendFactor::OneMinusSrcColor},
                          {0x0303, true, BlendFactor::OneMinusSrcAlpha},
                          {0x0307, true, BlendFactor::OneMinusDstColor},
                          {2, false, BlendFactor::One}, {0x0308, false, BlendFactor::One}};
    for (const Case& c : cases) {
        // Starts at One for every case, so a refused number shows that the caller's value was left
        // as it was.
        BlendFactor f = BlendFactor::One;
        EXPECT_EQ(blendFactorFromGL(c.gl, f), c.known) << c.gl;
        EXPECT_EQ(f, c.factor) << c.gl;
    }
}

} // namespace
} // namespace kite
