// Test fixture: a quiet engine (nothing drawn unless asked) running an empty scene, and
// helpers to run whole frames of 1/60 s.
#pragma once

#include "core/action_manager.h"
#include "core/scheduler.h"
#include "kite.h"

#include <gtest/gtest.h>

namespace kite::test {

inline constexpr float kFrame = 1.0f / 60.0f;

inline EngineDesc quietDesc() {
    EngineDesc desc;
    desc.drawOnDemandOnly = true;
    return desc;
}

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine_(quietDesc()) {
        auto scene = Scene::create("TestScene");
        scene_ = scene.get();
        engine_.runWithScene(std::move(scene));
        // Whether the first scene enters at once or on the next frame is the loop's
        // business; the tests start from a running scene either way.
        if (!scene_->running()) engine_.frame(0.0f);
    }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine_.frame(dt);
    }

    Engine engine_;
    Scene* scene_ = nullptr;
};

} // namespace kite::test
