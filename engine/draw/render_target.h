// Off-screen render targets: a picture of a given size (one pixel per design unit) that
// nodes are drawn into, shown in the tree as a sprite. A target of the design size at the
// layer's centre holds an exact copy of what it covers.
//
//     auto* target = layer->addChild(RenderTarget::create(768, 1024), 3);
//     target->setPosition(384, 512);
//     target->clear({0, 0, 0, 0});
//     target->begin();
//     target->drawNode(*background);   // at its own position, rotation, scale and blend
//     target->end();                   // flushed: the pixels are there now
#pragma once

#include "core/sprite.h"

#include <memory>

namespace kite {

class RenderTarget : public Sprite {
public:
    RenderTarget(int width, int height);
    static std::unique_ptr<RenderTarget> create(int width, int height) {
        return std::make_unique<RenderTarget>(width, height);
    }

    void clear(Color4B color);   // straight colour; (0,0,0,0) is transparent
    void begin();
    // Draws `node` (and its children) placed by its transform to its parent, in the
    // target's own space. Only between begin() and end().
    void drawNode(Node& node);
    void end();                  // flushes at once

    const Image& pixels() const { return texture()->image; }
    const char* kind() const override { return "RenderTarget"; }

private:
    bool drawing_ = false;
};

} // namespace kite
