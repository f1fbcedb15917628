// The henna ceremony's four tools and the phases they make up: the cone draws the design in
// green paste, the shower washes it into the red stain and leaves drops, the towel wipes
// the drops, the dryer is held over the limb; the towel and the dryer complete the level.
#include "levels/mehandi_ceremony.h"

#include "common/game_common.h"
#include "common/water.h"

#include <algorithm>

namespace {
constexpr kite::Vec2 kConeFromFinger{0, -80};     // the cone hangs below the finger
constexpr kite::Vec2 kStampFromFinger{0, 60};     // so the paste leaves its tip above it
constexpr kite::Vec2 kShowerFromFinger{0, 100};
constexpr kite::Vec2 kTowelFromFinger{0, 70};
constexpr kite::Vec2 kConePhaseBurst{384, 260};
constexpr float kConeToParkingSeconds = 0.1f;
constexpr float kConePhaseHoldSeconds = 1.0f;
constexpr int kWashStep = 2;          // opacity moved from paste to stain per shower move
constexpr int kWashedBelow = 15;      // the paste counts as washed off under this opacity
constexpr float kShowerSoundSeconds = 0.4f;
constexpr float kTowelSoundSeconds = 0.79f;
constexpr float kDryerHoldSeconds = 1.0f;
constexpr float kDropScale = 0.3f;

std::uint8_t clampedOpacity(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }
} // namespace

void MehandiCeremony::addTools() {
    tools_ = std::make_unique<ToolTray>(*this);
    // The cone in hand is moved by the stroke itself: picking its icon opens the picker,
    // and only a touch on the cone begins to draw.
    tools_->add({.icon = tool(Tool::Cone).icon,
                 .onMove = [this](const ToolMove& move) { if (painting_) moveCone(*move.touch); },
                 .onRelease = [this] { releaseCone(); }});
    tools_->add({.icon = tool(Tool::Shower).icon,
                 .inHand = tool(Tool::Shower).inHand,
                 .handOffset = kShowerFromFinger,
                 .parking = tool(Tool::Shower).parking(),
                 .whileHeld = IconWhileHeld::Hidden,
                 .onMove = [this](const ToolMove&) { wash(); },
                 .onRelease = [this] { water_->stop(); }});
    tools_->add({.icon = tool(Tool::Towel).icon,
                 .inHand = tool(Tool::Towel).inHand,
                 .handOffset = kTowelFromFinger,
                 .parking = tool(Tool::Towel).parking(),
                 .whileHeld = IconWhileHeld::Hidden,
                 .onMove = [this](const ToolMove&) { wipe(); }});
    tools_->add({.icon = tool(Tool::Dryer).icon,
                 .inHand = tool(Tool::Dryer).inHand,
                 .parking = tool(Tool::Dryer).parking(),
                 .onMove = [this](const ToolMove&) { dry(); }});

    // Every tool's phase done; the towel's comes after the cone's and the shower's, the
    // dryer's at any time.
    completion_ = std::make_unique<Completion>(kTools, [this] {
        revealNext();
        setParticle(this, {}, true);
    });
}

// ---- the cone ---------------------------------------------------------------------------

void MehandiCeremony::beginConeStroke() {
    // Without a chosen design there is nothing to draw (the picker was closed).
    if (designNumber_ == 0) return;
    tools_->pick(Tool::Cone);
    painting_ = true;
    if (lastDrawnDesign_ != designNumber_) {
        lastDrawnDesign_ = designNumber_;
        patternLayer_->setOpacity(255);
        reSetDraw();
    }
}

void MehandiCeremony::moveCone(const kite::Touch& touch) {
    tool(Tool::Cone).inHand->setPosition(touchPoint_ + kConeFromFinger);
    checkPoints_->cover(drawTexture(touch, kStampFromFinger));
}

void MehandiCeremony::releaseCone() {
    painting_ = false;
    // Back to rest while the picker is shown with a design to draw, else away.
    const bool rests = pickerLayer_->position().y == 0.0f && designNumber_ != 0;
    tool(Tool::Cone).inHand->setPosition(rests ? tool(Tool::Cone).rest : tool(Tool::Cone).parking());
}

void MehandiCeremony::endConePhase() {
    HoldTouchOFF(kConePhaseHoldSeconds);
    // Put away without a release: the stroke's flag stays set until a later cone touch ends.
    tools_->putAway(Tool::Cone, ToolTray::kAvailable);
    completion_->mark(Tool::Cone);
    setParticle(this, kConePhaseBurst, false);
    showPanel();
    tool(Tool::Cone).inHand->runAction(kite::act::moveTo(kConeToParkingSeconds, tool(Tool::Cone).parking()));
    reSetDraw();
    greenOverlay_->setOpacity(255);
    tools_->setIcon(Tool::Shower, ToolTray::kAvailable);
}

// ---- the shower and the towel -------------------------------------------------------------

void MehandiCeremony::restartSoundTimer(const char* sound, float seconds) {
    // The background's wait keeps the sound from restarting at every move.
    if (background_->busy()) return;
    background_->runAction(kite::act::delay(seconds));
    soundId_ = kite::Engine::current().audio().playEffect(sound, false, 1.0f, 0.0f, 1.0f);
}

void MehandiCeremony::wash() {
    kite::Sprite* shower = tool(Tool::Shower).inHand;
    water_->setPosition(shower->position() + look_.waterFromShower);
    if (!water_->active()) water_->reset();
    if (greenOverlay_->opacity() == 0 || !shower->boundingBox().intersects(greenOverlay_->boundingBox())) return;
    restartSoundTimer("shower.mp3", kShowerSoundSeconds);
    greenOverlay_->setOpacity(clampedOpacity(greenOverlay_->opacity() - kWashStep));
    redOverlay_->setOpacity(clampedOpacity(redOverlay_->opacity() + kWashStep));
    if (greenOverlay_->opacity() < kWashedBelow) endShowerPhase();
}

void MehandiCeremony::startDrops() {
    for (kite::Sprite* drop : drops_) {
        drop->stopAllActions();
        drop->setOpacity(255);
        drop->setScale(kDropScale);
        runDrip(drop, kDropScale);
    }
}

void MehandiCeremony::endShowerPhase() {
    greenOverlay_->setOpacity(0);
    redOverlay_->setOpacity(255);
    startDrops();
    tools_->putAway(Tool::Shower, ToolTray::kUsedUp);
    completion_->mark(Tool::Shower);
    water_->stop();
    tools_->setIcon(Tool::Towel, ToolTray::kAvailable);
    setParticle(this, {384, 512}, false);
}

void MehandiCeremony::wipe() {
    const kite::Rect box = tool(Tool::Towel).inHand->boundingBox();
    for (kite::Sprite* drop : drops_) {
        // Only a drop in full view is wiped: none before the shower.
        if (drop->opacity() != 255 || !box.intersects(drop->boundingBox())) continue;
        restartSoundTimer("towel RUB.mp3", kTowelSoundSeconds);
        drop->stopAllActions();
        drop->setOpacity(0);
        if (std::all_of(drops_.begin(), drops_.end(), [](const kite::Sprite* d) { return d->opacity() == 0; })) {
            endTowelPhase();
            return;
        }
    }
}

void MehandiCeremony::endTowelPhase() {
    completion_->mark(Tool::Towel);
    setParticle(this, designCentre(), false);
    tools_->putAway(Tool::Towel, ToolTray::kUsedUp);
}

// ---- the dryer ----------------------------------------------------------------------------

void MehandiCeremony::dry() {
    kite::Sprite* dryer = tool(Tool::Dryer).inHand;
    yellowLight_->setPosition(touchPoint_);
    const kite::Rect box = dryer->boundingBox();
    // The drops lie on the limb from the start, seen or not: they say where the limb is.
    const bool overLimb = std::any_of(drops_.begin(), drops_.end(),
                                      [&box](const kite::Sprite* d) { return box.intersects(d->boundingBox()); });
    if (!overLimb) {
        dryer->stopAllActions();   // a pending finish is cancelled
    } else if (!dryer->busy()) {
        using namespace kite::act;
        dryer->runAction(sequence(delay(kDryerHoldSeconds), callFunc([this] { finishDryer(); })));
    }
}

void MehandiCeremony::finishDryer() {
    // Lifting the finger does not cancel the finish: the dryer may be back in the panel.
    tools_->putAway(Tool::Dryer, ToolTray::kAvailable);
    yellowLight_->stop();
    completion_->mark(Tool::Dryer);
    Appreciation();
    setParticle(this, designCentre(), false);
}

void MehandiCeremony::touchMoved(const kite::Touch& touch) { tools_->move(touchPoint_, &touch); }

void MehandiCeremony::touchEnded(const kite::Touch&) {
    kite::Engine::current().audio().stopEffect(soundId_);
    if (!tools_->current().none()) {
        yellowLight_->stop();
        tools_->release();
    }
    logTouchEnd();
}
