// The fade between two scenes: timing, which scene shows, and the black veil over it.
#include "core/transition.h"

#include "core/renderer.h"

#include <algorithm>
#include <cmath>

namespace kite {

namespace {
// Float frame steps may stop just short of the length; this keeps them from costing a frame.
constexpr float kEndSlack = 1e-4f;
} // namespace

FadeTransition::FadeTransition(std::unique_ptr<Scene> incoming, float seconds)
    : incoming_(std::move(incoming)), seconds_(seconds) {}

bool FadeTransition::advance(float dt) {
    if (!started_) {
        started_ = true;
        return false;
    }
    elapsed_ += dt;
    return elapsed_ >= seconds_ - kEndSlack;
}

bool FadeTransition::showsIncoming() const { return elapsed_ >= seconds_ * 0.5f; }

std::uint8_t FadeTransition::blackness() const {
    const float progress = std::clamp(elapsed_ / seconds_, 0.0f, 1.0f);
    const float veil = progress < 0.5f ? progress * 2.0f : (1.0f - progress) * 2.0f;
    return static_cast<std::uint8_t>(std::lround(std::clamp(veil, 0.0f, 1.0f) * 255.0f));
}

void FadeTransition::draw(DrawContext& ctx, Scene* outgoing, const Affine& designToPixels) const {
    if (Scene* shown = showsIncoming() ? incoming_.get() : outgoing) shown->visit(ctx, designToPixels);

    const std::uint8_t alpha = blackness();
    if (alpha == 0) return;
    const float w = static_cast<float>(ctx.width()), h = static_cast<float>(ctx.height());
    Quad veil;
    veil.corners[0] = {0, h};
    veil.corners[1] = {w, h};
    veil.corners[2] = {w, 0};
    veil.corners[3] = {0, 0};
    veil.color = {0, 0, 0, alpha};   // premultiplied black
    ctx.renderer().drawQuad(veil);
}

} // namespace kite
