// Check points: marks by opacity, counted per stroke.
#include "common/check_points.h"

// Lays out transparent sprites and uses their opacity as the mark. cover() and coverPoint() differ
// only in the box test they hand to markWhere(), which counts new marks and calls the owner back
// until reset() starts a new stroke.
CheckPoints::CheckPoints(kite::Node& parent, const std::string& file,
                         std::span<const kite::Vec2> positions, int depth, int completeAt)
    : completeAt_(completeAt) {
    points_.reserve(positions.size());
    for (kite::Vec2 p : positions) {
        kite::Sprite* point = parent.addChild(kite::Sprite::create(file), depth);
        point->setOpacity(0);
        point->setPosition(p);
        points_.push_back(point);
    }
}

void CheckPoints::cover(const kite::Rect& box) {
    markWhere([&box](const kite::Rect& point) { return box.intersects(point); });
}

void CheckPoints::coverPoint(kite::Vec2 at) {
    markWhere([at](const kite::Rect& point) { return point.contains(at); });
}

void CheckPoints::markWhere(const std::function<bool(const kite::Rect& pointBox)>& hit) {
    for (kite::Sprite* point : points_) {
        // The opacity test keeps a point from counting twice in one stroke.
        if (point->opacity() != 0 || !hit(point->boundingBox())) continue;
        point->setOpacity(1);
        ++count_;
        if (onMark) onMark(count_);
        // Equality makes this run on the step from 30 to 31 when completeAt is 31, not on later
        // marks. count_ is read again after onMark, so a setCount() made there takes effect.
        if (count_ == completeAt_ && onComplete) onComplete();
    }
}

void CheckPoints::reset() {
    count_ = 0;
    for (kite::Sprite* point : points_) point->setOpacity(0);
}
