// Scripted runs against the test application: the trace they produce, layer coordinates
// through a squeezed layer, the game's exit status, banner reports, shots, bad scripts.
#include "headless/dump.h"
#include "headless/runner.h"
#include "test_app.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace kite::headless {
namespace {

using testing::TestApp;

// An assets folder holding the test app's one picture, a 40 x 40 square.
class TestAssets : public ::testing::Environment {
public:
    // The path is empty until SetUp has run, so call this from test bodies and not from static
    // initialisers.
    static const std::string& dir() { return dir_; }
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir_ = (std::filesystem::temp_directory_path() / ("runner_assets_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir_);
        Image square;
        square.width = square.height = 40;
        // Four bytes a pixel make 6400 bytes, all with the value 200.
        square.pixels.assign(40 * 40 * 4, 200);
        ASSERT_TRUE(savePng(square, dir_ + "/" + TestApp::kTargetPicture));
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

private:
    static inline std::string dir_;
};
// GoogleTest takes ownership of the environment and deletes it. The constant exists so that the
// registration runs during static initialisation, before the tests start.
const auto* const kAssets = ::testing::AddGlobalTestEnvironment(new TestAssets);

RunnerOptions withScript(std::string script) {
    RunnerOptions options;
    options.script = std::move(script);
    options.assetsDir = TestAssets::dir();
    return options;
}

// The trace lines of kind `kind`, without their time.
std::vector<std::string> linesOf(const RunResult& r, const std::string& kind) {
    std::vector<std::string> out;
    for (const std::string& line : r.trace) {
        // A line reads time, kind, text. In "600 log began" the first space is at 3, the kind is
        // compared from 4, and the text starts at 3 + 3 + 2 = 8. Comparing the kind with its
        // trailing space stops it from matching a longer word that begins the same way.
        const size_t space = line.find(' ');
        if (line.compare(space + 1, kind.size() + 1, kind + " ") == 0)
            out.push_back(line.substr(space + kind.size() + 2));
    }
    return out;
}

TEST(RunnerRun, ScriptedRunGivesTheExpectedTrace) {
    const std::string script =
        "wait 0.6\n"
        "tap 600 900\n"
        "path 100 100 110 120 130 140\n"
        "key 82\n"
        "pause\n"
        "wait 0.5\n"
        "resume\n"
        "coords view\n"
        "down 0 0\n"
        "cancel 0 0\n"
        "dump\n";
    TestApp app;
    const RunResult first = runScript(withScript(script), app.factory());
    EXPECT_EQ(first.status, 0);
    EXPECT_TRUE(first.errors.empty());
    // Times are frame numbers over 60. The tap takes two frames (600 and 617) and the path one for
    // each point and one for its end. Pause and resume take none: background at 717 and foreground
    // at 1217 are exactly the 30 waited frames apart, and the touch shares 1217. View point (0, 0)
    // is the top left, design (0, 1024). Undoing the layer's move and its scale about (384, 512)
    // gives x = (0 - 384) / 0.8 + 384 = -96 and y = (1024 - 130 - 512) / 0.8 + 512 = 989.5.
    const std::vector<std::string> expected = {
        "0 scene TestScene first",
        "483 log half a second",
        "600 log began 600.0 900.0 hit",
        "617 log ended 600.0 900.0 hit",
        "633 log began 100.0 100.0",
        "650 log moved 110.0 120.0",
        "667 log moved 130.0 140.0",
        "683 log ended 130.0 140.0",
        "700 log key 82",
        "717 log background",
        "1217 log foreground",
        "1217 log began -96.0 989.5",
        "1233 log cancelled -96.0 989.5",
        "1250 node Scene name=TestScene pos=0,0 size=768,1024 scale=1,1 rot=0 opacity=255 "
        "visible=1 tag=-1 z=0 actions=0",
        "1250 node   Layer pos=0,130 size=768,1024 scale=0.8,0.8 rot=0 opacity=255 visible=1 "
        "tag=-1 z=0 actions=0",
        "1250 node     Sprite pic=target.png pos=600,900 size=40,40 scale=1,1 rot=0 "
        "opacity=255 visible=1 tag=7 z=2 actions=0",
    };
    EXPECT_EQ(first.trace, expected);

    // A second application object, so nothing the first one holds can carry over into the repeat.
    TestApp again;
    EXPECT_EQ(runScript(withScript(script), again.factory()).trace, first.trace)
        << "the same script gives the same trace on every run";
}

TEST(RunnerRun, LayerPointsLandOnTheSpriteThroughTheSqueezeAndStretch) {
    // The first two windows keep the proportions of 768x1024; the square and the wide one do not,
    // so width and height scale differently there.
    const Size windows[] = {{768, 1024}, {384, 512}, {1000, 1000}, {1536, 1024}};
    for (const Size window : windows) {
        TestApp app;
        // The picture is 40 x 40 about (600, 900): hits just inside its edges, misses just outside.
        RunnerOptions options = withScript("tap 600 900\ntap 582 918\ntap 623 900\ntap 600 877\n");
        options.window = window;
        const RunResult r = runScript(std::move(options), app.factory());
        // The picture covers 580 to 620 across and 880 to 920 up. The two hits lie 2 inside its
        // edges and the two misses lie 3 outside.
        const std::vector<std::string> began = {"began 600.0 900.0 hit", "began 582.0 918.0 hit",
                                                "began 623.0 900.0", "began 600.0 877.0"};
        // Each tap also logs its end, so the began lines are picked out to leave one entry a tap.
        std::vector<std::string> got;
        for (const std::string& line : linesOf(r, "log"))
            if (line.rfind("began", 0) == 0) got.push_back(line);
        EXPECT_EQ(got, began) << window.width << "x" << window.height;
    }
}

TEST(RunnerRun, ViewPointsAreRawWindowPixels) {
    // Untransformed layer in a half-size window: view pixel (50, 100) is design (100, 824).
    TestApp app(TestApp::Setup{.layerPosition = {0, 0}, .layerScale = 1.0f});
    RunnerOptions options = withScript("coords view\ntap 50 100\ncoords layer\ntap 50 100\n");
    options.window = {384, 512};
    const RunResult r = runScript(std::move(options), app.factory());
    // A coords line holds until the next one. In view mode x is 50 * 768 / 384 = 100, and y,
    // counted from the top, is (512 - 100) * 2 = 824. In layer mode the same numbers pass through
    // unchanged.
    const std::vector<std::string> expected = {"began 100.0 824.0", "ended 100.0 824.0",
                                               "began 50.0 100.0", "ended 50.0 100.0"};
    EXPECT_EQ(linesOf(r, "log"), expected);
}

TEST(RunnerRun, WaitRunsSixtyFramesASecond) {
    TestApp app;
    // Two seconds are 120 frames, so key 1 falls on frame 120, at 2000 ms. It uses that frame, and
    // 15 more from frame 121 lead to frame 136, at 2266.7 ms, written as 2267.
    const RunResult r = runScript(withScript("wait 2\nkey 1\nwait 0.25\nkey 2\n"), app.factory());
    // Frame n starts at n/60 s; the key's frame comes right after the wait's.
    const std::vector<std::string> expected = {"0 scene TestScene first", "483 log half a second",
                                               "2000 log key 1", "2267 log key 2"};
    EXPECT_EQ(r.trace, expected);
}

TEST(RunnerRun, TheGameEndingItsLoopGivesItsStatus) {
    struct Case {
        const char* name;
        TestApp::Setup setup;
        const char* script;
        int status;
        std::vector<std::string> trace;
    };
    // The commands placed after the end, such as the tap and the long wait, would leave lines or
    // move the exit time if they still ran.
    const Case cases[] = {
        // The exit line carries the time at which the loop has stopped: the end of the
        // frame (starting at 100 ms) that handled the back key.
        {"back key", {.backKeyStatus = 3}, "wait 0.1\nback\ntap 600 900\nwait 5\n", 3,
         {"117 exit 3"}},
        {"status 0 still writes the exit line", {.backKeyStatus = 0}, "back\nkey 9\n", 0,
         {"17 exit 0"}},
        {"ended at launch", {.endAtLaunch = 4}, "tap 600 900\n", 4, {"0 exit 4"}},
        {"ended at launch, empty script", {.endAtLaunch = 5}, "", 5, {"0 exit 5"}},
    };
    for (const Case& c : cases) {
        TestApp app(c.setup);
        const RunResult r = runScript(withScript(c.script), app.factory());
        EXPECT_EQ(r.status, c.status) << c.name;
        // Drops the scene line, which is written even when the application ends at launch. The
        // trace must hold at least that line for begin() + 1 to be valid.
        std::vector<std::string> afterLaunch(r.trace.begin() + 1, r.trace.end());
        EXPECT_EQ(afterLaunch, c.trace) << c.name << ": nothing runs after the end";
    }
}

TEST(RunnerRun, EndOfScriptExitsZeroWithoutAnExitLine) {
    TestApp app;
    const RunResult r = runScript(withScript("wait 0.1\n"), app.factory());
    EXPECT_EQ(r.status, 0);
    // Status 0 alone does not tell a finished script from a game that ended itself with 0; the
    // absence of an exit line does.
    EXPECT_EQ(r.trace, (std::vector<std::string>{"0 scene TestScene first"}));
}

TEST(RunnerRun, BadScriptRunsNothing) {
    TestApp app;
    const RunResult r = runScript(withScript("tap 1 2\nwait 1\nbanner maybe\n"), app.factory());
    EXPECT_EQ(r.status, kStatusBadScript);
    EXPECT_EQ(app.launches, 0);
    EXPECT_TRUE(r.trace.empty());
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "line 3: banner expects 0 or 1, got \"maybe\"");
}

TEST(RunnerRun, BannerReportsReachTheHookAFrameApart) {
    // The hook keeps a reference to this vector, so it must outlive the run.
    std::vector<bool> reports;
    TestApp app;
    RunnerOptions options = withScript("banner 1\nbanner 0\nkey 5\n");
    options.onBanner = [&reports](bool shown) {
        reports.push_back(shown);
        // Logging from the hook puts the reports into the same trace as the key, so one comparison
        // checks the order of all three.
        log("banner %d", shown ? 1 : 0);
    };
    const RunResult r = runScript(std::move(options), app.factory());
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    const std::vector<std::string> expected = {"banner 1", "banner 0", "key 5"};
    EXPECT_EQ(linesOf(r, "log"), expected);
}

TEST(RunnerRun, BannerWithoutAHookIsABadScript) {
    TestApp app;
    const RunResult r = runScript(withScript("wait 1\nbanner 1\n"), app.factory());
    EXPECT_EQ(r.status, kStatusBadScript);
    EXPECT_EQ(app.launches, 0);
    ASSERT_EQ(r.errors.size(), 1u);
    // rfind with position 0 is a test for a prefix: the line number and command are fixed, the
    // rest of the wording is free.
    EXPECT_EQ(r.errors[0].rfind("line 2: banner", 0), 0u) << r.errors[0];
}

// Gives each test a folder of its own, named after the test, and removes it afterwards. TearDown
// also runs when an ASSERT has ended the test body early.
class RunnerShot : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("runner_shot_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(RunnerShot, WritesTheFrameAsAPngOfTheWindowSize) {
    const std::string file = (dir_ / "frame.png").string();
    TestApp app;
    RunnerOptions options = withScript("wait 0.1\nshot " + file + "\n");
    // Differs from the default window in size and proportions, so the picture's size must come
    // from this option.
    options.window = {200, 300};
    const RunResult r = runScript(std::move(options), app.factory());
    EXPECT_EQ(r.status, 0);
    std::ifstream in(file, std::ios::binary);
    // The empty braces become the end-of-stream iterator, so the whole file is read.
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    Image image;
    ASSERT_TRUE(decodeImage(bytes.data(), bytes.size(), image));
    EXPECT_EQ(image.width, 200);
    EXPECT_EQ(image.height, 300);
}

TEST_F(RunnerShot, AnUnwritableFileEndsTheRun) {
    // A missing parent folder makes the write fail for every user, which a read-only folder would
    // not do for root.
    const std::string file = (dir_ / "no-such-folder" / "frame.png").string();
    TestApp app;
    const RunResult r = runScript(withScript("shot " + file + "\nkey 1\n"), app.factory());
    EXPECT_EQ(r.status, kStatusRunFailed);
    EXPECT_TRUE(linesOf(r, "log").empty()) << "the key after the failed shot must not run";
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "line 1: shot could not write \"" + file + "\"");
}

// Every dump line must split into key=value words at its spaces, even for pictures whose
// names hold spaces or quotes (a render target's name does).
TEST(RunnerDump, NamesWithSpacesOrQuotesStayOneWord) {
    const struct { const char* name; const char* word; } cases[] = {
        {"plain.png", "pic=plain.png"},
        {"render target 8x8", "pic=\"render target 8x8\""},
        {"a\"b\\c.png", "pic=\"a\\\"b\\\\c.png\""},
    };
    for (const auto& c : cases) {
        // A render target is a node with a texture that can be renamed freely, so no picture file
        // with an odd name is needed.
        auto target = RenderTarget::create(8, 8);
        target->texture()->name = c.name;
        const std::string line = describeNode(*target);
        // The word is matched with the space before it and the next key after it, so missing or
        // extra quotes fail.
        EXPECT_NE(line.find(std::string(" ") + c.word + " pos="), std::string::npos) << line;
    }
}

// A guide for the player drawn over the scene (unlisted) is left out of the dump with its
// children; the nodes after it are still written.
TEST(RunnerDump, UnlistedNodesAreLeftOutWithTheirChildren) {
    auto root = Node::create();
    root->addChild(Node::create())->setTag(1);
    Node* guide = root->addChild(Node::create());
    guide->setUnlisted(true);
    // The child is not marked itself; it must disappear because its parent is.
    guide->addChild(Node::create())->setTag(2);
    root->addChild(Node::create())->setTag(3);
    std::vector<std::string> lines;
    Trace trace;
    trace.attach([&](const std::string& line) { lines.push_back(line); });
    dumpTree(*root, trace);
    std::string tags;
    for (const std::string& line : lines) {
        // 5 is the length of " tag=", so from points at the first character of the value, which
        // runs to the next space.
        const size_t from = line.find(" tag=") + 5;
        tags += line.substr(from, line.find(' ', from) - from) + ",";
    }
    // The root comes first with the default tag -1. The guide has no tag either, so if it were
    // written a second -1 would appear.
    EXPECT_EQ(tags, "-1,1,3,");
}

} // namespace
} // namespace kite::headless
