// The dress-up panels: the fixed-strip flow the makeup uses (category buttons that stay on
// the scene, paged, and an item panel that slides in once and stays), and the refusal of a
// spec they cannot work with when they are made: one clear log line, no nodes, and touches
// that do nothing, instead of a division by zero or a null arrow found later.
#include "game_harness.h"

#include "common/dressup_panels.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace {

// A spec the panels work with: two categories of four items, two slots a page.
DressupSpec workingSpec() {
    DressupSpec spec;
    spec.categories.count = 2;
    spec.categories.buttonFile = [](int) { return std::string("home.png"); };
    spec.categories.positions = {{600, 700}, {600, 500}};
    spec.categories.away = {1500, 0};
    spec.items.items = 4;
    spec.items.thumbnailFile = [](int, int) { return std::string("home.png"); };
    spec.items.slots = {{600, 700}, {600, 500}};
    spec.items.nextArrow = {.file = "setting_next.png", .position = {600, 200}};
    spec.items.previousArrow = {.file = "setting_next.png", .position = {600, 900}};
    spec.items.order = {ItemPart::NextArrow, ItemPart::PreviousArrow, ItemPart::Thumbnails};
    return spec;
}

struct BrokenSpec {
    const char* name;
    std::function<void(DressupSpec&)> breakIt;
};

int refusals(GameHarness& game) {
    int n = 0;
    for (const std::string& line : game.recorded().logs) n += line.find("dress-up panels refused") != std::string::npos;
    return n;
}

TEST(DressupPanels, AnUnusableSpecIsRefusedWithOneLineAndDoesNothing) {
    const BrokenSpec cases[] = {
        {"working", [](DressupSpec&) {}},
        {"no slots", [](DressupSpec& s) { s.items.slots.clear(); }},
        {"no parts order", [](DressupSpec& s) { s.items.order.clear(); }},
        {"no thumbnails in the order", [](DressupSpec& s) { s.items.order = {ItemPart::NextArrow, ItemPart::PreviousArrow}; }},
        {"no categories", [](DressupSpec& s) { s.categories.count = 0; }},
        {"a position missing", [](DressupSpec& s) { s.categories.positions.pop_back(); }},
        {"a category page too far", [](DressupSpec& s) { s.categories.pages = {{1, 2}, {3, 4}}; }},
        {"scales for one category", [](DressupSpec& s) { s.items.shownScales = {0.5f}; }},
        {"no items", [](DressupSpec& s) { s.items.items = 0; }},
        {"an arrow without a picture", [](DressupSpec& s) { s.items.nextArrow.file = nullptr; }},
    };
    for (const BrokenSpec& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        game.launch();
        kite::Node* layer = game.layer();
        const size_t childrenBefore = layer->children().size();
        DressupSpec spec = workingSpec();
        c.breakIt(spec);
        int holds = 0;
        DressupPanels panels(*layer, spec, [&holds](float) { ++holds; });
        panels.createCategoryPanel();
        panels.createItemPanel();
        panels.showCategoryPage();
        panels.showItemPage();
        panels.touchBegan({600, 700});
        panels.touchBegan({600, 200});
        const bool working = std::string(c.name) == "working";
        EXPECT_EQ(panels.usable(), working);
        EXPECT_EQ(refusals(game), working ? 0 : 1);
        if (!working) {
            EXPECT_EQ(layer->children().size(), childrenBefore) << "a refused spec makes no nodes";
            EXPECT_EQ(holds, 0);
        }
        game.run(1.0f);
    }
}

// A strip of four categories, two a page sharing two places, and an item panel of four
// items two a page that slides in from the right with the first category chosen.
constexpr kite::Vec2 kLeftPlace{200, 100}, kRightPlace{500, 100};
constexpr kite::Vec2 kStripPrevious{50, 100}, kStripNext{720, 100};
constexpr kite::Vec2 kTopSlot{650, 800}, kBottomSlot{650, 550};
constexpr kite::Vec2 kItemsUp{650, 980}, kItemsDown{650, 330};

DressupSpec stripSpec() {
    DressupSpec spec;
    CategorySide& strip = spec.categories;
    strip.count = 4;
    strip.buttonFile = [](int) { return std::string("home.png"); };
    strip.positions = {kLeftPlace, kRightPlace, kLeftPlace, kRightPlace};
    strip.initialScales = {1, 1, 0, 0};
    strip.pages = {{1, 2}, {3, 4}};
    strip.nextArrow = {.file = "setting_next.png", .position = kStripNext};
    strip.previousArrow = {.file = "setting_next.png", .position = kStripPrevious, .flippedX = true, .opacity = 150};
    strip.slides = false;
    ItemSide& items = spec.items;
    items.items = 4;
    items.thumbnailFile = [](int, int) { return std::string("home.png"); };
    items.slots = {kTopSlot, kBottomSlot};
    items.initialThumbnailScale = 0;
    items.start = {1300, 0};
    items.previousArrow = {.file = "setting_next.png", .position = kItemsUp, .rotation = -90};
    items.nextArrow = {.file = "setting_next.png", .position = kItemsDown, .rotation = 90};
    items.order = {ItemPart::PreviousArrow, ItemPart::NextArrow, ItemPart::Thumbnails};
    items.settleBeforeSlide = true;
    items.chooseAtFullScaleOnly = true;
    return spec;
}

struct StripPanels {
    GameHarness game;
    std::unique_ptr<DressupPanels> panels;
    std::vector<float> holds;
    std::vector<std::pair<int, int>> chosen;

    StripPanels() {
        game.launch();
        panels = std::make_unique<DressupPanels>(*game.layer(), stripSpec(),
                                                 [this](float s) { holds.push_back(s); });
        panels->onChoose = [this](int c, int i) { chosen.push_back({c, i}); };
        panels->createCategoryPanel();
        panels->createItemPanel();
    }
    void tap(kite::Vec2 at, float then) {
        panels->touchBegan(at);
        game.run(then);
    }
};

TEST(DressupPanels, TheFixedStripSlidesItsItemsInOnceAndPagesBothSides) {
    StripPanels s;
    s.tap(kTopSlot, 0.1f);
    EXPECT_TRUE(s.chosen.empty()) << "no category chosen yet: the item panel is off screen";
    s.tap(kStripPrevious, 0.1f);
    EXPECT_EQ(s.panels->categoryPage(), 0) << "the dimmed arrow at the first page";

    s.tap(kLeftPlace, 0.5f);   // category 1: the panel starts to slide in
    EXPECT_EQ(s.panels->currentCategory(), 1);
    EXPECT_EQ(s.holds, std::vector<float>{1.0f});
    s.tap(kItemsDown, 0.1f);
    EXPECT_EQ(s.panels->itemPage(), 0) << "item arrows wait for the panel to arrive";

    s.game.run(1.5f);   // arrived, thumbnails grown
    s.tap(kItemsDown, 1.0f);
    EXPECT_EQ(s.panels->itemPage(), 1);
    s.tap(kBottomSlot, 0.5f);
    EXPECT_EQ(s.chosen, (std::vector<std::pair<int, int>>{{1, 4}}));

    s.tap(kStripNext, 0.5f);   // the second strip page: categories 3 and 4 grow in
    EXPECT_EQ(s.panels->categoryPage(), 1);
    s.tap(kRightPlace, 1.0f);
    EXPECT_EQ(s.panels->currentCategory(), 4);
    EXPECT_EQ(s.holds.size(), 1u) << "the panel stays: no second slide";
    EXPECT_EQ(s.panels->itemPage(), 0) << "a new category starts at its first page";
    s.tap(kTopSlot, 0.5f);
    EXPECT_EQ(s.chosen.back(), (std::pair<int, int>{4, 1}));
}

} // namespace
