// The dress-up panels: category buttons, paged thumbnails, slides and their touch tests.
#include "common/dressup_panels.h"

#include "common/game_common.h"

#include <algorithm>

namespace {

// Builds the category buttons and item thumbnails from a level's spec and turns touches into
// paging, slides and choices. The constructor checks the spec first; a refused one leaves usable_
// false, and drawing, hints and touches then return early. Both create calls come before hints and
// touches, which read the sprites made there. A category tap sets currentCategory_ and lets
// showItemPage redraw, while a thumbnail tap ends in onChoose. categoriesHome_ and itemsArrived_,
// written by the slides, decide which touches count.
float scaleAt(const std::vector<float>& scales, int number, float fallback) {
    return number >= 1 && number <= static_cast<int>(scales.size())
               ? scales[static_cast<size_t>(number - 1)]
               : fallback;
}

// The point is compared as given, with no conversion for a layer that has moved, so the sliding
// flow tests a layer's sprites only while that layer is at rest on screen.
bool hit(const kite::Node* node, kite::Vec2 point) {
    return node->boundingBox().contains(point);
}

// What makes a spec unusable, or "" for a spec the panels can work with.
std::string specProblem(const DressupSpec& spec) {
    // Later code leans on these checks: a non-empty slots list keeps perPage above zero for the
    // divisions, and matching sizes keep the at() calls in range. Only the first problem found is
    // reported.
    const CategorySide& c = spec.categories;
    const ItemSide& i = spec.items;
    const auto listed = [&i](ItemPart part) {
        return std::find(i.order.begin(), i.order.end(), part) != i.order.end();
    };
    const auto sizedPerCategory = [&c](const std::vector<float>& v) {
        return v.empty() || static_cast<int>(v.size()) == c.count;
    };
    if (c.count < 1) return "no categories";
    if (!c.buttonFile) return "no category button pictures";
    if (static_cast<int>(c.positions.size()) != c.count) return "not one position per category";
    if (!sizedPerCategory(c.initialScales) || !sizedPerCategory(c.shownScales) ||
        !sizedPerCategory(i.shownScales)) {
        return "scales not given per category";
    }
    // Pages are inclusive pairs and may overlap or leave gaps; with 6 categories {4, 6} passes and
    // {4, 7} is refused.
    for (const auto& [first, last] : c.pages) {
        if (first < 1 || last > c.count || first > last) return "a category page outside the categories";
    }
    if (i.items < 1) return "no items";
    if (!i.thumbnailFile) return "no thumbnail pictures";
    if (i.slots.empty()) return "no slots for the thumbnails";
    // Without Thumbnails in the order the table would stay empty and thumbnail() would throw. The
    // backdrop and the close button may be left out.
    if (!listed(ItemPart::Thumbnails) || !listed(ItemPart::NextArrow) || !listed(ItemPart::PreviousArrow)) {
        return "the item panel's parts order lacks the thumbnails or an arrow";
    }
    if (i.nextArrow.file == nullptr || i.previousArrow.file == nullptr) return "an item arrow without a picture";
    return "";
}

} // namespace

// Page 2 of 10 items at 4 per page starts at 2 * 4 + 1 = 9.
int Paging::first(int page) const { return std::min(page * perPage + 1, count); }
// That same page would end at 12, which the min cuts to 10, so a short last page lists only
// existing items.
int Paging::last(int page) const { return std::min((page + 1) * perPage, count); }
// Rounds the number of pages up, then makes it an index from 0: 10 items at 4 per page give 13 / 4
// - 1 = 2, and 8 items give 11 / 4 - 1 = 1.
int Paging::lastPage() const { return (count + perPage - 1) / perPage - 1; }

DressupPanels::DressupPanels(kite::Node& scene, DressupSpec spec,
                             std::function<void(float)> holdTouch)
    : scene_(scene), spec_(std::move(spec)), holdTouch_(std::move(holdTouch)) {
    const std::string problem = specProblem(spec_);
    if (!problem.empty()) {
        kite::log("dress-up panels refused: %s", problem.c_str());
        usable_ = false;
        return;
    }
    itemPaging_ = {spec_.items.items, static_cast<int>(spec_.items.slots.size())};
    // lastPage() is an index from 0 while Pager is given a number of pages, hence the + 1.
    itemPages_ = Pager(itemPaging_.lastPage() + 1);
    categoryPages_ = Pager(static_cast<int>(spec_.categories.pages.size()));
}

kite::Sprite* DressupPanels::makeSprite(kite::Node& parent, const PanelSprite& look) {
    kite::Sprite* sprite = createSprite(&parent, look.file, look.position);
    sprite->setRotation(look.rotation);
    sprite->setFlippedX(look.flippedX);
    sprite->setOpacity(look.opacity);
    return sprite;
}

void DressupPanels::createCategoryPanel() {
    if (!usable_) return;
    const CategorySide& side = spec_.categories;
    if (side.slides) {
        categoryLayer_ = scene_.addChild(kite::Layer::create(), 0);
        categoryLayer_->setPosition(0, 0);
    } else {
        // The fixed strip has no layer of its own, so this is the whole scene. Slides of
        // categoryLayer_ must stay limited to the sliding flow, or everything on the scene would
        // move.
        categoryLayer_ = &scene_;
    }
    if (side.backdrop) makeSprite(*categoryLayer_, *side.backdrop);
    if (side.nextArrow) categoryNext_ = makeSprite(*categoryLayer_, *side.nextArrow);
    if (side.previousArrow) categoryPrevious_ = makeSprite(*categoryLayer_, *side.previousArrow);
    for (int c = 1; c <= side.count; ++c) {
        kite::Sprite* button = createSprite(categoryLayer_, side.buttonFile(c),
                                            side.positions.at(static_cast<size_t>(c - 1)));
        button->setScale(scaleAt(side.initialScales, c, 1.0f));
        buttons_.push_back(button);
    }
}

void DressupPanels::createItemPanel() {
    if (!usable_) return;
    const ItemSide& side = spec_.items;
    itemLayer_ = scene_.addChild(kite::Layer::create(), 0);
    itemLayer_->setPosition(side.start);
    // A panel placed at x 0 counts as arrived, so the first category tap shows its items without a
    // slide.
    itemsArrived_ = side.start.x == 0.0f;
    for (ItemPart part : side.order) {
        switch (part) {
        case ItemPart::Backdrop:
            if (side.backdrop) makeSprite(*itemLayer_, *side.backdrop);
            break;
        case ItemPart::NextArrow: nextArrow_ = makeSprite(*itemLayer_, side.nextArrow); break;
        case ItemPart::PreviousArrow:
            previousArrow_ = makeSprite(*itemLayer_, side.previousArrow);
            break;
        case ItemPart::Close:
            if (side.close) close_ = makeSprite(*itemLayer_, *side.close);
            break;
        case ItemPart::Thumbnails:
            for (int c = 1; c <= spec_.categories.count; ++c) {
                std::vector<kite::Sprite*> row;
                for (int i = 1; i <= side.items; ++i) {
                    // Every page reuses the same slots: with 4 of them item 5 gets (5 - 1) % 4 =
                    // 0, right on top of item 1. showItemPage keeps them apart by scaling all but
                    // the current page to 0.
                    const kite::Vec2 slot = side.slots.at(static_cast<size_t>((i - 1) % itemPaging_.perPage));
                    kite::Sprite* thumb = createSprite(itemLayer_, side.thumbnailFile(c, i), slot);
                    thumb->setScale(side.initialThumbnailScale);
                    row.push_back(thumb);
                }
                thumbnails_.push_back(std::move(row));
            }
            break;
        }
    }
}

// Category 0 becomes a huge index after the cast, so at() throws instead of reading outside the
// table.
kite::Sprite* DressupPanels::categoryButton(int category) const {
    return buttons_.at(static_cast<size_t>(category - 1));
}

kite::Sprite* DressupPanels::thumbnail(int category, int item) const {
    return thumbnails_.at(static_cast<size_t>(category - 1)).at(static_cast<size_t>(item - 1));
}

// Reads the buttons and thumbnails at once, but the live conditions run later and hold this, so
// the panels have to outlive the hand's use of them.
void DressupPanels::addHints(HintHand& hand, std::function<bool(int category)> used) const {
    if (!usable_) return;
    const int categories = static_cast<int>(buttons_.size());
    for (int c = 1; c <= categories; ++c) {
        for (kite::Sprite* thumbnail : thumbnails_.at(static_cast<size_t>(c - 1)))
            hand.add({.node = thumbnail,
                      .live = [this, used, c] { return !categoryMode() && currentCategory_ == c && !used(c); }});
    }
    // Once the open category is used its thumbnails stop being live, and the close button takes
    // over as the way back.
    if (close_ != nullptr)
        hand.add({.node = close_, .live = [this, used] { return !categoryMode() && used(currentCategory_); }});
    const bool slides = spec_.categories.slides;
    const auto categoriesOpen = [this, slides] { return !slides || categoryMode(); };
    for (int c = 1; c <= categories; ++c)
        hand.add({.node = buttons_.at(static_cast<size_t>(c - 1)),
                  .live = [categoriesOpen, used, c] { return categoriesOpen() && !used(c); }});
    const auto anyUnused = [used, categories] {
        for (int c = 1; c <= categories; ++c)
            if (!used(c)) return true;
        return false;
    };
    for (kite::Sprite* arrow : {categoryNext_, categoryPrevious_})
        if (arrow != nullptr)
            hand.add({.node = arrow, .live = [categoriesOpen, anyUnused] { return categoriesOpen() && anyUnused(); }});
}

// The fixed strip is never in category mode, although categoriesHome_ keeps its initial true
// there.
bool DressupPanels::categoryMode() const { return spec_.categories.slides && categoriesHome_; }

void DressupPanels::slideLayer(kite::Node* layer, kite::Vec2 to, const Slide& slide, bool settle,
                               bool* arrived, bool arriving) {
    using namespace kite::act;
    *arrived = false;
    // The flag is written only after the move, through a pointer to a member, so the layer does
    // not count as arrived on the way. For a layer sent away, arriving is false and the flag just
    // stays false.
    auto move = sequence(spawn(elasticInOut(moveTo(slide.seconds, to), slide.period),
                               callFunc([] { playSound("object in.mp3"); })),
                         callFunc([arrived, arriving] { *arrived = arriving; }));
    if (settle) {
        layer->stopAllActions();
        layer->runAction(sequence(delay(0.0f), std::move(move)));
    } else {
        layer->runAction(std::move(move));
    }
}

void DressupPanels::showCategoryPage() {
    if (!usable_) return;
    const CategorySide& side = spec_.categories;
    // Without pages the buttons keep their initial scales; hiding them below would leave nothing
    // to bring them back.
    if (side.pages.empty()) return;
    for (kite::Sprite* button : buttons_) {
        // A grow or bounce still running would overwrite the 0 scale, so it is stopped first.
        button->stopAllActions();
        button->setScale(0.0f);
    }
    categoryPages_.showEnds(categoryPrevious_, categoryNext_);
    const auto [first, last] = side.pages.at(static_cast<size_t>(categoryPages_.page()));
    for (int c = first; c <= last; ++c) {
        categoryButton(c)->runAction(kite::act::elasticIn(
            kite::act::scaleTo(side.growSeconds, scaleAt(side.shownScales, c, 1.0f)),
            side.growPeriod));
    }
}

void DressupPanels::showItemPage() {
    if (!usable_ || itemLayer_ == nullptr) return;
    const ItemSide& side = spec_.items;
    // Paging with the panel in place skips the slide. When it does slide in, the category layer
    // leaves with the same timing and its flag drops at once, which ends category mode.
    if (!itemsArrived_) {
        holdTouch_(1.0f);
        slideLayer(itemLayer_, {0, 0}, side.in, side.settleBeforeSlide, &itemsArrived_, true);
        if (spec_.categories.slides) {
            slideLayer(categoryLayer_, spec_.categories.away, side.in, false, &categoriesHome_, false);
        }
    }
    // Every category's row is hidden, not just the one last shown, because they all share the same
    // slots.
    for (auto& row : thumbnails_) {
        for (kite::Sprite* thumb : row) {
            thumb->stopAllActions();
            thumb->setScale(0.0f);
        }
    }
    itemPages_.showEnds(previousArrow_, nextArrow_);
    // Before a first choice there is no row to show, and thumbnail(0, i) would throw.
    if (currentCategory_ == 0) return;
    const float grown = scaleAt(side.shownScales, currentCategory_, 1.0f);
    const int first = itemPaging_.first(itemPages_.page());
    const int last = itemPaging_.last(itemPages_.page());
    for (int i = first; i <= last; ++i) {
        thumbnail(currentCategory_, i)
            ->runAction(kite::act::elasticOut(kite::act::scaleTo(side.growSeconds, grown),
                                              side.growPeriod));
    }
}

void DressupPanels::chooseCategory(int category) {
    TapButton();
    currentCategory_ = category;
    TapEffect(categoryButton(category));
    // A new category opens at its first page, whatever page the previous one was left on.
    itemPages_.setPage(0);
    showItemPage();
}

void DressupPanels::pageItems(int step) {
    kite::Sprite* arrow = step > 0 ? nextArrow_ : previousArrow_;
    TapItem();
    TapEffect(arrow);
    itemPages_.step(step);
    showItemPage();
}

void DressupPanels::pageCategories(int step) {
    kite::Sprite* arrow = step > 0 ? categoryNext_ : categoryPrevious_;
    TapItem();
    TapEffect(arrow);
    categoryPages_.step(step);
    showCategoryPage();
}

void DressupPanels::closeItems() {
    TapItem();
    const Slide& out = spec_.items.out;
    // itemsArrived_ drops at once and categoriesHome_ turns true only when the buttons are back,
    // so touchBegan finds neither mode and ignores touches during the slides.
    slideLayer(categoryLayer_, {0, 0}, out, false, &categoriesHome_, true);
    slideLayer(itemLayer_, spec_.items.away, out, false, &itemsArrived_, false);
}

bool DressupPanels::arrowTakes(const kite::Sprite* arrow, kite::Vec2 point) {
    // An arrow the spec leaves out is null, and one below opacity 255 is dimmed. The busy test
    // keeps a quick second tap from paging again during the bounce.
    return arrow && hit(arrow, point) && arrow->opacity() == 255 && !arrow->busy();
}

void DressupPanels::testCategoryButtons(kite::Vec2 point) {
    for (int c = 1; c <= spec_.categories.count; ++c) {
        const kite::Sprite* button = categoryButton(c);
        // Buttons of other pages sit at scale 0; the 0.5 limit also holds off one that has barely
        // begun to grow.
        if (hit(button, point) && !button->busy() && button->scale() > 0.5f) chooseCategory(c);
    }
}

void DressupPanels::testThumbnails(kite::Vec2 point) {
    if (currentCategory_ == 0) return;
    const ItemSide& side = spec_.items;
    for (int i = 1; i <= side.items; ++i) {
        kite::Sprite* thumb = thumbnail(currentCategory_, i);
        // Thumbnails of other pages lie in the same slots at scale 0, and either test skips them.
        // The exact test fits only levels whose shown scale is 1.
        const bool sized = side.chooseAtFullScaleOnly ? thumb->scale() == 1.0f : thumb->scale() > 0.0f;
        if (!hit(thumb, point) || thumb->busy() || !sized) continue;
        if (side.soundOnChoose) TapButton();
        selectedItem_ = i;
        TapEffect(thumb);
        if (onChoose) onChoose(currentCategory_, i);
    }
}

void DressupPanels::touchBegan(kite::Vec2 point) {
    if (!usable_) return;
    const bool itemsArrived = itemsArrived_;
    if (spec_.categories.slides) {
        const bool controlsFirst = spec_.controlsFirst;
        if (categoryMode()) {
            // With controlsFirst off, buttons and arrows are both tested, so one tap where they
            // overlap can do both. A category chosen here cannot reach the thumbnails in the same
            // touch, as the branch is already picked.
            if (!controlsFirst) testCategoryButtons(point);
            bool taken = true;
            if (arrowTakes(categoryNext_, point)) pageCategories(+1);
            else if (arrowTakes(categoryPrevious_, point)) pageCategories(-1);
            else taken = false;
            if (controlsFirst && !taken) testCategoryButtons(point);
        } else if (itemsArrived) {
            if (!controlsFirst) testThumbnails(point);
            bool taken = true;
            if (arrowTakes(nextArrow_, point)) pageItems(+1);
            else if (arrowTakes(previousArrow_, point)) pageItems(-1);
            else if (close_ && hit(close_, point) && !close_->busy()) closeItems();
            else taken = false;
            if (controlsFirst && !taken) testThumbnails(point);
        }
        return;
    }
    if (arrowTakes(categoryNext_, point)) pageCategories(+1);
    else if (arrowTakes(categoryPrevious_, point)) pageCategories(-1);
    else if (itemsArrived && arrowTakes(nextArrow_, point)) pageItems(+1);
    else if (itemsArrived && arrowTakes(previousArrow_, point)) pageItems(-1);
    // Tested even after an arrow took the tap. Choosing a category sets all thumbnails to scale 0,
    // so the test below cannot also choose an item in the same touch.
    testCategoryButtons(point);
    testThumbnails(point);
}
