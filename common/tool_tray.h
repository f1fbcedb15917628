// The tools of the painting and tool levels: a tool is picked up from its icon in a tray or
// panel, its picture in the hand follows the finger, each move does the tool's work on its
// target, and letting go puts it back with its progress kept. Completion (completion.h)
// says when the phases add up to a finished level.
//
//     ToolTray tools(*this);
//     tools.add({.icon = showerIcon, .inHand = showerInHand,   // HennaTool::Shower
//                .handOffset = {0, 100},
//                .onMove = [this](const ToolMove& m) { wash(m); }});
//     tools.pickAt(touchPoint_);      // touch began: the first available icon under it
//     tools.move(touchPoint_, touch); // touch moved: the hand follows, onMove runs
//     tools.release();                // touch ended: back to the icon
//     tools.putAway(HennaTool::Shower, ToolTray::kUsedUp);   // its phase is over
//
// Tools are a level's enum class, counted from 0 in the order they are added (tool_id.h);
// ToolId() is "no tool". One that is no tool is ignored with one log line.
#pragma once

#include "common/tool_id.h"
#include "kite.h"

#include <cstdint>
#include <functional>
#include <vector>

// Which icons may be picked up.
enum class PickGate {
    Ready,    // opacity exactly 255, scale 1 and no running action (an icon that is dimmed,
              // bouncing, growing or sliding cannot be taken)
    Shown,    // opacity exactly 255, at whatever scale its panel page shows it, busy or not
    Always,   // any touch on the icon (or its extra hit nodes)
    When,     // whenever the ToolSpec's `when` says so (a tap tool whose state is elsewhere)
};

// What the icon shows while its tool is in the hand.
enum class IconWhileHeld {
    Keep,     // unchanged
    Hidden,   // opacity 0, back to 255 when the tool is released
};

// Where the picture in the hand goes when the tool is not held.
enum class HandRest {
    Park,     // moved to `parking`, far off screen
    Hide,     // made invisible where it is
};

// How the picture in the hand goes back on release.
struct HandReturn {
    float flySeconds = 0.0f;    // > 0: it flies onto its icon in this time, then rests
    float iconSeconds = 0.0f;   // > 0: a hidden icon shows again only after this long
};

struct ToolMove {
    kite::Vec2 point;            // the touch point, in the tray's scene layer space
    const kite::Touch* touch = nullptr;
    kite::Sprite* inHand = nullptr;
};

struct ToolSpec {
    kite::Sprite* icon = nullptr;
    std::vector<kite::Node*> alsoPickedBy;   // further nodes a touch may take the tool from
    kite::Sprite* inHand = nullptr;          // null: the tool has no picture of its own
    // The picture in the hand sits at the finger plus this shift (handShift, when set,
    // is asked instead at every placement).
    kite::Vec2 handOffset;
    std::function<kite::Vec2()> handShift;
    bool placeOnPick = false;                // the hand shows at the finger on the touch that picks
    int handDepth = 0;                       // > 0: the picture in the hand is given this depth
    kite::Vec2 parking{100000, 100000};
    PickGate gate = PickGate::Ready;
    std::function<bool()> when;              // PickGate::When: whether it may be picked now
    IconWhileHeld whileHeld = IconWhileHeld::Keep;
    HandRest rest = HandRest::Park;
    HandReturn back;

    std::function<void()> onPick;
    std::function<void(const ToolMove&)> onMove;   // after the hand has been placed
    std::function<void()> onRelease;               // before the tool goes back
};

class ToolTray {
public:
    static constexpr std::uint8_t kAvailable = 255;
    static constexpr std::uint8_t kUsedUp = 150;

    // `layer` is the scene layer whose space touch points are given in.
    explicit ToolTray(kite::Node& layer) : layer_(layer) {}

    // Adds the next tool; returns it.
    ToolId add(ToolSpec spec);
    int count() const { return static_cast<int>(tools_.size()); }
    // The tool's spec; null (and one log line) for one that is not a tool.
    const ToolSpec* spec(ToolId tool) const;

    // Whether `tool` may be picked up now (its gate).
    bool available(ToolId tool) const;
    // Whether the point (scene layer space) lies on the tool's icon or extra hit nodes.
    bool touches(ToolId tool, kite::Vec2 point) const;

    // Picks the first available tool under the point; returns it, or no tool. A tool already
    // in hand is released first.
    ToolId pickAt(kite::Vec2 point);
    // Picks `tool` directly (its gate is not tested).
    void pick(ToolId tool);

    ToolId current() const { return current_; }
    kite::Sprite* inHand() const;

    // The held tool's picture follows the finger, then its onMove runs.
    void move(kite::Vec2 point, const kite::Touch* touch = nullptr);
    // Puts the held tool back: onRelease, the picture rests, the icon shows again (each
    // after its `back` times).
    void release();
    // The held tool is no longer held and nothing else happens: its picture stays where it
    // is (a cucumber left on an eye), its icon as it is; onRelease does not run.
    void letGo() { current_ = {}; }
    // Ends the held (or the given) tool's use: its picture rests and its icon gets
    // `iconOpacity` (kUsedUp: dimmed, kAvailable: ready again); onRelease does not run.
    void putAway(ToolId tool, std::uint8_t iconOpacity);
    // The icon's opacity as availability: kAvailable or kUsedUp (or any other shown value).
    void setIcon(ToolId tool, std::uint8_t opacity);

private:
    ToolSpec* find(ToolId tool);
    void placeHand(ToolSpec& spec, kite::Vec2 point);
    void rest(ToolSpec& spec);

    kite::Node& layer_;
    std::vector<ToolSpec> tools_;
    ToolId current_;
};
