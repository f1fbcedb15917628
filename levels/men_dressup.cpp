// The groom's dress-up: his layer, the panels' data, the buttons and the worn items.
#include "levels/men_dressup.h"

#include "common/blink.h"
#include "common/game_common.h"

#include <cstdio>

namespace {
constexpr std::uint8_t kChosenMark = 254;   // a worn item of a category chosen this visit

// A picture name with one or two numbers in it.
std::string numbered(const char* format, int a) {
    char name[64];
    std::snprintf(name, sizeof name, format, a);
    return name;
}
std::string numbered(const char* format, int a, int b) {
    char name[64];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}

DressupSpec panelsSpec() {
    const std::vector<kite::Vec2> slots(MenDressup::kSlots.begin(), MenDressup::kSlots.end());
    DressupSpec spec;
    spec.categories.count = MenDressup::kCategories;
    spec.categories.buttonFile = [](int c) { return numbered("MDV_Panel_item_%d.png", c); };
    spec.categories.positions = slots;
    spec.categories.slides = true;
    spec.categories.away = {1500, 0};

    spec.items.items = 10;
    spec.items.thumbnailFile = [](int c, int i) { return numbered("MDV_Panel%d_Thumb%d.png", c, i); };
    spec.items.slots = slots;
    spec.items.start = {1300, 0};
    spec.items.away = {1500, 0};
    spec.items.nextArrow = {"setting_next.png", {656, 167}, 90.0f};
    spec.items.previousArrow = {"setting_next.png", {656, 878}, -90.0f, false, 150};
    spec.items.close = MenDressup::kClose;
    spec.items.order = {ItemPart::NextArrow, ItemPart::PreviousArrow, ItemPart::Thumbnails,
                        ItemPart::Close};
    spec.items.in = {1.0f, 1.0f};
    spec.items.out = {0.5f, 0.5f};
    return spec;
}
} // namespace

void MenDressup::buildContent() {
    const kite::Size design = designSize();
    background_ = createSprite(this, "MD_Bg.png", {design.width / 2, design.height / 2}, 0, 1, 1);
    createCharacter();

    panels_ = std::make_unique<DressupPanels>(*this, panelsSpec(),
                                              [this](float seconds) { HoldTouchOFF(seconds); });
    panels_->onChoose = [this](int category, int item) { wear(category, item); };
    CreateBottomPanel();
    CreateSidePanel();

    createMenuButton();
    createNextButton();
    if (isIphone5) characterLayer_->setScale(1.2f);
}

void MenDressup::createCharacter() {
    characterLayer_ = addChild(kite::Layer::create(), 0);
    characterLayer_->setPosition(0, 0);
    face_ = createSprite(characterLayer_, "MD_Face.png", {250, 830}, 2, 1, 1);
    blinkOverlay_ = createSprite(characterLayer_, "GSV_Character3.png", {249, 854}, 3, 0.35f, 0.35f);
    blinkOverlay_->setOpacity(0);
    runBlink(blinkOverlay_, 3.5f);

    worn_[0] = createSprite(characterLayer_, numbered("MDV_Panel%d_UI%d.png", 1, 0), {249, 410}, 3, 1, 1);
    worn_[1] = createSprite(characterLayer_, numbered("MDV_Panel%d_UI%d.png", 2, 1), {266, 648}, 3, 1, 1);
    worn_[2] = createSprite(characterLayer_, numbered("MDV_Panel%d_UI%d.png", 3, 1), {261, 940}, 3, 1, 1);
    worn_[1]->setVisible(false);
    worn_[2]->setVisible(false);
}

void MenDressup::CreateBottomPanel() { panels_->createCategoryPanel(); }
void MenDressup::CreateSidePanel() { panels_->createItemPanel(); }
void MenDressup::BottomPanelTouchManage() { panels_->showItemPage(); }

void MenDressup::touchBegan(const kite::Touch&) {
    touchButtons(touchPoint_);
    panels_->touchBegan(touchPoint_);
}

void MenDressup::wear(int category, int item) {
    kite::Sprite* worn = worn_.at(static_cast<size_t>(category - 1));
    // The burst takes the worn item's place as it is, although that is in the character
    // layer's space.
    setParticle(this, worn->position(), false);
    worn->setOpacity(kChosenMark);
    worn->setVisible(true);
    worn->setTexture(numbered("MDV_Panel%d_UI%d.png", category, item));
    completion_.mark(category - 1);
}
