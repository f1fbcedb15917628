// A scene built on the frame with a row of values chosen by the test: a background and a
// target sprite, and counters of what reached its touch and key operations.
#pragma once

#include "common/game_common.h"
#include "common/scene_frame.h"

#include <vector>

namespace testing_support {

template <const SceneValues& Row>
class ProbeScene : public SceneOf<ProbeScene<Row>> {
public:
    static constexpr const SceneValues& kValues = Row;
    static constexpr kite::Vec2 kTargetPosition{200, 900};
    ProbeScene() : SceneOf<ProbeScene<Row>>(Row) {}

    std::vector<kite::Vec2> began;
    std::vector<int> keys;
    kite::Sprite* target = nullptr;
    bool targetHit = false;

protected:
    void buildContent() override {
        const kite::Size design = designSize();
        this->background_ = createSprite(this, "Level_bg.png", {design.width / 2, design.height / 2});
        target = createSprite(this, "home.png", kTargetPosition, {.depth = 1});
    }
    void touchBegan(const kite::Touch&) override {
        began.push_back(this->touchPoint_);
        targetHit = target->boundingBox().contains(this->touchPoint_);
    }
    void keyReleased(int code) override {
        keys.push_back(code);
        SceneFrame::keyReleased(code);
    }
};

} // namespace testing_support
