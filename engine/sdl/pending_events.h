// The window's events on their way to the engine, one touch or key per frame as the runner
// replays them. The wait is bounded: moves of one finger that pile up are merged into the
// latest, and past a couple of events the oldest whole tap still waiting (its press to its
// lift) is dropped, so a back key pressed after a burst of clicks takes effect within a
// few frames. Keys, going to the background and coming back are never dropped, nor the
// lift of a finger already down. Use:
//
//     PendingEvents pending;
//     for (const WindowEvent& e : translated) pending.add(e);
//     while (auto next = pending.take()) { deliver(*next); if (is a touch or key) break; }
#pragma once

#include "sdl/event_mapper.h"

#include <cstddef>
#include <deque>
#include <optional>

namespace kite {

class PendingEvents {
public:
    // Taps beyond this many waiting events are dropped, oldest first.
    static constexpr size_t kMostWaiting = 2;

    void add(const WindowEvent& e);
    std::optional<WindowEvent> take();
    size_t size() const { return queue_.size(); }

private:
    bool dropOldestTap();
    std::deque<WindowEvent> queue_;
};

} // namespace kite
