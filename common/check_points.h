// Invisible check points that measure how much of a picture a painting stroke has passed
// over. Each point is a brush-sized sprite at a fixed place; its opacity is its mark
// (0 = not covered yet, 1 = covered, still practically invisible).
//
//     CheckPoints points(*this, "brush.png", positions, 15, 31);
//     points.onMark = [](int count) { kite::log("level done count%d", count); };
//     points.onComplete = [this] { ... };          // when the count reaches 31
//     points.cover(canvas.brush()->boundingBox());  // after each stamped move
//     points.coverPoint(touchPoint);               // or where the finger is
//     points.reset();                              // stroke abandoned
//
// Points are numbered from 1, as the level data lists them.
#pragma once

#include "kite.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

class CheckPoints {
public:
    // Adds one sprite per position to `parent` at `depth`, opacity 0. `completeAt` is the
    // covered count at which onComplete runs.
    CheckPoints(kite::Node& parent, const std::string& file, std::span<const kite::Vec2> positions,
                int depth, int completeAt);

    int size() const { return static_cast<int>(points_.size()); }
    kite::Sprite* at(int number) const { return points_.at(static_cast<size_t>(number - 1)); }
    bool marked(int number) const { return at(number)->opacity() != 0; }

    // Points marked since the last reset; the owner may set it (for instance past
    // completeAt, so that nothing more in this stroke can complete).
    int count() const { return count_; }
    void setCount(int count) { count_ = count; }

    // Marks, in number order, every unmarked point whose box intersects `box`. After each
    // mark the count grows by one, onMark(count) runs, and onComplete runs when the count
    // now equals completeAt.
    void cover(const kite::Rect& box);
    // The same for the points whose box contains `point` (a fingertip rather than a brush).
    void coverPoint(kite::Vec2 point);
    // Clears every mark and the count.
    void reset();

    std::function<void(int count)> onMark;
    std::function<void()> onComplete;

private:
    void markWhere(const std::function<bool(const kite::Rect& pointBox)>& hit);

    std::vector<kite::Sprite*> points_;
    int completeAt_ = 0;
    int count_ = 0;
};
