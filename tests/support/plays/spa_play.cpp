// The face spa's script pieces and dump readers.
#include "plays/spa_play.h"

#include "levels/spa_view.h"

#include <string_view>
#include <stdexcept>

namespace spa_play {
namespace {

constexpr float kLift = kTallOffset / 3;   // the tall profile's lift of a tool in hand

const spa::Tool& tool(SpaTool t) { return spa::toolData(t); }

std::string arrowTaps(kite::Vec2 inPanel, int times) {
    std::string script;
    for (int i = 0; i < times; ++i) script += tapAt(panelPoint(inPanel)) + "wait 1.1\n";
    return script;
}

kite::Vec2 forwardArrow() { return {pictureSize("BB_panel.png").width - 50, pictureSize("BB_panel.png").height + 50}; }
kite::Vec2 backArrow() { return {50, pictureSize("BB_panel.png").height + 50}; }

std::string hold(SpaTool t, kite::Vec2 target) {
    return dragAndHold(t, {target, target + kite::Vec2{3, 0}}) + "wait 1.2\n" +
           upAt(fingerFor(t, target)) + "wait 1.1\n";
}

} // namespace

GameRun play(const std::string& script) { return runLevel(&SpaView::createScene, kReady + script); }

std::string forward(int times) { return arrowTaps(forwardArrow(), times); }
std::string back(int times) { return arrowTaps(backArrow(), times); }
std::string toPage(int page) { return forward(page); }

kite::Vec2 panelPoint(kite::Vec2 inPanel) {
    // The panel stands centred on the bottom edge.
    return inPanel + kite::Vec2{(768 - pictureSize("BB_panel.png").width) / 2, 0};
}

kite::Vec2 iconPoint(SpaTool t) { return panelPoint(tool(t).iconAt); }

kite::Vec2 fingerFor(SpaTool t, kite::Vec2 target) {
    const spa::Tool& data = tool(t);
    const kite::Size size = pictureSize(data.inHand);
    const float w = size.width, h = size.height;
    if (const auto* brush = std::get_if<spa::Brush>(&data.work))
        return target - kite::Vec2{-w + brush->stampX, h - 25 + kLift};
    if (std::holds_alternative<spa::Shower>(data.work)) return target - kite::Vec2{-w / 2 - 100, h / 2 - 25 + kLift};
    if (std::holds_alternative<spa::Towel>(data.work)) return target - kite::Vec2{0, 5 + kLift};
    if (std::holds_alternative<spa::Picker>(data.work)) return target - kite::Vec2{-w, h + kLift};
    return target - kite::Vec2{0, kLift};
}

std::string dragAndHold(SpaTool t, const std::vector<kite::Vec2>& targets) {
    std::string script = downAt(iconPoint(t));
    for (kite::Vec2 target : targets) script += moveAt(fingerFor(t, target));
    return script;
}

std::string drag(SpaTool t, const std::vector<kite::Vec2>& targets, float seconds) {
    // One short move after the last target: a brush's box is tested where the stamps of
    // a move end, next to the move's start.
    const kite::Vec2 last = fingerFor(t, targets.back()) + kite::Vec2{4, 0};
    return dragAndHold(t, targets) + moveAt(last) + upAt(last) + waitFor(seconds);
}

std::vector<kite::Vec2> overEveryDrop() {
    std::vector<kite::Vec2> targets;
    for (size_t d = 0; d < kSpaDrops.size(); ++d) {
        if (d > 0) {
            const kite::Vec2 from = kSpaDrops[d - 1], to = kSpaDrops[d];
            for (int step = 1; step < 4; ++step) targets.push_back(from + (to - from) * (static_cast<float>(step) / 4.0f));
        }
        targets.push_back(kSpaDrops[d]);
    }
    return targets;
}

std::string finishPage(int page) {
    std::string script;
    switch (page) {
    case 0: case 1: case 3:
        // The page's brush, shower and towel, in that order.
        for (int t = 0; t < spa::kToolCount; ++t)
            if (spa::kTools[static_cast<size_t>(t)].page == page) script += drag(static_cast<SpaTool>(t), overEveryDrop());
        break;
    case 2: {
        script += hold(SpaTool::Steamer, kSpaMaskAt);
        std::vector<kite::Vec2> pimples(kSpaPimples.begin(), kSpaPimples.end());
        script += drag(SpaTool::PimpleRemover, pimples);
        std::vector<kite::Vec2> hairs;
        // Each hair hangs from its lower right corner.
        const kite::Size hair = pictureSize("SV_Eyebrow1.png");
        for (kite::Vec2 at : kSpaHairCorners) hairs.push_back(at - kite::Vec2{hair.width / 2, -hair.height / 2});
        script += drag(SpaTool::Tweezers, hairs);
        break;
    }
    case 4:
        script += drag(SpaTool::LeftCucumber, {kSpaDarkParts[0]});
        script += drag(SpaTool::RightCucumber, {kSpaDarkParts[1]});
        // The page-4 shower finishes as the finger comes near the face's centre.
        script += downAt(iconPoint(SpaTool::CentreShower)) + moveAt(kSpaMaskAt) + upAt(kSpaMaskAt) + "wait 1.1\n";
        script += drag(SpaTool::CucumberTowel, overEveryDrop());
        break;
    case 5:
        script += hold(SpaTool::Powder, kSpaMaskAt) + hold(SpaTool::Shiner, kSpaMaskAt);
        break;
    default:
        throw std::runtime_error("no such page");
    }
    return script;
}

const DumpNode& iconIn(const Dump& dump, SpaTool t) {
    // Tools sharing a picture and a place (the showers, the towels) are told apart by their
    // order among the panel's children, which the dump lists in drawing order.
    auto samePlace = [](SpaTool a, SpaTool b) {
        return std::string_view(tool(a).icon) == tool(b).icon && tool(a).iconAt == tool(b).iconAt;
    };
    int before = 0;
    for (int u = 0; u < static_cast<int>(t); ++u) before += samePlace(static_cast<SpaTool>(u), t);
    for (const DumpNode& n : dump.nodes) {
        if (n.level != 3 || n.picture != tool(t).icon || !(n.position == tool(t).iconAt)) continue;
        if (before-- == 0) return n;
    }
    throw std::runtime_error("no icon of tool " + std::to_string(static_cast<int>(t)) + " in the dump");
}

std::vector<SpaTool> shownTools(const Dump& dump) {
    std::vector<SpaTool> shown;
    for (int t = 0; t < spa::kToolCount; ++t)
        if (iconIn(dump, static_cast<SpaTool>(t)).scale.x > 0) shown.push_back(static_cast<SpaTool>(t));
    return shown;
}

} // namespace spa_play
