// The dress-up level: panels, choices, the used categories and the completion.
#include "common/dressup_level.h"

#include "common/game_common.h"

// Joins the panels to a completion rule: a chosen item goes to wearItem, then its category is
// marked, and the last category marked sets off the reveal and the burst. buildPanels has to run
// before touches arrive, since touchBegan uses panels_ directly.
void DressupLevel::buildPanels(DressupSpec spec) {
    // The category count is read here because spec is moved away just below.
    used_ = std::make_unique<Completion>(spec.categories.count, [this] {
        revealNext();
        setParticle(this, designCentre(), true);
    });
    panels_ = std::make_unique<DressupPanels>(*this, std::move(spec),
                                              [this](float seconds) { HoldTouchOFF(seconds); });
    panels_->onChoose = [this](int category, int item) {
        wearItem(category, item);
        used_->mark(ToolId::at(category - 1));   // categories count from 1
    };
    CreateBottomPanel();
    CreateSidePanel();
    createMenuButton();
    createNextButton();
    // Comes after both Create calls, whose sprites addHints reads.
    panels_->addHints(hint(), [this](int category) { return used_->marked(ToolId::at(category - 1)); });
}

void DressupLevel::CreateBottomPanel() { panels_->createCategoryPanel(); }
void DressupLevel::CreateSidePanel() { panels_->createItemPanel(); }
void DressupLevel::BPNextPreviousManage() { panels_->showCategoryPage(); }
void DressupLevel::BottomPanelTouchManage() { panels_->showItemPage(); }

void DressupLevel::touchBegan(const kite::Touch&) {
    touchButtons(touchPoint_);
    panels_->touchBegan(touchPoint_);
}
