// Scenes whose files arrive while the game runs: made at once where every file is in,
// else once their group is in, the platform told to show and hide its loading picture; a
// replacement asked meanwhile (another wait, the back key's) takes the waiting one's place.
#include "fixtures/loop_engine.h"

#include <algorithm>
#include <set>

namespace kite::testing {
namespace {

bool contains(const Events& events, const std::string& what) {
    return std::find(events.begin(), events.end(), what) != events.end();
}

// Groups come in when the test says so; what the engine asks is kept in order.
class ArrivingContent final : public ContentDriver {
public:
    ArrivingContent(std::set<std::string>& in, Events& asked) : in_(in), asked_(asked) {}
    bool ready(const std::string& group) override { return in_.count(group) != 0; }
    void prefer(const std::string& group) override { asked_.push_back("prefer " + group); }
    void waiting(const std::string& group, bool on) override {
        asked_.push_back((on ? "show loading " : "hide loading ") + group);
    }

private:
    std::set<std::string>& in_;
    Events& asked_;
};

class ContentTest : public EngineTest {
protected:
    void SetUp() override {
        restart([this](EngineDesc& desc) { desc.content = std::make_unique<ArrivingContent>(in, asked); });
        runScene("levels");
        step();
    }

    // Asks for scene `name` once `group` is in, noting when it is made.
    void startWhenReady(const std::string& group, const std::string& name) {
        engine->replaceSceneWhenReady(group, [this, name] {
            events.push_back(name + " made");
            return makeScene(name);
        }, 0.0f);
    }

    std::string running() const { return engine->runningScene()->name(); }

    std::set<std::string> in{"core"};
    Events asked;
};

TEST_F(ContentTest, ASceneWhoseFilesAreInIsMadeAtOnceAndNothingIsShown) {
    startWhenReady("core", "title");
    EXPECT_EQ(events.back(), "title made");
    step();
    EXPECT_EQ(running(), "title");
    EXPECT_TRUE(asked.empty());

    // Where nothing arrives late (the default driver) every group is in.
    restart([](EngineDesc&) {});
    runScene("levels");
    startWhenReady("level4", "hand");
    step();
    EXPECT_EQ(running(), "hand");
}

TEST_F(ContentTest, ASceneWaitsBehindTheLoadingPictureUntilItsGroupIsIn) {
    startWhenReady("level4", "hand");
    step(30);
    EXPECT_EQ(running(), "levels");
    EXPECT_FALSE(contains(events, "hand made"));
    EXPECT_EQ(asked, (Events{"prefer level4", "show loading level4"}));

    in.insert("level4");
    step();
    EXPECT_EQ(asked.back(), "hide loading level4");
    step();
    EXPECT_EQ(running(), "hand");
    EXPECT_FALSE(engine->content().waiting());
}

TEST_F(ContentTest, AReplacementAskedMeanwhileTakesTheWaitingOnesPlace) {
    // Another level tapped while the first one's files come in: only the second is made.
    startWhenReady("level4", "hand");
    startWhenReady("level5", "leg");
    in.insert("level4");
    step(2);
    EXPECT_EQ(running(), "levels");
    in.insert("level5");
    step(2);
    EXPECT_EQ(running(), "leg");
    EXPECT_FALSE(contains(events, "hand made"));
    EXPECT_EQ(asked, (Events{"prefer level4", "show loading level4", "hide loading level4", "prefer level5",
                             "show loading level5", "hide loading level5"}));

    // The back key while waiting: the scene it asks for goes ahead, the wait is given up.
    startWhenReady("level6", "spa");
    engine->replaceScene(makeScene("title"));
    in.insert("level6");
    step(3);
    EXPECT_EQ(running(), "title");
    EXPECT_FALSE(contains(events, "spa made"));
    EXPECT_EQ(asked.back(), "hide loading level6");
}

} // namespace
} // namespace kite::testing
