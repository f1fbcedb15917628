// The henna ceremony's four tools and the phases they make up: the cone draws the design in
// green paste, the shower washes it into the red stain and leaves drops, the towel wipes
// the drops, the dryer is held over the limb; the towel and the dryer complete the level.
#include "levels/mehandi_ceremony.h"

#include "common/game_common.h"

#include <algorithm>

namespace {
constexpr kite::Vec2 kConeFromFinger{0, -80};     // the cone hangs below the finger
constexpr kite::Vec2 kStampFromFinger{0, 60};     // so the paste leaves its tip above it
constexpr kite::Vec2 kShowerFromFinger{0, 100};
constexpr kite::Vec2 kTowelFromFinger{0, 70};
constexpr kite::Vec2 kGone{100000, 100000};       // a used-up tool, out of every box
constexpr kite::Vec2 kConePhaseBurst{384, 260};
constexpr float kConeToParkingSeconds = 0.1f;
constexpr float kConePhaseHoldSeconds = 1.0f;
constexpr int kWashStep = 2;          // opacity moved from paste to stain per shower move
constexpr int kWashedBelow = 15;      // the paste counts as washed off under this opacity
constexpr float kShowerSoundSeconds = 0.4f;
constexpr float kTowelSoundSeconds = 0.79f;
constexpr float kDryerHoldSeconds = 1.0f;
constexpr float kDropScale = 0.3f;
constexpr int kTowelEnded = 2;
constexpr int kLevelCompletedByDryer = 4;

std::uint8_t clampedOpacity(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }
} // namespace

void MehandiCeremony::beginConeStroke() {
    // Without a chosen design there is nothing to draw (the picker was closed).
    if (designNumber_ == 0) return;
    currentTool_ = Cone;
    painting_ = true;
    if (lastDrawnDesign_ != designNumber_) {
        lastDrawnDesign_ = designNumber_;
        patternLayer_->setOpacity(255);
        reSetDraw();
    }
}

void MehandiCeremony::touchMoved(const kite::Touch& touch) {
    switch (currentTool_) {
    case Cone:
        if (painting_) moveCone(touch);
        break;
    case Shower: moveShower(); break;
    case Towel: moveTowel(); break;
    case Dryer: moveDryer(); break;
    default: break;
    }
}

void MehandiCeremony::moveCone(const kite::Touch& touch) {
    tool(Cone).inHand->setPosition(touchPoint_ + kConeFromFinger);
    drawTexture(touch, kStampFromFinger);
    checkPoints_->cover(canvas_->brush()->boundingBox());
}

void MehandiCeremony::endConePhase() {
    HoldTouchOFF(kConePhaseHoldSeconds);
    currentTool_ = None;
    setParticle(this, kConePhaseBurst, false);
    showPanel();
    tool(Cone).inHand->runAction(kite::act::moveTo(kConeToParkingSeconds, tool(Cone).parking()));
    reSetDraw();
    greenOverlay_->setOpacity(255);
    tool(Shower).icon->setOpacity(255);
}

void MehandiCeremony::restartSoundTimer(const char* sound, float seconds) {
    // The background's wait keeps the sound from restarting at every move.
    if (background_->busy()) return;
    background_->runAction(kite::act::delay(seconds));
    soundId_ = kite::Engine::current().audio().playEffect(sound, false, 1.0f, 0.0f, 1.0f);
}

void MehandiCeremony::moveShower() {
    ToolNodes& shower = tool(Shower);
    shower.inHand->setPosition(touchPoint_ + kShowerFromFinger);
    water_->setPosition(shower.inHand->position() + look_.waterFromShower);
    if (shower.icon->opacity() == 255) {
        shower.icon->setOpacity(0);
        water_->reset();
    }
    if (greenOverlay_->opacity() == 0 ||
        !shower.inHand->boundingBox().intersects(greenOverlay_->boundingBox()))
        return;
    restartSoundTimer("shower.mp3", kShowerSoundSeconds);
    greenOverlay_->setOpacity(clampedOpacity(greenOverlay_->opacity() - kWashStep));
    redOverlay_->setOpacity(clampedOpacity(redOverlay_->opacity() + kWashStep));
    if (greenOverlay_->opacity() < kWashedBelow) endShowerPhase();
}

void MehandiCeremony::startDrops() {
    using namespace kite::act;
    for (kite::Sprite* drop : drops_) {
        drop->stopAllActions();
        drop->setOpacity(255);
        drop->setScale(kDropScale);
        // Each drop slides down, shrinks away and starts again.
        drop->runAction(repeatForever(sequence(spawn(scaleTo(1.0f, kDropScale), moveBy(1.0f, {0, -5})),
                                               spawn(scaleTo(1.0f, 0.0f), moveBy(1.0f, {0, -5})),
                                               moveBy(0.0f, {0, 10}))));
    }
}

void MehandiCeremony::endShowerPhase() {
    greenOverlay_->setOpacity(0);
    redOverlay_->setOpacity(255);
    startDrops();
    currentTool_ = None;
    tool(Shower).icon->setOpacity(150);
    tool(Shower).inHand->setPosition(kGone);
    water_->stop();
    tool(Towel).icon->setOpacity(255);
    setParticle(this, {384, 512}, false);
}

void MehandiCeremony::moveTowel() {
    ToolNodes& towel = tool(Towel);
    if (towel.icon->opacity() == 255) towel.icon->setOpacity(0);
    towel.inHand->setPosition(touchPoint_ + kTowelFromFinger);
    const kite::Rect box = towel.inHand->boundingBox();
    for (kite::Sprite* drop : drops_) {
        if (drop->opacity() != 255 || !box.intersects(drop->boundingBox())) continue;
        restartSoundTimer("towel RUB.mp3", kTowelSoundSeconds);
        drop->stopAllActions();
        drop->setOpacity(0);
        const bool allWiped = std::all_of(drops_.begin(), drops_.end(),
                                          [](const kite::Sprite* d) { return d->opacity() == 0; });
        if (allWiped) {
            endTowelPhase();
            return;
        }
    }
}

void MehandiCeremony::endTowelPhase() {
    towelMark_ = kTowelEnded;
    if (!levelDone_ && dryerDone_) completeLevel();
    const kite::Size design = designSize();
    setParticle(this, {design.width / 2, design.height / 2}, false);
    tool(Towel).icon->setOpacity(150);
    currentTool_ = None;
    tool(Towel).inHand->setPosition(kGone);
}

void MehandiCeremony::moveDryer() {
    kite::Sprite* dryer = tool(Dryer).inHand;
    yellowLight_->setPosition(touchPoint_);
    dryer->setPosition(touchPoint_);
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
    tool(Dryer).inHand->setPosition(kGone);
    yellowLight_->stop();
    dryerDone_ = true;
    if (towelMark_ == kTowelEnded && !levelDone_) {
        towelMark_ = kLevelCompletedByDryer;
        completeLevel();
    }
    Appreciation();
    currentTool_ = None;
    const kite::Size design = designSize();
    setParticle(this, {design.width / 2, design.height / 2}, false);
}

void MehandiCeremony::completeLevel() {
    levelDone_ = true;
    revealNext();
    setParticle(this, {}, true);
}

void MehandiCeremony::touchEnded(const kite::Touch&) {
    kite::Engine::current().audio().stopEffect(soundId_);
    if (currentTool_ != None) {
        yellowLight_->stop();
        ToolNodes& used = tool(currentTool_);
        if (currentTool_ == Cone) {
            painting_ = false;
            // Back to rest while the picker is shown with a design to draw, else away.
            const bool rests = pickerLayer_->position().y == 0.0f && designNumber_ != 0;
            used.inHand->setPosition(rests ? used.rest : used.parking());
        } else {
            water_->stop();
            used.icon->setOpacity(255);
            used.inHand->setPosition(used.parking());
        }
        currentTool_ = None;
    }
    logTouchEnd();
}
