// The monkey over a small app of pages and rooms: it finds every room through the pages
// it learns to turn, and each planted fault stops it with the failure named and a road
// that, replayed as a runner script, ends in the same failure.
#include "headless/monkey.h"
#include "headless/monkey_sight.h"
#include "headless/session.h"
#include "pages_app.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kite::headless::testing {
namespace {

MonkeyOptions optionsFor(PagesApp& app, long events, std::uint32_t seed) {
    MonkeyOptions options;
    options.events = events;
    options.seed = seed;
    options.check = [&app] { return app.check(); };
    options.launchOptions = [] {
        RunnerOptions run;
        run.log = createSilentLogDriver();
        return run;
    };
    return options;
}

TEST(Monkey, FindsEveryRoomBehindThePagesAndKeepsEveryCheck) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        PagesApp app;
        const MonkeyResult r = runMonkey(optionsFor(app, 6000, seed), app.factory());
        EXPECT_EQ(r.status, 0) << r.failure;
        EXPECT_EQ(r.events, 6000);
        std::vector<std::string> scenes = r.scenes;
        std::sort(scenes.begin(), scenes.end());
        EXPECT_EQ(scenes, (std::vector<std::string>{"Home", "Pages", "Room1", "Room2", "Room3", "Room4", "Room5"}));
    }
}

// Plays `road` as the runner would, then makes the monkey's checks.
std::string replayedFailure(PagesApp& app, const std::string& road, std::uint32_t seed) {
    const ParsedScript parsed = parseScript(road);
    if (parsed.error) return "the road does not parse: " + parsed.error->describe();
    RunnerOptions options;
    options.seed = seed;
    options.log = createSilentLogDriver();
    options.onBanner = [](bool) {};
    Session session(options, app.factory());
    for (const Command& c : parsed.commands)
        if (session.play(c)) return "the game ended";
    const std::string engine = checkEngine(session.engine());
    if (!engine.empty()) return engine;
    if (!session.engine().events().enabled()) return "dispatch off in " + session.engine().runningScene()->name();
    return app.check();
}

TEST(Monkey, APlantedFaultStopsItWithARoadThatReplaysTheFault) {
    const struct {
        PagesApp::Fault fault;
        const char* failure;
        const char* replayed;   // what the checks find at the end of the replayed road
    } cases[] = {
        {PagesApp::Fault::DeadInputInRoom3, "input dead for 12 s in Room3", "dispatch off in Room3"},
        {PagesApp::Fault::StrayActionInRoom2, "1 actions of nodes outside the running scenes",
         "1 actions of nodes outside the running scenes"},
        {PagesApp::Fault::StrayCallbackInRoom4, "1 callbacks of nodes outside the running scenes",
         "1 callbacks of nodes outside the running scenes"},
        {PagesApp::Fault::PageIndexPastTheEnd, "page index 5 out of 0..4", "page index 5 out of 0..4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        PagesApp app(c.fault);
        const MonkeyResult r = runMonkey(optionsFor(app, 20000, 5), app.factory());
        ASSERT_EQ(r.status, 1);
        EXPECT_LT(r.events, 20000);
        EXPECT_NE(r.failure.find(c.failure), std::string::npos) << r.failure;
        EXPECT_EQ(r.failure.rfind("event " + std::to_string(r.events) + " in ", 0), 0u) << r.failure;
        PagesApp again(c.fault);
        EXPECT_EQ(replayedFailure(again, r.road, 5), c.replayed);
    }
}

} // namespace
} // namespace kite::headless::testing
