// Quoted resource names in source text, and the check that reports names the manifest lacks.
#include <gtest/gtest.h>

#include "manifest.h"
#include "resource_names.h"

using namespace artpack;

// The expected lists are compared in order. Spaces and %d stay in a name, while a bare extension,
// a path with a slash and a name inside escaped quotes each yield nothing.
TEST(QuotedNames, FindsResourceNamesOnly) {
    struct Case { const char* text; std::vector<std::string> names; };
    const Case cases[] = {
        {R"(createSprite(this, "H_BG.png", p);)", {"H_BG.png"}},
        {R"(playSFX("Good Job.mp3"); log("done"); )", {"Good Job.mp3"}},
        {R"(format("HM_Mehandi%d.png", n) "Moeny%d.plist")", {"HM_Mehandi%d.png", "Moeny%d.plist"}},
        {R"(ends_with(".png") "dir/a.png" "say \"x.png\"")", {}},
        {"\"first\"\n\"HM_Bg1.jpg\"", {"HM_Bg1.jpg"}},
    };
    for (const Case& c : cases) EXPECT_EQ(quotedResourceNames(c.text), c.names) << c.text;
}

TEST(MissingNames, ReportsNamesAndExpansionsTheManifestLacks) {
    // The pattern row gives Level%d_big.png the range 1-2 but supplies no picture itself; only
    // Level1_big.png has a row of its own.
    const Manifest m = parseManifest(
        "brush.png\t-\tpng\tsoft_dot\tsize=4x4\n"
        "Level%d.png\t1-3\tpng\tcard\tsize=4x4\n"
        "pattern\tLevel%d_big.png\t1-2\n"
        "Level1_big.png\t-\tpng\tcard\tsize=4x4\n");
    // Level2.png passes because the range 1-3 covers it.
    EXPECT_TRUE(missingFromManifest(m, {"brush.png", "Level%d.png", "Level2.png"}).empty());
    // A name asked for twice is reported once.
    EXPECT_EQ(missingFromManifest(m, {"brush.png", "camera.mp3", "camera.mp3"}),
              std::vector<std::string>{"camera.mp3"});
    // With no range to expand, the pattern itself is reported.
    EXPECT_EQ(missingFromManifest(m, {"Rocket%d.png"}), std::vector<std::string>{"Rocket%d.png"});
    EXPECT_EQ(missingFromManifest(m, {"Level%d_big.png"}), std::vector<std::string>{"Level2_big.png"});
}
