// Turns SDL's window, mouse, touch and key events into what the engine understands: touches
// in window pixels, the back key, background/foreground, resizes and quit.
//
// The left mouse button is finger 0; real touch-screen fingers get ids from 1 up. SDL's
// mouse events synthesised from touches are ignored (the touches arrive themselves). A
// touch still down when the pointer leaves the window or the window loses focus is
// cancelled. Use:
//
//     EventMapper mapper;
//     std::vector<WindowEvent> out;
//     while (SDL_PollEvent(&e)) mapper.translate(e, windowPixels, out);
#pragma once

#include "core/geometry.h"
#include "core/input.h"

#include <SDL.h>

#include <map>
#include <optional>
#include <vector>

namespace kite {

struct WindowEvent {
    enum class Kind { Input, Background, Foreground, Resized, Quit };
    Kind kind = Kind::Input;
    InputEvent input;   // Kind::Input
    Size size;          // Kind::Resized: the new window size in pixels
};

// The engine's key code for an SDL key, or nothing for keys the game does not use.
// Escape, Backspace and Android's back key are the back key.
std::optional<int> engineKeyCode(SDL_Keycode key);

class EventMapper {
public:
    static constexpr int kMouseTouchId = 0;

    // Appends what `event` means to `out`; `windowPixels` is the window's current size.
    void translate(const SDL_Event& event, Size windowPixels, std::vector<WindowEvent>& out);

    bool inBackground() const { return background_; }
    bool mouseDown() const { return mouseDown_; }

private:
    void onWindowEvent(const SDL_WindowEvent& event, std::vector<WindowEvent>& out);
    void onFinger(const SDL_TouchFingerEvent& event, Size windowPixels, std::vector<WindowEvent>& out);
    void touch(std::vector<WindowEvent>& out, TouchPhase phase, int id, Vec2 location);
    void cancelMouse(std::vector<WindowEvent>& out);
    void cancelAll(std::vector<WindowEvent>& out);
    void enterBackground(std::vector<WindowEvent>& out);
    void enterForeground(std::vector<WindowEvent>& out);

    bool mouseDown_ = false;
    Vec2 mouseLocation_;
    struct Finger {
        int id;
        Vec2 location;
    };
    std::map<SDL_FingerID, Finger> fingers_;
    bool background_ = false;
};

} // namespace kite
