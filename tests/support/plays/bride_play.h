// Runner scripts that play the bride's makeup and dress-up levels as a player would, from
// the levels' own places: each call taps what it takes to get there (page arrows, the
// close button) and waits until the next tap can take.
//
//     const std::string script = MakeupPlay().choose(2, 4).choose(7, 2).script;
#pragma once

#include "levels/dressup_view.h"
#include "levels/makeup_view.h"
#include "script_text.h"

#include <string>


// How long each kind of tap keeps its target busy before the next tap.
inline constexpr float kArrowSettles = 0.45f;      // the arrow's bounce
inline constexpr float kThumbnailsGrow = 0.9f;     // a page of thumbnails growing in
inline constexpr float kPanelSlidesIn = 1.1f;      // the slide with touches held off
inline constexpr float kChoiceSettles = 0.5f;      // the thumbnail's bounce

inline kite::Vec2 makeupCategoryButton(int category) {
    const kite::Vec2 p = MakeupView::kCategoryTable.at(static_cast<size_t>(category - 1)).button;
    return {p.x, p.y - kTallOffset};
}
inline kite::Vec2 makeupItemSlot(int item) {
    return MakeupView::kItemSlots.at(static_cast<size_t>((item - 1) % 3));
}

struct MakeupPlay {
    std::string script = waitFor(MakeupView::kValues.registrationDelay + 0.1f);
    int categoryPage = 0;
    int itemPage = 0;
    bool panelIn = false;

    MakeupPlay& categoryPageTo(int page) {
        for (; categoryPage < page; ++categoryPage)
            script += tapAt(MakeupView::kCategoryNextArrow) + waitFor(kArrowSettles);
        for (; categoryPage > page; --categoryPage)
            script += tapAt(MakeupView::kCategoryPreviousArrow) + waitFor(kArrowSettles);
        return *this;
    }
    MakeupPlay& open(int category) {
        categoryPageTo((category - 1) / MakeupView::kCategoriesPerPage);
        script += tapAt(makeupCategoryButton(category)) + waitFor(panelIn ? kThumbnailsGrow : kPanelSlidesIn);
        panelIn = true;
        itemPage = 0;
        return *this;
    }
    MakeupPlay& itemPageTo(int page) {
        for (; itemPage < page; ++itemPage) script += tapAt(MakeupView::kItemDownArrow) + waitFor(kThumbnailsGrow);
        for (; itemPage > page; --itemPage) script += tapAt(MakeupView::kItemUpArrow) + waitFor(kThumbnailsGrow);
        return *this;
    }
    // Item `item` of the category open.
    MakeupPlay& pick(int item) {
        itemPageTo((item - 1) / 3);
        script += tapAt(makeupItemSlot(item)) + waitFor(kChoiceSettles);
        return *this;
    }
    MakeupPlay& choose(int category, int item) { return open(category).pick(item); }
    MakeupPlay& then(const std::string& more) {
        script += more;
        return *this;
    }
};

inline const kite::Vec2 kMakeupMenu = tallButton(MakeupView::kChrome.menu);
inline const kite::Vec2 kMakeupNext = tallButton(MakeupView::kChrome.next);
inline const kite::Vec2 kDressupMenu = tallButton(DressupView::kChrome.menu);
inline const kite::Vec2 kDressupNext = tallButton(DressupView::kChrome.next);
inline constexpr float kClosing = 0.6f;

struct DressupPlay {
    std::string script = waitFor(DressupView::kValues.registrationDelay + 0.1f);
    int categoryPage = 0;
    int itemPage = 0;
    bool itemsShown = false;

    DressupPlay& close() {
        if (!itemsShown) return *this;
        script += tapAt(DressupView::kClose) + waitFor(kClosing);
        itemsShown = false;
        return *this;
    }
    DressupPlay& categoryPageTo(int page) {
        close();
        for (; categoryPage < page; ++categoryPage)
            script += tapAt(DressupView::kCategoryDownArrow) + waitFor(kArrowSettles);
        for (; categoryPage > page; --categoryPage)
            script += tapAt(DressupView::kCategoryUpArrow) + waitFor(kArrowSettles);
        return *this;
    }
    DressupPlay& open(int category) {
        categoryPageTo(category <= 4 ? 0 : 1);
        script += tapAt(DressupView::kCategoryPositions.at(static_cast<size_t>(category - 1))) + waitFor(kPanelSlidesIn);
        itemsShown = true;
        itemPage = 0;
        return *this;
    }
    DressupPlay& itemPageTo(int page) {
        for (; itemPage < page; ++itemPage) script += tapAt(DressupView::kItemDownArrow) + waitFor(kThumbnailsGrow);
        for (; itemPage > page; --itemPage) script += tapAt(DressupView::kItemUpArrow) + waitFor(kThumbnailsGrow);
        return *this;
    }
    DressupPlay& pick(int item) {
        itemPageTo((item - 1) / 4);
        script += tapAt(DressupView::kSlots.at(static_cast<size_t>((item - 1) % 4))) + waitFor(kChoiceSettles);
        return *this;
    }
    DressupPlay& choose(int category, int item) { return open(category).pick(item); }
    DressupPlay& then(const std::string& more) {
        script += more;
        return *this;
    }
};
