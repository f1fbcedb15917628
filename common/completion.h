// A level's completion rule: a set of steps (phases finished, categories used, tools used)
// that must all be done, in any order; the level completes once, the first time they are.
//
//     Completion done(kToolCount<StageTool>, [this] { revealNext(); });
//     done.mark(StageTool::Flowers);   // ...and later, or earlier, the others:
//     done.mark(StageTool::Camera);    // the last one completes; marking again does nothing
//
// Steps are the level's tools (tool_id.h), numbered from 0 as the tool tray numbers them;
// marking one that is not there logs one line and does nothing. A rule of no steps never
// completes.
#pragma once

#include "common/tool_id.h"

#include <functional>
#include <vector>

class Completion {
public:
    Completion(int steps, std::function<void()> onComplete);

    // Marks `step` done; returns true when this mark completed the level.
    bool mark(ToolId step);
    bool marked(ToolId step) const;
    int steps() const { return static_cast<int>(done_.size()); }
    bool complete() const { return complete_; }

private:
    bool inRange(ToolId step) const;

    std::vector<bool> done_;
    std::function<void()> onComplete_;
    bool complete_ = false;
};
