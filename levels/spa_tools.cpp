// The face spa's tools: picking one up from the panel and what each kind does on the face
// as it is dragged (brushes paint masks, showers wet the drops, towels dry them, cucumbers
// lie on the eyes, the steamer, powder and shiner are held over the face, the pimple remover
// and the tweezers pick), with the steps they finish and the icons they unlock.
#include "levels/spa_view.h"

#include "common/game_common.h"
#include "common/numbered_name.h"
#include "common/water.h"

#include <algorithm>
#include <string>
#include <variant>

namespace {
// Takes a tool from its icon through its work on the face to its release. The tray calls pickTool,
// then useTool for the moves, then putBack; useTool passes the move on by the tool's kind of work.
// The handlers share state in the drops' opacities, dropMarks_ and eyeCovered_, so one tool's
// result is where the next begins: a brush marks the drops, a shower wets them, a towel dries
// them. Most handlers test after a move whether the step is finished, but a hold tool is finished
// by a timed action on its sprite in hand.
constexpr std::uint8_t kShowsWater = 255;
constexpr float kWetDropScale = 0.2f;
constexpr std::uint8_t kPresent = 255;        // a pimple or hair still on the face
// One below kPresent, so the blemish looks the same but no longer passes the pickers' equality
// test. The next move over it, while its animation still runs, therefore does not hit it again.
constexpr std::uint8_t kBeingRemoved = 254;
constexpr float kLeftOnFaceSeconds = 0.4f;   // the matte or the gloss settling on the face
using spa::SpaTool;
using spa::toolData;

// The lambdas of one visit of a tool's work, one for each kind.
template <class... Kinds>
struct Overloaded : Kinds... {
    using Kinds::operator()...;
};
template <class... Kinds>
Overloaded(Kinds...) -> Overloaded<Kinds...>;   // for compilers without aggregate deduction

std::vector<std::string> pimpleFrames() {
    std::vector<std::string> frames;
    for (int n = 1; n <= 4; ++n) frames.push_back(numberedName("SV_PimpleDot%d.png", n));
    return frames;
}
} // namespace

// The icon and the sprite in hand must both exist already, since they are looked up here and given
// to the tray. createPanel makes the two just before each call.
void SpaView::addTool(SpaTool tool) {
    tools_->add({.icon = icon(tool),
                 .inHand = inHand(tool),
                 .handShift = [this] { return adjustPosition(); },
                 .handDepth = spa::kInHandDepth,
                 .gate = PickGate::Shown,   // page 5 shows its icons smaller
                 .whileHeld = IconWhileHeld::Hidden,
                 .back = {.flySeconds = spa::kReturnSeconds, .iconSeconds = spa::kIconBackSeconds},
                 .onPick = [this, tool] { pickTool(tool); },
                 .onMove = [this, tool](const ToolMove& move) { useTool(tool, *move.touch); },
                 .onRelease = [this, tool] { putBack(tool); }});
}

void SpaView::pickTool(SpaTool tool) {
    TapItem();
    // Centred on the finger for now, as if no tool were held: the first move gives it its grip.
    kite::Sprite* hand = inHand(tool);
    hand->setPosition(touchPoint_ + kite::Vec2{0, offset_ / 3});
    hand->setDepth(spa::kInHandDepth);
    // Ends a wait left by the tool used before, so this tool's first rub or water sound is not
    // swallowed by rubSound.
    soundTimer_->stopAllActions();
    // Must follow the placing of the sprite: startTool reads its position to set the spray or the
    // light.
    startTool(tool);
}

// Runs for a finished tool and for one dropped halfway. Brushes, towels, cucumbers and pickers
// have no effect to stop, so effectOf gives null for them.
void SpaView::putBack(SpaTool tool) {
    if (kite::ParticleSystem* effect = effectOf(tool)) effect->stop();
    // A hold tool put back before its second is up would leave its loop playing for ever.
    if (loopSound_ != 0) {
        kite::Engine::current().audio().stopEffect(loopSound_);
        loopSound_ = 0;
    }
}

// Prepares only brushes, showers and hold tools; the other kinds need nothing before their first
// move.
void SpaView::startTool(SpaTool tool) {
    const spa::Tool& data = toolData(tool);
    const kite::Vec2 at = inHand(tool)->position();
    if (const auto* brush = std::get_if<spa::Brush>(&data.work)) {
        kite::Sprite* mask = masks_[static_cast<size_t>(brush->mask)];
        // A full mask means this painting has already begun, so picking the brush up again keeps
        // what is painted. Below 255 it is new or partly washed off: the mask is made full and a
        // fresh copy of the bare face is laid over it, for the brush to open up.
        if (mask->opacity() < 255) {
            mask->setOpacity(255);
            reSetDraw();
        }
    } else if (std::holds_alternative<spa::Shower>(data.work)) {
        water_->setPosition(at + kite::Vec2{-25, 75});
        water_->reset();
    } else if (const auto* hold = std::get_if<spa::Hold>(&data.work)) {
        SFX = kite::Engine::current().audio().playEffect(hold->loopSound, true, 1.0f, 0.0f, 1.0f);
        // The id is kept twice: finishHoldTool stops the loop through SFX, putBack through
        // loopSound_, where 0 means that no loop is running.
        loopSound_ = SFX;
        kite::ParticleSystem* effect = effectOf(tool);
        effect->setPosition(at);
        effect->reset();
    }
}

void SpaView::useTool(SpaTool tool, const kite::Touch& touch) {
    // The visit needs a lambda for every kind of work, so a kind added to the data without one
    // here does not compile.
    std::visit(Overloaded{
                   [&](const spa::Brush& brush) { useBrush(tool, brush, touch); },
                   [&](const spa::Shower& shower) { useShower(tool, shower); },
                   [&](const spa::Towel& towel) { useTowel(tool, towel); },
                   [&](const spa::Cucumber&) { useCucumber(tool); },
                   [&](const spa::Hold& hold) { useHoldTool(tool, hold); },
                   [&](const spa::Picker& picker) {
                       if (picker.picks == spa::Picks::Pimples) {
                           usePimpleRemover();
                       } else {
                           useTweezers();
                       }
                   },
               },
               toolData(tool).work);
}

void SpaView::rubSound(const char* sound, float seconds) {
    // The timer is a sprite that only carries a delay. A move that touches several drops calls
    // this several times, and just the first call gets through.
    if (soundTimer_->busy()) return;
    soundTimer_->runAction(kite::act::delay(seconds));
    playSFX(sound);
}

// Progress is counted on the drops, not on the painted area: they serve as zones spread over the
// face, even while invisible.
void SpaView::useBrush(SpaTool tool, const spa::Brush& brush, const kite::Touch& touch) {
    const kite::Size size = inHand(tool)->contentSize();
    // The stamp lands near the brush's upper left tip.
    drawTexture(touch, adjustPosition() + kite::Vec2{-size.width / 2 + brush.stampX, size.height / 2 - 25});
    // Read after drawTexture, so the box is taken once this move's stamping is done.
    const kite::Rect stamp = canvas_->brush()->boundingBox();
    for (size_t d = 0; d < drops_.size(); ++d) {
        if (!drops_[d]->boundingBox().intersects(stamp)) continue;
        // Replaces Wet as well as None, so a face painted again after a shower has to be washed
        // again.
        dropMarks_[d] = DropMark::Brushed;
        rubSound(brush.rubSound, brush.rubSeconds);
    }
    if (!std::all_of(dropMarks_.begin(), dropMarks_.end(), [](DropMark m) { return m == DropMark::Brushed; }))
        return;
    playSFX("");
    Appreciation();
    StopSFX();
    setParticle(this, designCentre(), false);
    toolTouchEnd();
    // Removes what is left of the bare face copy, since every zone can be touched while small gaps
    // between the strokes remain unpainted.
    canvas_->clear();   // the whole mask shows
    HoldTouchOFF(spa::kStepHoldSeconds);
    scheduleUnlock(tool);
}

void SpaView::wetDrop(int drop) {
    kite::Sprite* d = drops_[static_cast<size_t>(drop)];
    dropMarks_[static_cast<size_t>(drop)] = DropMark::Wet;
    // Ends the endless pulse from startDropPulse, which would otherwise go on changing the scale
    // that the drip sets out from.
    d->stopAllActions();
    d->setPosition(kSpaDrops[static_cast<size_t>(drop)]);
    // This opacity is what useTowel looks for; the Wet mark alone would leave the drop out of its
    // reach.
    d->setOpacity(kShowsWater);
    d->setScale(kWetDropScale);
    runDrip(d, kWetDropScale);
}

void SpaView::useShower(SpaTool tool, const spa::Shower& shower) {
    rubSound("shower.mp3", spa::kShowerSoundSeconds);
    const kite::Vec2 at = inHand(tool)->position();
    water_->setPosition(at + kite::Vec2{-45, 35});

    // The water lands to the lower left of the tool. With the tool at (300, 400) the box runs from
    // 175 to 225 across and from 350 to 400 up.
    const kite::Rect spray(at.x - 125, at.y - 50, 50, 50);
    bool unfinished = false;
    for (int d = 0; d < spa::kDropCount; ++d) {
        const auto i = static_cast<size_t>(d);
        if (dropMarks_[i] != DropMark::Wet && spray.intersects(drops_[i]->boundingBox())) {
            wetDrop(d);
            // A negative index stands for a shower that washes off no mask. It has to be tested
            // before the cast, which would turn it into a huge index.
            if (shower.mask >= 0) {
                // The page's mask washes off a little with every drop that gets wet.
                kite::Sprite* mask = masks_[static_cast<size_t>(shower.mask)];
                // The limit keeps the subtraction from wrapping below zero. From 255, forty drops
                // bring the mask down to 15, and the next one clears it.
                if (mask->opacity() >= 16) {
                    mask->setOpacity(static_cast<std::uint8_t>(mask->opacity() - 6));
                    unfinished = true;
                } else {
                    mask->setOpacity(0);
                    unfinished = false;
                }
            }
        }
        // Tested after wetDrop, so a drop wetted in this same pass already counts as wet.
        if (dropMarks_[i] != DropMark::Wet) unfinished = true;
    }
    // This shower may also finish by coming close to the middle of the mask, measured from the
    // finger and not from the tool, whatever the drops' marks say.
    if (tool == SpaTool::CentreShower && touchPoint_.distance(kSpaMaskAt) < spa::kCentreShowerReach)
        unfinished = false;
    if (unfinished) return;

    playSFX("");
    StopSFX();
    Appreciation();
    // Clears what the small steps of 6 have left, on all masks and not just this shower's.
    for (kite::Sprite* mask : masks_) mask->setOpacity(0);
    setParticle(this, designCentre(), false);
    if (tool == SpaTool::CentreShower) {
        eyeCovered_ = {false, false};
        // Clears the marks for the next round of tools. The wet drops stay visible, and a towel
        // goes by that opacity, so it can still dry them.
        dropMarks_.fill(DropMark::None);
    }
    scheduleUnlock(tool);
    if (tool == SpaTool::CentreShower) {
        // The cucumbers fall off the face and the bride blinks again.
        startEyeBlink();
        for (const SpaTool cucumber : spa::kCucumbers) inHand(cucumber)->runAction(kite::act::moveBy(0.7f, {0, -1500}));
    }
    toolTouchEnd();
    HoldTouchOFF(spa::kStepHoldSeconds);
}

// Dries the wet drops under the cloth and finishes when none is left. Drops that were never wetted
// have opacity 0 and count as dry.
void SpaView::useTowel(SpaTool tool, const spa::Towel& towel) {
    const kite::Vec2 at = inHand(tool)->position();
    const kite::Rect cloth(at.x - 30, at.y - 30, 60, 70);
    kite::Sprite* wiped = towel.wipes == spa::Wipes::Dust        ? dust_
                          : towel.wipes == spa::Wipes::BlackDots ? blackDots_
                                                                : nullptr;
    for (kite::Sprite* drop : drops_) {
        if (drop->opacity() != kShowsWater || !cloth.intersects(drop->boundingBox())) continue;
        drop->setOpacity(0);
        rubSound("Rub Sound2.mp3", spa::kTowelSoundSeconds);
        // Dust or black dots fade by 2 for each dried drop, so ten drops take them from 255 to 245
        // at most steps of 1 and to 235 here. The clamp stops an opacity of 1 from wrapping round.
        if (wiped != nullptr && wiped->opacity() > 0)
            wiped->setOpacity(static_cast<std::uint8_t>(std::max(0, wiped->opacity() - 2)));
    }
    if (std::any_of(drops_.begin(), drops_.end(), [](kite::Sprite* d) { return d->opacity() == kShowsWater; }))
        return;

    playSFX("");
    StopSFX();
    Appreciation();
    setParticle(this, designCentre(), false);
    // The fading by drops rarely reaches zero, so the rest is removed here.
    if (wiped != nullptr) wiped->setOpacity(0);
    if (tool == SpaTool::CucumberTowel) {
        eyeCovered_ = {false, false};
        dropMarks_.fill(DropMark::None);
    }
    // Brushes, showers and cucumbers mark no step in their own handlers, so the towels' lists have
    // to name them for steps_ to become complete. Empty entries are skipped.
    for (const ToolId step : towel.finishes)
        if (!step.none()) steps_->mark(step);
    scheduleUnlock(tool);
    toolTouchEnd();
    HoldTouchOFF(spa::kStepHoldSeconds);
}

void SpaView::useCucumber(SpaTool tool) {
    kite::Sprite* cucumber = inHand(tool);
    for (size_t eye = 0; eye < darkParts_.size(); ++eye) {
        // The cucumber's centre must lie within the dark circle, and an eye already covered takes
        // no second one.
        if (eyeCovered_[eye] || !darkParts_[eye]->boundingBox().contains(cucumber->position())) continue;
        playSound("Color fill tap.mp3");
        stopEyeBlink(false);
        eyeCovered_[eye] = true;
        cucumber->setDepth(spa::kOnEyeDepth);
        cucumber->setPosition(darkParts_[eye]->position() + spa::kCucumberOnEye);
        reSetWhichTool();   // it stays on the eye, no longer in hand
        // One cucumber covers one eye, even if its centre lies in both boxes.
        break;
    }
    // The step waits for the second cucumber; until then the first just stays where it lies.
    if (!eyeCovered_[0] || !eyeCovered_[1]) return;
    // The centre shower comes next and wets only drops not marked Wet, so marks from an earlier
    // shower must go.
    dropMarks_.fill(DropMark::None);
    playSFX("");
    for (kite::Sprite* dark : darkParts_) dark->setOpacity(0);
    StopSFX();
    Appreciation();
    HoldTouchOFF(spa::kStepHoldSeconds);
    setParticle(this, designCentre(), false);
    // Unlocked at once and without toolTouchEnd, because the cucumber has been let go and no tool
    // is in hand.
    icon(SpaTool::CentreShower)->setOpacity(spa::kUnlocked);
}

bool SpaView::touchesFace(const kite::Rect& box) const {
    // The drops' boxes stand for the face, whether the drops are visible or not.
    return std::any_of(drops_.begin(), drops_.end(),
                       [&box](kite::Sprite* d) { return d->boundingBox().intersects(box); });
}

// The sprite in hand is its own timer. Moves over the face leave a running delay alone, and a move
// off the face cancels it, so only an unbroken hold gets to finishHoldTool.
void SpaView::useHoldTool(SpaTool tool, const spa::Hold& hold) {
    kite::Sprite* hand = inHand(tool);
    const kite::Vec2 at = hand->position();
    const kite::Size size = hand->contentSize();
    effectOf(tool)->setPosition(hold.effect == spa::Effect::Steam ? at + kite::Vec2{0, 20} : at);
    // The steamer touches the face with its upper half, the others with all of themselves.
    const kite::Rect touching = hold.upperHalfTouches
                                    ? kite::Rect(at.x - size.width / 2, at.y, size.width, size.height / 2)
                                    : hand->boundingBox();
    if (!touchesFace(touching)) {
        hand->stopAllActions();   // off the face: the second starts again
    } else if (!hand->busy()) {
        using namespace kite::act;
        hand->runAction(sequence(delay(spa::kHoldToolSeconds), callFunc([this, tool] { finishHoldTool(tool); })));
    }
}

void SpaView::finishHoldTool(SpaTool tool) {
    StopSFX();   // the tool's loop, whose id SFX still holds
    // Set before toolTouchEnd, whose release runs putBack; that would otherwise stop the same id a
    // second time.
    loopSound_ = 0;
    playSFX("");
    Appreciation();
    steps_->mark(tool);
    // Null for a tool that leaves nothing on the face.
    if (kite::Sprite* left = leftOnFace_[static_cast<size_t>(tool)]) left->runAction(kite::act::fadeTo(kLeftOnFaceSeconds, 255));
    setParticle(this, designCentre(), false);
    toolTouchEnd();
}

kite::Vec2 SpaView::workingPoint(SpaTool tool) const {
    // The tool's upper left corner.
    const kite::Sprite* hand = inHand(tool);
    const kite::Size size = hand->contentSize();
    // A tool of 80 by 120 at (300, 200) works at (260, 260).
    return hand->position() + kite::Vec2{-size.width / 2, size.height / 2};
}

void SpaView::usePimpleRemover() {
    constexpr SpaTool kTool = SpaTool::PimpleRemover;
    // Once the step is done no pimple is present, so without this test each further move would
    // pass the check below and play the finish again.
    if (stepDone(kTool)) return;
    using namespace kite::act;
    const kite::Vec2 point = workingPoint(kTool);
    for (kite::Sprite* pimple : pimples_) {
        if (pimple->opacity() != kPresent || !pimple->boundingBox().contains(point)) continue;
        playSound("Pimple push.mp3");
        pimple->setOpacity(kBeingRemoved);
        pimple->runAction(sequence(animate(pimpleFrames(), 0.05f), fadeTo(0.3f, 0)));
    }
    // Asks only whether a pimple is still untouched; the last ones hit may still be fading when
    // the step is marked.
    if (std::any_of(pimples_.begin(), pimples_.end(), [](kite::Sprite* p) { return p->opacity() == kPresent; }))
        return;
    steps_->mark(kTool);
    setParticle(this, designCentre(), false);
    toolTouchEnd();
}

void SpaView::useTweezers() {
    constexpr SpaTool kTool = SpaTool::Tweezers;
    if (stepDone(kTool)) return;
    using namespace kite::act;
    const kite::Vec2 point = workingPoint(kTool);
    for (kite::Sprite* hair : hairs_) {
        if (hair->opacity() != kPresent || !hair->boundingBox().contains(point)) continue;
        playSound("Eye brow hair pick.mp3");
        hair->setOpacity(kBeingRemoved);
        // The hair falls for 0.9 seconds and fades for 0.2 while it turns once round its lower
        // right corner, the anchor given in createCharacter.
        hair->runAction(spawn(rotateBy(1.0f, 360), sequence(moveBy(0.9f, {0, -200}), fadeTo(0.2f, 0))));
        ++hairsPicked_;
    }
    // Counted rather than read from the opacities. Each hair adds one at most, because
    // kBeingRemoved shuts it out after its first pick.
    if (hairsPicked_ != spa::kHairCount) return;
    for (kite::Sprite* hair : hairs_) hair->setOpacity(0);
    steps_->mark(kTool);
    setParticle(this, designCentre(), false);
    Appreciation();
    toolTouchEnd();
}

void SpaView::scheduleUnlock(SpaTool tool) {
    using namespace kite::act;
    // Runs on the background, whose actions are not stopped when a tool goes back or a page is
    // turned, so the unlock still arrives.
    background_->runAction(sequence(delay(spa::kUnlockSeconds), callFunc([this, tool] { runUnlock(tool); })));
}

void SpaView::runUnlock(SpaTool tool) {
    const spa::Unlock& unlock = toolData(tool).unlock;
    if (unlock.stopsEffect) StopSFX();
    // Dimming comes first, so an icon named in both lists ends up unlocked. Only opacity changes
    // here; whether an icon shows on the page is decided by its scale.
    for (const ToolId i : unlock.dim)
        if (!i.none()) icon(i)->setOpacity(spa::kLocked);
    for (const ToolId i : unlock.unlock)
        if (!i.none()) icon(i)->setOpacity(spa::kUnlocked);
}

// Null means the tool has no particle effect. putBack tests for that, while startTool and
// useHoldTool ask only for hold tools and use the result directly.
kite::ParticleSystem* SpaView::effectOf(SpaTool tool) const {
    const spa::ToolWork& work = toolData(tool).work;
    if (std::holds_alternative<spa::Shower>(work)) return water_;
    const auto* hold = std::get_if<spa::Hold>(&work);
    if (hold == nullptr) return nullptr;
    switch (hold->effect) {
    case spa::Effect::Steam: return steam_;
    case spa::Effect::PinkLight: return pinkLight_;
    case spa::Effect::YellowLight: return yellowLight_;
    }
    return nullptr;
}
