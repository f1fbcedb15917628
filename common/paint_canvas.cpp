// The painting surface: snapshot into the target, erasing stamps along a finger's path.
#include "common/paint_canvas.h"

#include <algorithm>
#include <cmath>

PaintCanvas::PaintCanvas(kite::Node& layer, const PaintCanvasSpec& spec) {
    const kite::Size design = kite::Engine::current().designSize();
    target_ = layer.addChild(kite::RenderTarget::create(static_cast<int>(design.width),
                                                        static_cast<int>(design.height)),
                             spec.targetDepth);
    target_->setPosition(design.width / 2, design.height / 2);
    target_->clear({0, 0, 0, 0});

    brush_ = layer.addChild(kite::Sprite::create(spec.brushFile), spec.brushDepth);
    brush_->setPosition(100000, 100000);
    brush_->setScale(spec.brushScale);
    brush_->setBlend(spec.brushBlend);
}

void PaintCanvas::snapshot() {
    target_->clear({0, 0, 0, 0});
    target_->begin();
    for (kite::Node* node : snapshotNodes_) target_->drawNode(*node);
    target_->end();
}

void PaintCanvas::clear() { target_->clear({0, 0, 0, 0}); }

namespace {

// The part [lo, hi] of t in [0, 1] for which from + (to - from) * t lies in `area`;
// false when no part does (Liang-Barsky clipping).
bool clipToArea(kite::Vec2 from, kite::Vec2 to, const kite::Rect& area, double& lo, double& hi) {
    lo = 0.0;
    hi = 1.0;
    const double d[2] = {static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y};
    const double p[2] = {from.x, from.y};
    const double min[2] = {area.minX(), area.minY()};
    const double max[2] = {area.maxX(), area.maxY()};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0.0) {
            if (p[axis] < min[axis] || p[axis] > max[axis]) return false;
            continue;
        }
        double t0 = (min[axis] - p[axis]) / d[axis];
        double t1 = (max[axis] - p[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    }
    return lo <= hi;
}

} // namespace

kite::Rect PaintCanvas::stampSegment(kite::Vec2 current, kite::Vec2 previous, kite::Vec2 offset) {
    const float d = current.distance(previous);
    if (!(d > 1.0f)) return brush_->boundingBox();
    const auto at = [&](double i) {
        const float t = static_cast<float>(i / d);
        return current + (previous - current) * t + offset;
    };
    const double lastStamp = std::ceil(static_cast<double>(d)) - 1;

    // A stamp whose box misses the target changes nothing: only the stamps along the part
    // of the segment within the target, grown by the brush's size, are drawn, so a finger
    // far away costs no more than one across the target.
    const kite::Rect brushBox = brush_->boundingBox();
    const float reach = std::max(brushBox.size.width, brushBox.size.height);
    const kite::Rect target = target_->boundingBox();
    const kite::Rect area(target.minX() - reach, target.minY() - reach, target.size.width + 2 * reach,
                          target.size.height + 2 * reach);
    double lo = 0, hi = 0;
    if (clipToArea(current + offset, previous + offset, area, lo, hi)) {
        // One loose sprite carries the brush's look for every stamp of this segment; it is
        // never part of the tree.
        auto stamp = kite::Sprite::createWithTexture(brush_->texture());
        stamp->setBlend(brush_->blend());
        stamp->setScale(brush_->scaleX(), brush_->scaleY());
        target_->begin();
        for (double i = std::ceil(lo * d); i <= std::min(lastStamp, std::floor(hi * d)); ++i) {
            stamp->setPosition(at(i));
            target_->drawNode(*stamp);
        }
        target_->end();
    }
    brush_->setPosition(at(lastStamp));
    return brush_->boundingBox();
}
