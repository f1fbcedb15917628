// A page index with its two arrows: the level screen's pictures, the dress-up panels' item
// and category pages, the spa's tool pages. At an end the arrow that cannot go on is dimmed
// (opacity 150) unless the pages wrap round.
//
//     Pager pages(5);                            // pages 0..4
//     pages.step(+1);                            // after the next arrow's tap
//     pages.showEnds(previousArrow, nextArrow);  // 150 at an end, else 255
#pragma once

#include "kite.h"

#include <cstdint>

class Pager {
public:
    static constexpr std::uint8_t kActive = 255;
    static constexpr std::uint8_t kDimmed = 150;

    explicit Pager(int pageCount = 1, bool wraps = false);

    int page() const { return page_; }
    int lastPage() const { return count_ - 1; }
    bool atFirst() const { return page_ == 0; }
    bool atLast() const { return page_ == count_ - 1; }
    void setPage(int page);
    // One page on or back; past an end it wraps round or stays.
    void step(int delta);

    // The arrows' opacities for the current page; a null arrow is left alone.
    void showEnds(kite::Sprite* previous, kite::Sprite* next) const;

private:
    int count_ = 1;
    bool wraps_ = false;
    int page_ = 0;
};
