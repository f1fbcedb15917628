// Manifest rows: number lists, %d expansion, per-number parameters and malformed input.
#include <gtest/gtest.h>

#include <stdexcept>

#include "manifest.h"

using namespace artpack;

// Feeds short literal texts to the manifest parser and compares the results with values written
// out by hand, so no manifest file is opened. The tests build on one another: number lists first,
// then names made from them, then whole rows that combine both. A range includes both ends and can
// be mixed with single numbers, so "2-4,9" gives 2, 3, 4 and 9.
TEST(ManifestNumbers, ParsesRangesAndLists) {
    struct Case { const char* text; NumberList numbers; };
    const Case cases[] = {
        {"1-3", {1, 2, 3}}, {"0-2", {0, 1, 2}}, {"1,4", {1, 4}}, {"2-4,9", {2, 3, 4, 9}}, {"7", {7}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseNumbers(c.text), c.numbers) << c.text;
}

TEST(ManifestNames, ExpandsEveryPercentD) {
    EXPECT_EQ(formatName("Level%d.png", {11}), "Level11.png");
    EXPECT_EQ(formatName("MV_panelItem_%d_%d.png", {10, 3}), "MV_panelItem_10_3.png");
    // One list per %d, in order, and every combination is made: 2 panels times 3 thumbs give 6
    // names. Just the count and the two ends are checked.
    const auto names = expandPattern("MDV_Panel%d_Thumb%d.png", {{1, 2}, {1, 2, 3}});
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names.front(), "MDV_Panel1_Thumb1.png");
    EXPECT_EQ(names.back(), "MDV_Panel2_Thumb3.png");
    // With no %d and no lists the result is still one name, not an empty list.
    EXPECT_EQ(expandPattern("brush.png", {}), std::vector<std::string>{"brush.png"});
}

TEST(ManifestRows, GiveEachNumberItsOwnParameters) {
    const Manifest m = parseManifest(
        "# comment\n"
        "## sheet dress\n"
        "GDV_Dress%d.png\t0-2\tpng\tdress\tsize=10x20 colour=red|green|blue n=$1 title=\"a b\"\n"
        "pattern\tGDV_Dress%d_Big.png\t1,4\n"
        "## sheet sounds\n"
        "Nice.mp3\t-\tmp3\tspeak\ttext=\"Nice!\"\n");
    // The 0-2 row gives indexes 0 to 2 and the sound row index 3. The pattern row adds no
    // resource, or its two numbers would make the count 6.
    ASSERT_EQ(m.resources.size(), 4u);
    EXPECT_EQ(m.resources[1].file, "GDV_Dress1.png");
    // Number 1 comes second in 0-2, so it takes the second of the values split by "|", while $1 in
    // the same row becomes the number itself.
    EXPECT_EQ(m.resources[1].params.at("colour"), "green");
    EXPECT_EQ(m.resources[2].params.at("n"), "2");
    EXPECT_EQ(m.resources[0].params.at("title"), "a b");
    EXPECT_EQ(m.resources[0].sheet, "dress");
    EXPECT_EQ(m.resources[3].kind, Kind::Sound);
    EXPECT_EQ(m.resources[3].sheet, "sounds");
    EXPECT_EQ(m.resources[3].params.at("text"), "Nice!");
    // Numbers are kept under the unexpanded name, for ordinary rows and pattern rows alike.
    EXPECT_EQ(m.patterns.at("GDV_Dress%d.png"), (std::vector<NumberList>{{0, 1, 2}}));
    EXPECT_EQ(m.patterns.at("GDV_Dress%d_Big.png"), (std::vector<NumberList>{{1, 4}}));
}

TEST(ManifestRows, RejectMalformedLines) {
    const char* bad[] = {
        "a%d.png\t-\tpng\tblob\n",             // a %d without numbers
        "a.png\t1-2\tpng\tblob\n",             // numbers without a %d
        "a.png\t-\tgif\tblob\n",               // unknown kind
        "a.png\t-\tpng\n",                     // no recipe
        "a.png\t-\tpng\tblob\tsize\n",         // parameter without a value
        "a.png\t-\tpng\tblob\ttext=\"open\n",  // unclosed quote
        "pattern\ta%d_%d.png\t1-2\n",          // one list for two %d
    };
    // Each row breaks one rule, and a different exception type would fail the test as surely as
    // none.
    for (const char* line : bad) EXPECT_THROW(parseManifest(line), std::runtime_error) << line;
}
