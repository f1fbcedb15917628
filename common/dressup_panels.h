// The dress-up panels shared by the groom's dress-up, the makeup and the bride's dress-up
// levels: a set of category buttons and an item panel of paged thumbnails that slides in
// when a category is tapped. Each level states its panels as data (DressupSpec) and
// applies a chosen item itself (onChoose); the panels do the paging, the slides, the
// dimmed arrows and the touch tests.
//
//     DressupPanels panels(*this, spec, [this](float s) { HoldTouchOFF(s); });
//     panels.onChoose = [this](int category, int item) { wear(category, item); };
//     panels.createCategoryPanel();   // CreateBottomPanel
//     panels.createItemPanel();       // CreateSidePanel
//     ...
//     panels.touchBegan(touchPoint);  // from the scene's touch began, after its buttons
//
// Two touch flows, chosen by whether the category buttons slide away:
// - sliding (groom's and bride's dress-up): in category mode (category layer at x 0) the
//   category buttons, then the category arrows; otherwise, once the item panel has
//   arrived (x 0), the thumbnails, then the first of next arrow, previous arrow, close.
// - fixed strip (makeup): the first of category next/previous and, once the item panel
//   has arrived, item next/previous; then the category buttons; then the thumbnails.
// Numbers of categories, items, pages and slots count from 1; pages from 0.
#pragma once

#include "common/hint_hand.h"

#include "common/pager.h"
#include "kite.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Items 1..count shown perPage at a time; page p shows first(p)..last(p).
struct Paging {
    int count = 0;
    int perPage = 1;
    int first(int page) const;
    int last(int page) const;
    int lastPage() const;
};

struct PanelSprite {
    const char* file = nullptr;
    kite::Vec2 position;
    float rotation = 0.0f;
    bool flippedX = false;
    std::uint8_t opacity = 255;
};

struct Slide {
    float seconds = 1.0f;
    float period = 1.0f;   // of the elastic in-out easing
};

struct CategorySide {
    int count = 0;
    std::function<std::string(int category)> buttonFile;
    std::vector<kite::Vec2> positions;     // [category - 1]
    std::vector<float> initialScales;      // [category - 1]; empty: all 1
    // Category pages; empty: every button always shown, no arrows.
    std::vector<std::pair<int, int>> pages;
    std::vector<float> shownScales;        // [category - 1] scale a shown button grows to; empty: 1
    float growSeconds = 0.2f;              // elastic in
    float growPeriod = 0.2f;
    std::optional<PanelSprite> backdrop;
    std::optional<PanelSprite> nextArrow;      // with pages only
    std::optional<PanelSprite> previousArrow;
    // True: the buttons stand on a layer of their own that slides to `away` while the
    // items are shown. False: they stand on the scene and stay.
    bool slides = true;
    kite::Vec2 away;
};

enum class ItemPart { Backdrop, NextArrow, PreviousArrow, Thumbnails, Close };

struct ItemSide {
    int items = 10;   // per category
    std::function<std::string(int category, int item)> thumbnailFile;
    std::vector<kite::Vec2> slots;         // a page shows slots.size() items
    std::vector<float> shownScales;        // [category - 1] scale a thumbnail grows to; empty: 1
    float initialThumbnailScale = 1.0f;
    float growSeconds = 0.8f;              // elastic out
    float growPeriod = 0.8f;
    kite::Vec2 start{1300, 0};             // the panel's place until it first slides in
    kite::Vec2 away;                       // where the close button sends it
    PanelSprite nextArrow;
    PanelSprite previousArrow;
    std::optional<PanelSprite> backdrop;
    std::optional<PanelSprite> close;
    std::vector<ItemPart> order;           // the order the panel's parts are made in
    Slide in{1.0f, 1.0f};
    Slide out{0.5f, 0.5f};
    // Before sliding in: stop the panel's actions and start the slide after a 0 s wait.
    bool settleBeforeSlide = false;
    // A thumbnail can be chosen at scale exactly 1 (true) or at any scale above 0.
    bool chooseAtFullScaleOnly = false;
    bool soundOnChoose = false;            // TapButton before the thumbnail's bounce
};

struct DressupSpec {
    CategorySide categories;
    ItemSide items;
    // Sliding flow: an arrow or the close button that takes a tap takes it alone, before
    // the category buttons or thumbnails it overlaps (where they stand close together).
    bool controlsFirst = false;
};

// A spec that cannot work (no categories, no slots, thumbnails or arrows missing from the
// parts order, one position or scale per category not given) is refused when the panels
// are made: one log line "dress-up panels refused: ...", and the panels make nothing and
// take no touch.
class DressupPanels {
public:
    DressupPanels(kite::Node& scene, DressupSpec spec, std::function<void(float)> holdTouch);

    void createCategoryPanel();
    void createItemPanel();

    // Shows the current category page: BPNextPreviousManage.
    void showCategoryPage();
    // Brings the item panel in when it is away, then shows the current item page of the
    // current category: BottomPanelTouchManage.
    void showItemPage();
    // The panels' part of a touch that begins (see the flows above).
    void touchBegan(kite::Vec2 point);

    // Runs for every thumbnail chosen, after its bounce has started.
    std::function<void(int category, int item)> onChoose;

    // The hint hand's way through the panels, given which categories are `used`: a
    // thumbnail of the open category not used yet, else the close button, else a category
    // button not used yet (or the category arrow that leads to one).
    void addHints(HintHand& hand, std::function<bool(int category)> used) const;

    // --- state and nodes, for the levels and their tests -------------------------------
    int currentCategory() const { return currentCategory_; }
    int itemPage() const { return itemPages_.page(); }
    int categoryPage() const { return categoryPages_.page(); }
    int selectedItem() const { return selectedItem_; }
    bool categoryMode() const;
    bool usable() const { return usable_; }
    kite::Node* categoryLayer() const { return categoryLayer_; }
    kite::Node* itemLayer() const { return itemLayer_; }
    kite::Sprite* categoryButton(int category) const;
    kite::Sprite* thumbnail(int category, int item) const;
    kite::Sprite* nextArrow() const { return nextArrow_; }
    kite::Sprite* previousArrow() const { return previousArrow_; }
    kite::Sprite* closeButton() const { return close_; }

private:
    kite::Sprite* makeSprite(kite::Node& parent, const PanelSprite& look);
    // Slides `layer` to `to`; `*arrived` is false while it moves and `arriving` once there.
    void slideLayer(kite::Node* layer, kite::Vec2 to, const Slide& slide, bool settle,
                    bool* arrived, bool arriving);
    void chooseCategory(int category);
    void pageItems(int step);
    void pageCategories(int step);
    void closeItems();
    void testCategoryButtons(kite::Vec2 point);
    void testThumbnails(kite::Vec2 point);
    static bool arrowTakes(const kite::Sprite* arrow, kite::Vec2 point);

    kite::Node& scene_;
    DressupSpec spec_;
    Paging itemPaging_;
    std::function<void(float)> holdTouch_;

    kite::Node* categoryLayer_ = nullptr;
    kite::Node* itemLayer_ = nullptr;
    std::vector<kite::Sprite*> buttons_;                  // [category - 1]
    std::vector<std::vector<kite::Sprite*>> thumbnails_;  // [category - 1][item - 1]
    kite::Sprite* nextArrow_ = nullptr;
    kite::Sprite* previousArrow_ = nullptr;
    kite::Sprite* close_ = nullptr;
    kite::Sprite* categoryNext_ = nullptr;
    kite::Sprite* categoryPrevious_ = nullptr;

    int currentCategory_ = 0;
    Pager itemPages_;
    Pager categoryPages_;
    int selectedItem_ = 0;
    bool usable_ = true;           // false: the panels were refused and do nothing
    bool categoriesHome_ = true;   // the category buttons rest in place (category mode)
    bool itemsArrived_ = false;    // the item panel rests on screen
};
