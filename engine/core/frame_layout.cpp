// The frame's size from the surface's aspect, clamped to the limits, then centred.
#include "core/frame_layout.h"

#include <algorithm>
#include <cmath>

namespace kite {
namespace {

// The floor of 1 keeps a side from becoming zero, so the aspect's division below stays defined.
int wholePixels(float v) { return std::max(1, static_cast<int>(std::floor(v))); }

} // namespace

FrameLayout layoutFrame(Size window, int largestSide) {
    FrameLayout layout;
    layout.window = {std::max(window.width, 1.0f), std::max(window.height, 1.0f)};
    const float longest = std::max(layout.window.width, layout.window.height);
    if (largestSide > 0 && longest > static_cast<float>(largestSide))
        layout.surfacePerWindow = static_cast<float>(largestSide) / longest;
    // Rounded first, so that a scaled side a hair under a whole number doesn't lose a pixel to the
    // floor.
    const int sw = wholePixels(std::round(layout.window.width * layout.surfacePerWindow));
    const int sh = wholePixels(std::round(layout.window.height * layout.surfacePerWindow));
    layout.surface = {static_cast<float>(sw), static_cast<float>(sh)};

    // Rounded down, so that the frame's aspect never passes a limit.
    int fw = sw, fh = sh;
    const float aspect = static_cast<float>(sw) / static_cast<float>(sh);
    // For a 1001x801 surface the aspect is about 1.25, so fw is 801 * 0.64 = 512.64, cut to 512.
    if (aspect > kWidestFrameAspect) fw = std::min(sw, wholePixels(static_cast<float>(sh) * kWidestFrameAspect));
    if (aspect < kNarrowestFrameAspect)
        fh = std::min(sh, wholePixels(static_cast<float>(sw) / kNarrowestFrameAspect));
    // Integer halving leaves an odd spare pixel on the right or bottom: 1001 - 512 = 489 gives x0
    // = 244 and a right band of 245.
    layout.frame.x0 = (sw - fw) / 2;
    layout.frame.y0 = (sh - fh) / 2;
    layout.frame.x1 = layout.frame.x0 + fw;
    layout.frame.y1 = layout.frame.y0 + fh;
    return layout;
}

bool FrameLayout::hasBands() const {
    // The far sides are tested too, because a single spare pixel leaves x0 or y0 at 0.
    return frame.x0 > 0 || frame.y0 > 0 || static_cast<float>(frame.x1) < surface.width ||
           static_cast<float>(frame.y1) < surface.height;
}

Vec2 FrameLayout::windowToScreen(Vec2 windowPoint) const {
    // Scaled before the shift, since the frame's corner is in surface pixels; screenToWindow
    // undoes the two steps in reverse.
    return windowPoint * surfacePerWindow - Vec2{static_cast<float>(frame.x0), static_cast<float>(frame.y0)};
}

Vec2 FrameLayout::screenToWindow(Vec2 screenPoint) const {
    return (screenPoint + Vec2{static_cast<float>(frame.x0), static_cast<float>(frame.y0)}) / surfacePerWindow;
}

} // namespace kite
