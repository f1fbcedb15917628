// The painting surface of the painting levels (haldi, henna, spa masks): an off-screen
// target that holds a snapshot of the unpainted scene, and a brush whose stamps erase that
// snapshot so the painted picture lying under the target shows through.
//
//     PaintCanvas canvas(*this, {.targetDepth = 3});     // target + hidden brush
//     canvas.setSnapshotNodes({background, chair, bride});
//     canvas.snapshot();                                 // clean look, drawn at once
//     points.cover(canvas.stampSegment(current, previous, tipOffset));   // one stamp a unit
//
// Positions are in the space of the layer the canvas was made in (the target covers that
// layer exactly). CheckPoints (check_points.h) measures where the brush has been.
#pragma once

#include "kite.h"

#include <string>
#include <vector>

// Drawing with it multiplies what lies below by one minus the brush's colour: a white
// stamp erases, a black one leaves the target as it is.
inline constexpr kite::BlendFunc kEraseByColour{kite::BlendFactor::Zero,
                                                kite::BlendFactor::OneMinusSrcColor};

struct PaintCanvasSpec {
    int targetDepth = 3;
    std::string brushFile = "brush.png";
    int brushDepth = -100;   // behind the background: the brush itself is never seen
    float brushScale = 1.0f;
    kite::BlendFunc brushBlend = kEraseByColour;
};

class PaintCanvas {
public:
    // Adds the target (design size, at the layer's centre, transparent) and the brush (far
    // off screen) to `layer`, which owns them.
    PaintCanvas(kite::Node& layer, const PaintCanvasSpec& spec);

    kite::RenderTarget* target() const { return target_; }
    kite::Sprite* brush() const { return brush_; }

    // The nodes copied by snapshot(), in drawing order.
    void setSnapshotNodes(std::vector<kite::Node*> nodes) { snapshotNodes_ = std::move(nodes); }
    // Clears the target and draws the snapshot nodes into it, each at its own transform;
    // the pixels are there when it returns.
    void snapshot();
    // Clears the target to transparent: everything under it shows.
    void clear();

    // Stamps the brush from `current` back towards `previous`, one stamp per unit of length
    // (ceil(d) stamps, only those that reach the target drawn), each shifted by `offset`,
    // and returns the box of the last stamp:
    // where check points and hit zones measure the stroke. A segment of length 1 or less
    // stamps nothing and returns the box of the stroke's last stamp before it.
    kite::Rect stampSegment(kite::Vec2 current, kite::Vec2 previous, kite::Vec2 offset);

private:
    kite::RenderTarget* target_ = nullptr;
    kite::Sprite* brush_ = nullptr;
    std::vector<kite::Node*> snapshotNodes_;
};
