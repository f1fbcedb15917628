// A level's completion rule: a set of steps (phases finished, categories used, tools used)
// that must all be done, in any order; the level completes once, the first time they are.
//
//     Completion done(2, [this] { revealNext(); setParticle(this, centre, true); });
//     done.mark(kTowel);   // ...and later, or earlier:
//     done.mark(kDryer);   // the second one completes; marking again does nothing
//
// Steps are numbered from 0; marking one that is not there logs one line and does nothing.
// A rule of no steps never completes.
#pragma once

#include <functional>
#include <vector>

class Completion {
public:
    Completion(int steps, std::function<void()> onComplete);

    // Marks `step` done; returns true when this mark completed the level.
    bool mark(int step);
    bool marked(int step) const;
    int steps() const { return static_cast<int>(done_.size()); }
    bool complete() const { return complete_; }

private:
    bool inRange(int step) const;

    std::vector<bool> done_;
    std::function<void()> onComplete_;
    bool complete_ = false;
};
