// The area two drawings of a surface differ in.
#include "draw/held_drawing.h"

#include <algorithm>
#include <cmath>

namespace kite {
namespace {

void add(PixelRect& area, const PixelRect& box) {
    if (box.empty()) return;
    if (area.empty()) {
        area = box;
        return;
    }
    area = {std::min(area.x0, box.x0), std::min(area.y0, box.y0), std::max(area.x1, box.x1),
            std::max(area.y1, box.y1)};
}

} // namespace

PixelRect reachOf(const HeldOp& op, int width, int height) {
    if (op.clear) return {0, 0, width, height};
    float x0 = op.quad.corners[0].x, x1 = x0, y0 = op.quad.corners[0].y, y1 = y0;
    for (const Vec2& c : op.quad.corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    // Clamped while still a float, since converting one beyond int's range is undefined.
    const auto clampTo = [](float v, int limit) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit)));
    };
    // On a surface 100 wide, corners from x 10.5 to 20.2 give 9 and 22; a quad far off one side
    // shrinks to zero width.
    return {clampTo(std::floor(x0) - 1, width), clampTo(std::floor(y0) - 1, height),
            clampTo(std::ceil(x1) + 1, width), clampTo(std::ceil(y1) + 1, height)};
}

PixelRect changedArea(const HeldDrawing& before, const HeldDrawing& now, int width, int height) {
    const size_t shorter = std::min(before.size(), now.size());
    size_t head = 0;
    while (head < shorter && before[head] == now[head]) ++head;
    // The tail may not overlap the head: going from A A to A, head is 1 and tail must stay 0, or
    // the dropped A would go unnoticed.
    size_t tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
    PixelRect area;
    // The old operations count too, since the place a moved sprite left must be drawn again.
    for (size_t i = head; i < before.size() - tail; ++i) add(area, reachOf(before[i], width, height));
    for (size_t i = head; i < now.size() - tail; ++i) add(area, reachOf(now[i], width, height));
    return area;
}

} // namespace kite
