// A pointing hand that shows a child the next move. When the level has had no touch event
// for kRestSeconds, the hand comes to the first of the level's hints that is live and
// taps there a few times, then waits, pointing, and follows if that hint gives way to
// another; a touch sends it away and the next rest brings it back. It makes no sound and no
// log line, draws no random number, takes no touch and is unlisted (left out of dumps).
//
// A level lists its hints as data, in the order the level is played; the level frame puts
// the next button first once it is shown:
//
//     hint().add({.node = bowl_});                                        // while shown
//     hint().add({.node = coneIcon, .live = [this] { return !painting(); }});
//     hint().addTools(*tools_, {Tool::Shower, Tool::Towel});             // while available
#pragma once

#include "common/tool_id.h"
#include "kite.h"

#include <functional>
#include <initializer_list>
#include <vector>

class ToolTray;

struct Hint {
    kite::Node* node = nullptr;
    // Whether the hint points the way now; null: while the node is shown (it and its parents
    // visible at a scale, the node not transparent).
    std::function<bool()> live;
    kite::Vec2 shift;   // from the node's box centre, in the level's space
    // The hand lies on its side, coming from the screen's middle, where it would otherwise
    // cover what it points at (a tall narrow target under a hand from above).
    bool fromSide = false;
};

class HintHand {
public:
    static constexpr float kRestSeconds = 4.0f;
    static constexpr const char* kPicture = "hint_hand.png";

    // `level` is the level's layer, the space of its touches; the hand is drawn at `depth`.
    HintHand(kite::Node& level, int depth) : level_(level), depth_(depth) {}

    void add(Hint hint) { hints_.push_back(std::move(hint)); }
    // Each tool's icon, live while the tray has it available.
    void addTools(const ToolTray& tray, std::initializer_list<ToolId> tools);
    // Puts `hint` before the others (the next button once shown).
    void addFirst(Hint hint) { hints_.insert(hints_.begin(), std::move(hint)); }

    // The rest begins: the hand comes after kRestSeconds plus `extraSeconds` of it.
    void rest(float extraSeconds = 0.0f);
    // A touch event: the hand goes, and the rest begins again.
    void touched();

    // The hint the hand points at (or would, once it shows); null when none is live.
    const Hint* liveHint() const;
    // Where in the level's space the hand's fingertip points for `hint`.
    kite::Vec2 pointOf(const Hint& hint) const;
    bool shown() const { return sprite_ != nullptr && sprite_->visible(); }
    kite::Sprite* sprite() const { return sprite_; }

private:
    void look();
    void showAt(const Hint& hint);
    void faceInward();
    void hide();

    kite::Node& level_;
    int depth_;
    std::vector<Hint> hints_;
    kite::Sprite* sprite_ = nullptr;
    const Hint* pointed_ = nullptr;
    kite::Vec2 pointedAt_;
};
