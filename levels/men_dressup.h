// Level 3: the groom's dress-up. Three category buttons stand at the right; tapping one
// slides in its item panel of paged thumbnails; a chosen item goes on the groom at once.
// An item from every category completes the level; next leads to the hand henna level.
#pragma once

#include "common/dressup_panels.h"
#include "common/scene_frame.h"

#include <array>
#include <memory>

class MenDressup : public SceneOf<MenDressup> {
public:
    static constexpr SceneValues kValues{"MenDressup", 3, 2.0f, InputHold::Listener, 1.27f, 0,
                                         "pos[%d]=Vec2(%0.2f,%0.2f);",
                                         BackKey::toLevelScreen(0.5f, true)};
    static constexpr int kCategories = 3;
    MenDressup() : SceneOf(kValues) {}

    void CreateBottomPanel();
    void CreateSidePanel();
    void BottomPanelTouchManage();

    const DressupPanels& panels() const { return *panels_; }

protected:
    void buildContent() override;
    void touchBegan(const kite::Touch& touch) override;

private:
    void createCharacter();
    void touchButtons(kite::Vec2 point);
    void wear(int category, int item);

    std::unique_ptr<DressupPanels> panels_;
    kite::Node* characterLayer_ = nullptr;
    kite::Sprite* face_ = nullptr;
    kite::Sprite* blinkOverlay_ = nullptr;
    std::array<kite::Sprite*, kCategories> worn_{};   // [category - 1]
    kite::Sprite* menuButton_ = nullptr;
    kite::Sprite* nextButton_ = nullptr;
};
