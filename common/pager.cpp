// The page index and its arrows.
#include "common/pager.h"

#include <algorithm>

// Keeps a page index between 0 and count - 1 and derives the arrows' opacities from it. A count
// below 1 becomes 1, so step's modulo never divides by zero.
Pager::Pager(int pageCount, bool wraps) : count_(std::max(pageCount, 1)), wraps_(wraps) {}

void Pager::setPage(int page) { page_ = std::clamp(page, 0, count_ - 1); }

void Pager::step(int delta) {
    if (wraps_) {
        // The second % lifts a negative remainder: page 0 of 5 with delta -1 gives -1, then 4.
        page_ = ((page_ + delta) % count_ + count_) % count_;
    } else {
        setPage(page_ + delta);
    }
}

void Pager::showEnds(kite::Sprite* previous, kite::Sprite* next) const {
    if (previous != nullptr) previous->setOpacity(!wraps_ && atFirst() ? kDimmed : kActive);
    if (next != nullptr) next->setOpacity(!wraps_ && atLast() ? kDimmed : kActive);
}
