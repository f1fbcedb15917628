// What the window makes of SDL's events: mouse as finger 0, real fingers, cancels when the
// pointer leaves or focus goes, the back keys, background/foreground, resize and quit.
#include "sdl/event_mapper.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kite {
namespace {

// Mouse positions are already in pixels of this window, so x runs from 0 to 767 and 768 is
// outside. Finger positions are fractions of it: 0.5, 0.25 becomes 384, 256.
constexpr Size kWindow{768, 1024};

// The defaults describe the left button of a real mouse. SDL marks mouse events it makes from
// touches with SDL_TOUCH_MOUSEID in `which`, and the cases pass that to check that one touch is
// not reported twice.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event down(int x, int y) { return mouseButton(SDL_MOUSEBUTTONDOWN, x, y); }
SDL_Event up(int x, int y) { return mouseButton(SDL_MOUSEBUTTONUP, x, y); }
// No button state is filled in, so whether a motion is a drag has to come from the mapper's memory
// of an earlier press.
SDL_Event motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// x and y are fractions of the window from 0 to 1, as SDL reports fingers, and not pixels like the
// mouse helpers.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event windowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}
SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// Turns an event into one line of text so that whole sequences can be compared and read in a
// failure. Keys are recognised before the phase is looked at, as the phase describes touches.
std::string describe(const WindowEvent& e) {
    std::ostringstream s;
    switch (e.kind) {
    case WindowEvent::Kind::Background: return "background";
    case WindowEvent::Kind::Foreground: return "foreground";
    case WindowEvent::Kind::Quit: return "quit";
    case WindowEvent::Kind::Resized:
        s << "resized " << e.size.width << "x" << e.size.height;
        return s.str();
    case WindowEvent::Kind::Input: break;
    }
    if (e.input.type == InputEvent::Type::KeyReleased) {
        s << "key " << e.input.keyCode;
        return s.str();
    }
    // Indexed by the numeric value of the phase, so the words must stay in the order of that
    // enumeration.
    static const char* const phases[] = {"down", "move", "up", "cancel"};
    s << phases[static_cast<int>(e.input.phase)] << " " << e.input.id << " " << e.input.location.x << ","
      << e.input.location.y;
    return s.str();
}

struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    // The complete output in order; an empty list means that the events must produce nothing.
    std::vector<std::string> expected;
};

class EventMapperTest : public testing::TestWithParam<Case> {};

TEST_P(EventMapperTest, Translates) {
    EventMapper mapper;
    std::vector<WindowEvent> out;
    // One mapper serves the whole case because presses, finger ids and the background state carry
    // over between events. Output gathers in `out`, and a single event may add none or several:
    // losing focus with the mouse and a finger down adds two cancels.
    for (const SDL_Event& e : GetParam().events) mapper.translate(e, kWindow, out);
    std::vector<std::string> seen;
    for (const WindowEvent& e : out) seen.push_back(describe(e));
    EXPECT_EQ(seen, GetParam().expected);
}

// A cancel reports the last position inside the window: after a press at 10,20, a motion to -1,40
// gives "cancel 0 10,20", and later motions and releases give nothing. Fingers take the lowest
// free id from 1, as 0 is the mouse: 900 becomes 1, 901 becomes 2, and once 900 lifts, 902 becomes
// 1. Minimised and hidden together give one background, and restored and shown one foreground.
const Case kCases[] = {
    {"click_and_drag", {down(10, 20), motion(15, 25), up(16, 26)},
     {"down 0 10,20", "move 0 15,25", "up 0 16,26"}},
    {"motion_without_button_is_nothing", {motion(5, 5), up(5, 5)}, {}},
    {"other_buttons_are_nothing",
     {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT)},
     {}},
    {"mouse_made_from_touch_is_ignored",
     {mouseButton(SDL_MOUSEBUTTONDOWN, 3, 4, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), motion(5, 6, SDL_TOUCH_MOUSEID),
      mouseButton(SDL_MOUSEBUTTONUP, 3, 4, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
     {}},
    {"pointer_leaving_cancels", {down(10, 20), motion(30, 40), windowEvent(SDL_WINDOWEVENT_LEAVE), motion(31, 41), up(31, 41)},
     {"down 0 10,20", "move 0 30,40", "cancel 0 30,40"}},
    {"drag_out_of_the_window_cancels", {down(10, 20), motion(-1, 40), motion(5, 5), up(5, 5)},
     {"down 0 10,20", "cancel 0 10,20"}},
    {"drag_past_the_far_edge_cancels", {down(10, 20), motion(768, 40)}, {"down 0 10,20", "cancel 0 10,20"}},
    {"leave_without_a_touch_is_nothing", {windowEvent(SDL_WINDOWEVENT_LEAVE)}, {}},
    {"focus_lost_cancels_mouse_and_fingers",
     {down(1, 2), finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
      finger(SDL_FINGERUP, 77, 0.5f, 0.5f), up(1, 2)},
     {"down 0 1,2", "down 1 384,512", "cancel 0 1,2", "cancel 1 384,512"}},
    {"fingers_in_window_pixels_with_small_ids",
     {finger(SDL_FINGERDOWN, 900, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 901, 0.25f, 0.5f),
      finger(SDL_FINGERMOTION, 900, 0.75f, 0.25f), finger(SDL_FINGERUP, 900, 0.75f, 0.25f),
      finger(SDL_FINGERDOWN, 902, 0.0f, 1.0f), finger(SDL_FINGERUP, 901, 0.25f, 0.5f)},
     {"down 1 384,256", "down 2 192,512", "move 1 576,256", "up 1 576,256", "down 1 0,1024", "up 2 192,512"}},
    {"finger_never_seen_down_is_ignored", {finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f), finger(SDL_FINGERUP, 5, 0.1f, 0.1f)},
     {}},
    {"back_keys_on_release",
     {key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_BACKSPACE),
      key(SDL_KEYUP, SDLK_AC_BACK), key(SDL_KEYUP, SDLK_a), key(SDL_KEYUP, SDLK_RETURN)},
     {"key 6", "key 6", "key 6"}},
    {"minimise_is_background_once_restore_is_foreground",
     {windowEvent(SDL_WINDOWEVENT_SHOWN), down(4, 4), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
      windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_SHOWN)},
     {"down 0 4,4", "cancel 0 4,4", "background", "foreground"}},
    {"resize_and_quit", {windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 600), quit()},
     {"resized 1024x600", "quit"}},
};

// The case's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EventMapperTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

} // namespace
} // namespace kite
