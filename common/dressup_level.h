// A dress-up level: the level frame with the dress-up panels (dressup_panels.h). The level
// gives its panels' spec and what wearing a chosen item does to its character; the frame
// keeps which categories were used this visit and completes the level once every category
// has been: the next button is revealed and the phase burst plays at the centre, once.
//
//     class MenDressup : public SceneOf<MenDressup, DressupLevel> {
//         void buildContent() override {
//             ...                                  // background, character
//             buildPanels(panelsSpec());           // panels, then the menu and next buttons
//         }
//         void wearItem(int category, int item) override { ... }
//     };
#pragma once

#include "common/completion.h"
#include "common/dressup_panels.h"
#include "common/level_frame.h"

#include <memory>

class DressupLevel : public LevelFrame {
public:
    using LevelFrame::LevelFrame;

    const DressupPanels& panels() const { return *panels_; }

    virtual void CreateBottomPanel();   // the category buttons
    void CreateSidePanel();          // the item panel
    void BPNextPreviousManage();     // shows the current category page
    void BottomPanelTouchManage();   // brings the item panel in, shows the current item page

protected:
    // Makes the panels of `spec` (its category count is what completes the level), then
    // CreateBottomPanel, CreateSidePanel and the menu and next buttons.
    void buildPanels(DressupSpec spec);
    // The level's own change for a chosen item; the category is marked used after it.
    virtual void wearItem(int category, int item) = 0;
    // The menu and next buttons, then the panels.
    void touchBegan(const kite::Touch& touch) override;

    std::unique_ptr<DressupPanels> panels_;

private:
    std::unique_ptr<Completion> used_;
};
