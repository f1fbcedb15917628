// The drawing view: the window's size in pixels and the design resolution stretched onto
// it. Exact fit stretches the design rectangle to the whole window in each direction
// independently (no borders, no cropping, aspect ratio not kept).
// View coordinates are window pixels with the origin at the top left; design coordinates
// have the origin at the bottom left.
#pragma once

#include "core/geometry.h"

#include <string>

namespace kite {

class View {
public:
    View(std::string name, Size windowPixels)
        : name_(std::move(name)), window_(windowPixels), design_(windowPixels) {}

    const std::string& name() const { return name_; }
    Size windowSize() const { return window_; }
    void setWindowSize(Size pixels) { window_ = pixels; }
    void setDesignResolutionExactFit(Size design) { design_ = design; }
    Size designSize() const { return design_; }

    Vec2 viewToDesign(Vec2 v) const {
        return {v.x * design_.width / window_.width,
                design_.height - v.y * design_.height / window_.height};
    }
    Vec2 designToView(Vec2 d) const {
        return {d.x * window_.width / design_.width,
                (design_.height - d.y) * window_.height / design_.height};
    }
    // Design space to window pixels (y down), for drawing the frame.
    Affine designToPixels() const {
        const float sx = window_.width / design_.width, sy = window_.height / design_.height;
        return {sx, 0, 0, -sy, 0, window_.height};
    }

private:
    std::string name_;
    Size window_;
    Size design_;
};

} // namespace kite
