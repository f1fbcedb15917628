// The dress-up panels refuse a spec they cannot work with when they are made: one clear log
// line, no nodes, and touches that do nothing, instead of a division by zero or a null
// arrow found later.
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

} // namespace
