// SDL events to engine events: the mouse as finger 0, touch-screen fingers, the back key,
// window life (minimise = background) and resizes.
#include "sdl/event_mapper.h"

namespace kite {

// Turns one SDL event at a time into zero or more window events, appended in the order the engine
// should see them. The mapper remembers the pressed mouse, the fingers that are down and whether
// the window is in the background, so that a move, release or cancel is sent only for a touch
// whose press was sent. Losing focus or going to the background cancels the touches first, and
// what SDL still reports for them is then dropped until a new press.
std::optional<int> engineKeyCode(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return kBackKey;
    default:
        return std::nullopt;
    }
}

namespace {

// The far edges are outside: in a window 800 wide, x = 799 is inside and x = 800 is not.
bool insideWindow(Vec2 p, Size window) {
    return p.x >= 0 && p.y >= 0 && p.x < window.width && p.y < window.height;
}

} // namespace

void EventMapper::translate(const SDL_Event& event, Size windowPixels, std::vector<WindowEvent>& out) {
    switch (event.type) {
    case SDL_QUIT:
        out.push_back({WindowEvent::Kind::Quit, {}, {}});
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        // Cancels come before the background event, so no touch is left down while the game is
        // away.
        cancelAll(out);
        enterBackground(out);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        enterForeground(out);
        break;
    case SDL_WINDOWEVENT:
        onWindowEvent(event.window, out);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        if (mouseDown_) cancelMouse(out);   // its release went elsewhere
        mouseDown_ = true;
        mouseLocation_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
        touch(out, TouchPhase::Down, kMouseTouchId, mouseLocation_);
        break;
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        const Vec2 p{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
        if (!insideWindow(p, windowPixels)) {
            // The cancel carries the last position inside the window, since mouseLocation_ is not
            // yet updated. Further motion is ignored until the next press.
            cancelMouse(out);
            break;
        }
        mouseLocation_ = p;
        touch(out, TouchPhase::Move, kMouseTouchId, p);
        break;
    }
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        // The press was already cancelled, so this release has no touch to end.
        if (!mouseDown_) break;
        mouseDown_ = false;
        mouseLocation_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
        touch(out, TouchPhase::Up, kMouseTouchId, mouseLocation_);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        onFinger(event.tfinger, windowPixels, out);
        break;
    // Keys act on release, so the repeated key-downs of a held key send nothing.
    case SDL_KEYUP:
        if (const auto code = engineKeyCode(event.key.keysym.sym)) {
            WindowEvent e;
            e.input.type = InputEvent::Type::KeyReleased;
            e.input.keyCode = *code;
            out.push_back(e);
        }
        break;
    default:
        break;
    }
}

void EventMapper::onWindowEvent(const SDL_WindowEvent& event, std::vector<WindowEvent>& out) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        out.push_back({WindowEvent::Kind::Resized, {},
                       {static_cast<float>(event.data1), static_cast<float>(event.data2)}});
        break;
    case SDL_WINDOWEVENT_LEAVE:
        // Only the mouse is cancelled here; fingers carry on until they lift or cancelAll runs.
        cancelMouse(out);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        cancelAll(out);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    // One minimise may bring several of these events; enterBackground reports the first and
    // ignores the rest.
    case SDL_WINDOWEVENT_HIDDEN:
        cancelAll(out);
        enterBackground(out);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        enterForeground(out);
        break;
    default:
        break;
    }
}

void EventMapper::onFinger(const SDL_TouchFingerEvent& event, Size windowPixels,
                           std::vector<WindowEvent>& out) {
    // Finger positions come normalised to the window.
    const Vec2 p{event.x * windowPixels.width, event.y * windowPixels.height};
    auto it = fingers_.find(event.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        // A second press for a finger already down is ignored, so it keeps its id.
        if (it != fingers_.end()) return;
        // The smallest id not in use, as a phone numbers its pointers.
        int id = 1;
        // A pass that raised the id must be followed by another, because the map is ordered by
        // SDL's id and not ours. With ids met in the order 2, 1: the first pass moves 1 to 2, the
        // second moves 2 to 3, the third finds 3 free. With 1 and 3 held, the result is 2.
        for (bool taken = true; taken; ) {
            taken = false;
            for (const auto& [sdlId, finger] : fingers_) {
                if (finger.id == id) { ++id; taken = true; }
            }
        }
        fingers_.emplace(event.fingerId, Finger{id, p});
        touch(out, TouchPhase::Down, id, p);
        return;
    }
    if (it == fingers_.end()) return;   // cancelled earlier, or began before we looked
    // Stored so that a later cancel reports where the finger last was.
    it->second.location = p;
    if (event.type == SDL_FINGERMOTION) {
        touch(out, TouchPhase::Move, it->second.id, p);
    } else {
        touch(out, TouchPhase::Up, it->second.id, p);
        // Erasing frees the id for the next finger that goes down.
        fingers_.erase(it);
    }
}

void EventMapper::touch(std::vector<WindowEvent>& out, TouchPhase phase, int id, Vec2 location) {
    // The kind is left at its default, Input.
    WindowEvent e;
    e.input.type = InputEvent::Type::Touch;
    e.input.phase = phase;
    e.input.id = id;
    e.input.location = location;
    out.push_back(e);
}

void EventMapper::cancelMouse(std::vector<WindowEvent>& out) {
    if (!mouseDown_) return;
    mouseDown_ = false;
    touch(out, TouchPhase::Cancel, kMouseTouchId, mouseLocation_);
}

void EventMapper::cancelAll(std::vector<WindowEvent>& out) {
    cancelMouse(out);
    for (const auto& [sdlId, finger] : fingers_) touch(out, TouchPhase::Cancel, finger.id, finger.location);
    // Emptied after the cancels, so later motion or release of these fingers finds no entry and is
    // dropped.
    fingers_.clear();
}

void EventMapper::enterBackground(std::vector<WindowEvent>& out) {
    if (background_) return;
    background_ = true;
    out.push_back({WindowEvent::Kind::Background, {}, {}});
}

void EventMapper::enterForeground(std::vector<WindowEvent>& out) {
    // Restored, shown and maximised also arrive when the window was never in the background; those
    // send nothing.
    if (!background_) return;
    background_ = false;
    out.push_back({WindowEvent::Kind::Foreground, {}, {}});
}

} // namespace kite
