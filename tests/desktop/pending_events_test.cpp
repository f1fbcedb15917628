// The window's wait for events: moves merged, a burst of taps cut to the last few so a back
// key after it is taken within frames, and what must not be lost kept.
#include "sdl/pending_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kite {
namespace {

// Finger 0 at x 10 unless told otherwise. The kind keeps its default, which drain() has to see as
// neither background nor foreground.
WindowEvent touch(TouchPhase phase, int id = 0, float x = 10) {
    WindowEvent e;
    e.input.type = InputEvent::Type::Touch;
    e.input.phase = phase;
    e.input.id = id;
    e.input.location = {x, 20};
    return e;
}

WindowEvent key(int code) {
    WindowEvent e;
    e.input.type = InputEvent::Type::KeyReleased;
    e.input.keyCode = code;
    return e;
}

WindowEvent lifecycle(WindowEvent::Kind kind) {
    WindowEvent e;
    e.kind = kind;
    return e;
}

// Each waiting event as a word: down0, move0@x, up0, cancel0, key6, background, foreground.
std::vector<std::string> drain(PendingEvents& pending) {
    std::vector<std::string> words;
    while (const auto e = pending.take()) {
        // The kind is looked at first, since lifecycle events leave their input unset and would
        // otherwise be read as a key or a touch.
        if (e->kind == WindowEvent::Kind::Background) { words.push_back("background"); continue; }
        if (e->kind == WindowEvent::Kind::Foreground) { words.push_back("foreground"); continue; }
        if (e->input.type == InputEvent::Type::KeyReleased) { words.push_back("key" + std::to_string(e->input.keyCode)); continue; }
        // Indexed by the enum's value, so the words must stand in the order of TouchPhase's
        // members.
        const char* phase[] = {"down", "move", "up", "cancel"};
        std::string word = phase[static_cast<int>(e->input.phase)] + std::to_string(e->input.id);
        // Only moves show their x, so a merge can be seen to keep the latest position. The x of 30
        // given to a down below is therefore not checked.
        if (e->input.phase == TouchPhase::Move) word += "@" + std::to_string(static_cast<int>(e->input.location.x));
        words.push_back(word);
    }
    return words;
}

TEST(PendingEvents, ABurstOfClicksLeavesTheBackKeyNext) {
    PendingEvents pending;
    // Every down has its up, so whole taps can go without leaving a finger pressed. Not even the
    // last tap stays ahead of the key.
    for (int i = 0; i < 1000; ++i) {
        pending.add(touch(TouchPhase::Down));
        pending.add(touch(TouchPhase::Up));
    }
    pending.add(key(6));
    EXPECT_EQ(drain(pending), (std::vector<std::string>{"key6"}));
}

// In these cases a finished tap survives only when nothing else waits with it: down and up stay as
// a pair, but a lift, a later touch or a background beside them costs the tap. An up whose down is
// not waiting, or a down not yet lifted, has no partner to go with; losing that up would leave its
// finger pressed.
TEST(PendingEvents, KeepsWhatCannotBeDropped) {
    const struct {
        const char* name;
        // Everything is added before anything is taken; the list below is what drain() then gives,
        // oldest first.
        std::vector<WindowEvent> added;
        std::vector<std::string> waiting;
    } cases[] = {
        {"moves of one finger merge into the latest",
         {touch(TouchPhase::Down), touch(TouchPhase::Move, 0, 11), touch(TouchPhase::Move, 0, 12)},
         {"down0", "move0@12"}},
        {"every key of a burst of keys", {key(6), key(6), key(6), key(6)}, {"key6", "key6", "key6", "key6"}},
        {"the lift of a finger already down, behind other taps",
         {touch(TouchPhase::Up, 1), touch(TouchPhase::Down), touch(TouchPhase::Up), touch(TouchPhase::Down),
          touch(TouchPhase::Up)},
         {"up1"}},
        {"a press still held, though taps came before it",
         {touch(TouchPhase::Down), touch(TouchPhase::Up), touch(TouchPhase::Down, 0, 30),
          touch(TouchPhase::Move, 0, 40)},
         {"down0", "move0@40"}},
        {"a cancelled touch counts as a tap",
         {touch(TouchPhase::Down), touch(TouchPhase::Cancel), touch(TouchPhase::Down, 2), touch(TouchPhase::Up, 2)},
         {"down2", "up2"}},
        {"going to the background, between taps",
         {touch(TouchPhase::Down), touch(TouchPhase::Up), lifecycle(WindowEvent::Kind::Background),
          touch(TouchPhase::Down), touch(TouchPhase::Up)},
         {"background"}},
        {"a tap within the bound", {touch(TouchPhase::Down), touch(TouchPhase::Up)}, {"down0", "up0"}},
        {"hidden and shown before a frame: neither", {lifecycle(WindowEvent::Kind::Background),
                                                      lifecycle(WindowEvent::Kind::Foreground)}, {}},
    };
    for (const auto& c : cases) {
        // A new queue for each case, so no finger or event from one can affect what the next
        // keeps.
        PendingEvents pending;
        for (const WindowEvent& e : c.added) pending.add(e);
        EXPECT_EQ(drain(pending), c.waiting) << c.name;
    }
}

} // namespace
} // namespace kite
