// Where the game's screen sits in a window of any shape. The game is laid out for a portrait
// screen of 3:5, where its pictures draw true; the frame is that screen scaled uniformly,
// with an aspect kept between 9:16 and 16:25 (no picture more than 1/15 off its own
// proportions), as large as that allows and centred. What the frame leaves of the window
// is bands: above and below on tall phones, at the sides on tablets and wide windows.
// Portrait only: a landscape window gets the portrait frame with bands at the sides.
//
//     const kite::FrameLayout layout = kite::layoutFrame({1080, 2340});   // a 9:19.5 phone
//     engine.setWindowSize(layout.screen());       // 1080x1920; bands of 210 above and below
//     Vec2 p = layout.windowToScreen(touch);        // a point in a band lies off the screen
//
// Backend-neutral: the desktop window and the web page both place the game with it.
#pragma once

#include "core/geometry.h"
#include "core/render_types.h"

namespace kite {

// Frame aspects (width over height): where pictures draw true, and the limits either side.
inline constexpr float kTrueFrameAspect = 3.0f / 5.0f;
inline constexpr float kNarrowestFrameAspect = 9.0f / 16.0f;
inline constexpr float kWidestFrameAspect = 16.0f / 25.0f;

struct FrameLayout {
    Size window;             // the window, in the units its pointer events come in
    Size surface;            // the pixels drawn for the window: frame and bands
    float surfacePerWindow = 1;   // surface pixels per window unit
    PixelRect frame;         // the game's screen within the surface

    // The game's screen in pixels: the frame's size.
    Size screen() const {
        return {static_cast<float>(frame.x1 - frame.x0), static_cast<float>(frame.y1 - frame.y0)};
    }
    bool hasBands() const;
    // A window point (y down) as a point of the game's screen (y down); a point in a band
    // lies outside [0, width) x [0, height).
    Vec2 windowToScreen(Vec2 windowPoint) const;
    Vec2 screenToWindow(Vec2 screenPoint) const;
};

// The layout for a window. A positive `largestSide` caps the surface: a window larger on a
// side is drawn at that size, scaled down uniformly (the window shows it stretched back).
FrameLayout layoutFrame(Size window, int largestSide = 0);

} // namespace kite
