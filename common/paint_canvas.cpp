// The painting surface: snapshot into the target, erasing stamps along a finger's path.
#include "common/paint_canvas.h"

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

kite::Rect PaintCanvas::stampSegment(kite::Vec2 current, kite::Vec2 previous, kite::Vec2 offset) {
    const float d = current.distance(previous);
    if (!(d > 1.0f)) return brush_->boundingBox();

    // One loose sprite carries the brush's look for every stamp of this segment; it is
    // never part of the tree.
    auto stamp = kite::Sprite::createWithTexture(brush_->texture());
    stamp->setBlend(brush_->blend());
    stamp->setScale(brush_->scaleX(), brush_->scaleY());

    target_->begin();
    for (int i = 0; static_cast<float>(i) < d; ++i) {
        const float t = static_cast<float>(i) / d;
        brush_->setPosition(current + (previous - current) * t + offset);
        stamp->setPosition(brush_->position());
        target_->drawNode(*stamp);
    }
    target_->end();
    return brush_->boundingBox();
}
