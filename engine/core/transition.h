// The fade between two scenes (engine-internal): the outgoing scene fades to black during
// the first half, the incoming one from black during the second. Both scenes are running
// while it lasts; the engine owns the outgoing one and hands it over when the fade ends.
//
//     FadeTransition fade(incoming, 1.0f);   // the incoming scene has entered already
//     if (fade.advance(dt)) ...              // true once the whole length has passed
//     fade.draw(ctx, outgoing, designToPixels);
#pragma once

#include "core/geometry.h"
#include "core/sprite.h"

#include <memory>

namespace kite {

class DrawContext;

class FadeTransition {
public:
    FadeTransition(std::unique_ptr<Scene> incoming, float seconds);

    Scene* incoming() const { return incoming_.get(); }
    std::unique_ptr<Scene> takeIncoming() { return std::move(incoming_); }

    // Moves the fade on by dt; the frame in which the fade was asked for does not count.
    // Returns true when it is over.
    bool advance(float dt);
    // Whether the second half has come, in which the incoming scene is the one drawn.
    bool showsIncoming() const;
    // 0 = fully transparent, 255 = black.
    std::uint8_t blackness() const;
    // Draws the scene of the current half under its black veil.
    void draw(DrawContext& ctx, Scene* outgoing, const Affine& designToPixels) const;

private:
    std::unique_ptr<Scene> incoming_;
    float seconds_;
    float elapsed_ = 0.0f;
    bool started_ = false;
};

} // namespace kite
