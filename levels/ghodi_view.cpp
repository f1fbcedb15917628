// The horse procession: the idle procession, the rockets and their fireworks, the two
// shower tools and the level's completion.
#include "levels/ghodi_view.h"

#include "common/game_common.h"
#include "common/numbered_name.h"
#include "common/shower.h"

namespace {
constexpr float kToolSlideSeconds = 1.0f;
// Where the hint hand's fingertip goes from a target's centre (for a target in the screen's
// left half; mirrored in the right half): a rocket's edge beside its head, a tool's edge.
constexpr kite::Vec2 kRocketHintShift{30, 25};
constexpr kite::Vec2 kToolHintShift{52, 0};

// `shift` pointing towards the screen's middle from where `node` will stand.
kite::Vec2 towardsTheMiddle(const kite::Sprite* node, kite::Vec2 shift) {
    return {node->position().x < designSize().width / 2 ? shift.x : -shift.x, shift.y};
}
} // namespace

void GhodiView::buildContent() {
    background_ = createSprite(this, "Ghodi_bg.png", designCentre());
    used_ = std::make_unique<Completion>(kToolCount<Tool>, [this] { completeLevel(); });
    createProcession();
    for (int i = 1; i <= kRockets; ++i) createRocket(i);

    flowerTool_ = createSprite(this, "GhodFlowerTool.png", kFlowerToolAway, {.depth = 2});
    moneyTool_ = createSprite(this, "Ghodi_MonyTool1.png", kMoneyToolAway, {.depth = 2});
    showers_ = createCelebrationShowers(this, offset_);
    addTools();

    createMenuButton();
    createCameraButton();
    createNextButton();
    // The shower tools once they have slid in, else a rocket still standing; the hand comes
    // from beside each, its fingertip on the edge nearer the screen's middle, so that the
    // rocket's head and the tool's picture stay in sight.
    for (kite::Sprite* tool : {flowerTool_, moneyTool_}) {
        const Tool t = tool == flowerTool_ ? Tool::Flowers : Tool::Money;
        hint().add({.node = tool,
                    .live = [this, t, tool] { return !used_->marked(t) && !tool->busy(); },
                    .shift = towardsTheMiddle(tool, kToolHintShift),
                    .fromSide = true});
    }
    for (kite::Sprite* r : rockets_) {
        hint().add({.node = r, .live = [r] { return !r->busy(); }, .shift = towardsTheMiddle(r, kRocketHintShift),
                    .fromSide = true});
    }
}

// Each group moves in a short burst and rests for a pause drawn once for this visit.
void GhodiView::createProcession() {
    using namespace kite::act;
    boys_ = createSprite(this, "Ghodi_boys.png", kBoysPlace - kite::Vec2{0, offset_});
    boys_->runAction(repeatForever(sequence(animate({"Ghodi_boys1.png", "Ghodi_boys.png"}, 0.1f),
                                            delay(randomIn(3, 5)))));
    girls_ = createSprite(this, "Ghodi_girls.png", kGirlsPlace - kite::Vec2{0, 1.5f * offset_});
    girls_->runAction(repeatForever(sequence(
        delay(randomIn(3, 5)), animate({"Ghodi_girls1.png", "Ghodi_girls.png"}, 0.1f))));
    groom_ = createSprite(this, "Ghodi_dulha.png", {370, 511 - offset_}, {.depth = 2});
    groom_->runAction(repeatForever(sequence(
        delay(randomIn(4, 7)), animate({"Ghodi_dulha1.png", "Ghodi_dulha.png"}, 0.2f))));
}

// Rocket i springs up from below the screen into place; its flame waits hidden behind it,
// and its firework waits hidden in the sky.
void GhodiView::createRocket(int i) {
    using namespace kite::act;
    const size_t k = static_cast<size_t>(i - 1);
    const kite::Vec2 below = kRocketTargets[k] - kite::Vec2{0, 500};
    kite::Sprite* rocket = createSprite(this, numberedName("Rocket%d.png", i), below, {.depth = 1});
    rocket->runAction(sequence(delay(1.0f), elasticOut(moveTo(1.0f, kRocketTargets[k]), 1.0f)));
    kite::Sprite* fire = createSprite(rocket, numberedName("Rocket%d_Fire.png", i), {31.5f, 143.5f}, {.depth = -1});
    fire->setOpacity(0);
    fire->runAction(repeatForever(sequence(scaleTo(0.1f, 1.2f), scaleTo(0.1f, 1.0f))));

    kite::Sprite* firework = createSprite(this, numberedName("Rocket%d_Animation1.png", i), below, {.depth = 1});
    firework->setPosition(kFireworkPlaces[k]);
    firework->setOpacity(0);
    firework->runAction(repeatForever(animate(
        {numberedName("Rocket%d_Animation1.png", i), numberedName("Rocket%d_Animation2.png", i)}, 0.1f)));
    rockets_[k] = rocket;
    fires_[k] = fire;
    fireworks_[k] = firework;
}

void GhodiView::touchBegan(const kite::Touch&) {
    const kite::Vec2 point = touchPoint_;
    if (!touchButtons(point) && !tray_->pickAt(point).none()) tray_->release();
    for (int i = 1; i <= kRockets; ++i) {
        if (rocket(i)->boundingBox().contains(point) && !rocket(i)->busy()) launchRocket(i);
    }
}

// The two shower tools, in this order (a tap takes the first it lies on); each is free
// again once its guard and bounce are over.
void GhodiView::addTools() {
    tray_ = std::make_unique<ToolTray>(*this);
    tray_->add(showerTool({.icon = flowerTool_,   // Tool::Flowers
                           .falls = {showers_.flowers},
                           .use = [this] { useTool(Tool::Flowers); }}));
    tray_->add(showerTool({.icon = moneyTool_,   // Tool::Money
                           .falls = {showers_.money.begin(), showers_.money.end()},
                           .use = [this] { useTool(Tool::Money); }}));
}

// The flame lights, the rocket flies to its firework's place and vanishes there, the
// firework shows and, 3 s after the tap, fades out in 1 s.
void GhodiView::launchRocket(int i) {
    using namespace kite::act;
    const size_t k = static_cast<size_t>(i - 1);
    kite::Sprite* firework = fireworks_[k];
    fires_[k]->setOpacity(255);
    rockets_[k]->runAction(sequence(delay(0.5f), moveTo(1.0f, firework->position()), scaleTo(0.1f, 0.0f),
                                    callFunc([firework] { firework->setOpacity(255); })));
    firework->runAction(sequence(delay(3.0f), fadeOut(1.0f), callFunc([this] { bringInTools(); })));
}

// Only once no firework shows: a later firework's own fade-out asks again.
void GhodiView::bringInTools() {
    for (kite::Sprite* firework : fireworks_) {
        if (firework->opacity() != 0) return;
    }
    flowerTool_->runAction(kite::act::moveTo(kToolSlideSeconds, kFlowerToolPlace));
    moneyTool_->runAction(kite::act::moveTo(kToolSlideSeconds, kMoneyToolPlace));
}

// The tool's node keeps its mark; the completion rule decides.
void GhodiView::useTool(Tool t) {
    tray_->spec(t)->icon->setTag(kUsedTag);
    used_->mark(t);
}

void GhodiView::completeLevel() {
    setTag(kUsedTag);
    setParticle(this, designCentre(), true);
    revealNext();
}
