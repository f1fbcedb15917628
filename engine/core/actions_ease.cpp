// Easing: curves that reshape a timed action's progress (back, elastic), and the wrappers
// that drive the inner action with the reshaped progress.
#include "core/actions.h"

#include "core/timed_action.h"

#include <cmath>

namespace kite {
namespace act {
namespace {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kTwoPi = 6.28318530717958647692f;

} // namespace

float easeBackIn(float t) {
    if (t <= 0.0f || t >= 1.0f) return t;
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}

float easeBackOut(float t) {
    if (t <= 0.0f || t >= 1.0f) return t;
    const float u = t - 1.0f;
    return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
}

float easeElasticOut(float t, float period) {
    if (t <= 0.0f || t >= 1.0f) return t;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - period / 4.0f) * kTwoPi / period) + 1.0f;
}

float easeElasticIn(float t, float period) {
    if (t <= 0.0f || t >= 1.0f) return t;
    return -std::pow(2.0f, 10.0f * (t - 1.0f)) *
           std::sin((t - 1.0f - period / 4.0f) * kTwoPi / period);
}

float easeElasticInOut(float t, float period) {
    if (t <= 0.0f || t >= 1.0f) return t;
    if (t < 0.5f) return 0.5f * easeElasticIn(2.0f * t, period);
    return 0.5f * easeElasticOut(2.0f * t - 1.0f, period) + 0.5f;
}

} // namespace act

namespace {

class Ease final : public TimedAction {
public:
    using Curve = float (*)(float t, float period);

    Ease(std::unique_ptr<TimedAction> inner, Curve curve, float period)
        : TimedAction(inner->duration()), inner_(std::move(inner)), curve_(curve), period_(period) {}
    void start(Node* target) override {
        TimedAction::start(target);
        inner_->start(target);
    }
    void update(float t) override { inner_->update(curve_(t, period_)); }
    void halt() override {
        TimedAction::halt();
        inner_->halt();
    }

private:
    std::unique_ptr<TimedAction> inner_;
    Curve curve_;
    float period_;
};

// Only a timed action has a progress to reshape; anything else is returned as it is.
ActionPtr ease(ActionPtr inner, Ease::Curve curve, float period) {
    auto* timed = dynamic_cast<TimedAction*>(inner.get());
    if (!timed) return inner;
    inner.release();
    return std::make_unique<Ease>(std::unique_ptr<TimedAction>(timed), curve, period);
}

// A zero or negative period would divide by zero: fall back to the usual one.
float sanePeriod(float period) { return period > 0.0f ? period : 0.3f; }

} // namespace

namespace act {

ActionPtr backIn(ActionPtr inner) {
    return ease(std::move(inner), [](float t, float) { return easeBackIn(t); }, 0.0f);
}
ActionPtr backOut(ActionPtr inner) {
    return ease(std::move(inner), [](float t, float) { return easeBackOut(t); }, 0.0f);
}
ActionPtr elasticIn(ActionPtr inner, float period) {
    return ease(std::move(inner), easeElasticIn, sanePeriod(period));
}
ActionPtr elasticOut(ActionPtr inner, float period) {
    return ease(std::move(inner), easeElasticOut, sanePeriod(period));
}
ActionPtr elasticInOut(ActionPtr inner, float period) {
    return ease(std::move(inner), easeElasticInOut, sanePeriod(period));
}

} // namespace act
} // namespace kite
