// Test helper: scripts that play a henna level and readers for its dumps.
#include "plays/henna_play.h"

#include "levels/hand_mehandi.h"
#include "levels/leg_mehandi.h"

#include "build_config.h"
#include "common/numbered_name.h"

#include <cmath>
#include <stdexcept>

using namespace testing_support;

namespace {
constexpr int kPatternDepth = MehandiCeremony::kPatternDepth;
constexpr int kOverlayDepth = MehandiCeremony::kOverlayDepth;
constexpr int kCheckPointDepth = MehandiCeremony::kCheckPointDepth;
constexpr float kStampAbove = 60;    // the cone's tip above the finger
constexpr float kTowelAbove = 70;    // the towel above the finger

// The children (one level down) of the first Layer below the scene's layer that holds a
// picture named `picture`.
std::vector<DumpNode> layerHolding(const Dump& dump, const std::string& picture, DumpNode* layer) {
    // Nodes are read in dump order, where a node's descendants follow it at deeper levels; the
    // inner loop stops at the first node that is no deeper than the layer.
    const auto& nodes = dump.nodes;
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Level 2 is one step below the scene's own layer, so the scene layer can never be the
        // match, even when it holds the picture directly.
        if (nodes[i].kind != "Layer" || nodes[i].level < 2) continue;
        std::vector<DumpNode> children;
        bool holds = false;
        for (size_t j = i + 1; j < nodes.size() && nodes[j].level > nodes[i].level; ++j) {
            // Grandchildren and deeper are skipped, neither collected nor compared, so a picture
            // nested further down doesn't make its outer layer match.
            if (nodes[j].level != nodes[i].level + 1) continue;
            children.push_back(nodes[j]);
            holds = holds || nodes[j].picture == picture;
        }
        if (holds) {
            // Written only on a match; callers that need just the children pass null.
            if (layer != nullptr) *layer = nodes[i];
            return children;
        }
    }
    throw std::runtime_error("no layer holds " + picture);
}

DumpNode withDepth(const Dump& dump, const std::string& picture, int depth, int index = 0) {
    int seen = 0;
    // Because && stops at the first failed test, `seen` counts only nodes that match picture,
    // depth and level; index 1 therefore means the second real match.
    for (const DumpNode& n : dump.nodes)
        if (n.picture == picture && n.depth == depth && n.level == 2 && seen++ == index) return n;
    throw std::runtime_error("no " + picture + " at depth " + std::to_string(depth));
}
} // namespace

const std::vector<HennaScene>& hennaScenes() {
    // Built once on the first call and kept for the whole run: HennaPlay holds a reference to its
    // scene, so these entries must outlive each play. Callers also index the table, hand first and
    // leg second.
    static const std::vector<HennaScene> all = {
        {"HandMehandi", &HandMehandi::createScene, &HandMehandi::kLook, &HandMehandi::kChrome, "LegMehandi"},
        {"LegMehandi", &LegMehandi::createScene, &LegMehandi::kLook, &LegMehandi::kChrome, "SpaView"},
    };
    return all;
}


kite::Vec2 HennaPlay::icon(MehandiTool tool) const {
    const kite::Vec2 p = mehandiToolLook(tool).iconAt;
    return {p.x, p.y - kTallOffset};
}

kite::Vec2 HennaPlay::pageArrow(bool forward) const {
    // The arrows move down by less than the icons do: the offset divided by 1.2, not the whole of
    // it.
    const kite::Vec2 p = kMehandiPageArrows[forward ? 1 : 0];
    return {p.x, p.y - kTallOffset / 1.2f};
}

kite::Vec2 HennaPlay::thumbnail(int number) const {
    // Two columns: odd designs use the first x, even ones the second. The place says nothing of
    // the page, so the picker must already show the design's page.
    return {kMehandiThumbnailX[(number - 1) % 2], look().thumbnailY - kTallOffset};
}

kite::Vec2 HennaPlay::menuButton() const { return tallButton(scene_.chrome->menu); }
kite::Vec2 HennaPlay::nextButton() const { return tallButton(scene_.chrome->next); }

std::string HennaPlay::openPicker() const {
    // The wait lets the picker arrive before the next tap on an arrow or a thumbnail.
    return tapAt(icon(MehandiTool::Cone)) + "wait 0.8\n";
}

std::string HennaPlay::pickerStep(bool forward) const { return tapAt(pickerArrow(forward)) + "wait 0.5\n"; }

std::string HennaPlay::choose(int design) const {
    std::string script;
    // Two designs a page: design 5 takes (5 - 1) / 2 = 2 steps, then the first column. The steps
    // are counted from page 0 and the current page isn't known here, so a second call without
    // going back would page too far.
    for (int page = 0; page < (design - 1) / 2; ++page) script += pickerStep(true);
    return script + tapAt(thumbnail(design)) + "wait 0.5\n";
}

std::string HennaPlay::coneStroke(const std::vector<int>& numbers) const {
    // The brush rests where each move began: one more move brings it onto the last point.
    std::string script = downAt(rest(MehandiTool::Cone));
    // Starting from the rest place keeps the closing moves valid for an empty list: the cone is
    // then only nudged and put down.
    kite::Vec2 last = rest(MehandiTool::Cone);
    for (int n : numbers) {
        // The finger goes 60 below the point so that the tip lies on it: a point at y 500 puts the
        // finger at y 440.
        last = point(n) - kite::Vec2{0, kStampAbove};
        script += moveAt(last);
    }
    return script + moveAt(last + kite::Vec2{0, 2}) + upAt(last) + "wait 1.2\n";
}

std::string HennaPlay::coneOverAll() const {
    std::vector<int> all;
    for (int n = 1; n <= points(); ++n) all.push_back(n);
    return coneStroke(all);
}

std::string HennaPlay::shower(int moves, bool overTheDesign) const {
    // Below the design the shower (100 above the finger) stays clear of the paste's box.
    const float y = overTheDesign ? 600.0f : -60.0f;
    std::string script = downAt(icon(MehandiTool::Shower));
    // The x alternates between 300 and 340 so that each move really changes the finger's place;
    // 121 moves end on 300, where the finger is then lifted.
    for (int i = 0; i < moves; ++i) script += moveAt({300.0f + 40.0f * static_cast<float>(i % 2), y});
    return script + "up 300 " + std::to_string(y) + "\nwait 0.5\n";
}

std::string HennaPlay::towel(const std::vector<int>& drops) const {
    std::string script = downAt(icon(MehandiTool::Towel));
    // `drops` holds check point numbers counted from 1, as coneStroke's do. Each gets one move,
    // with no closing nudge.
    for (int n : drops) script += moveAt(point(n) - kite::Vec2{0, kTowelAbove});
    return script + "up 384 100\nwait 0.9\n";
}

std::string HennaPlay::towelOverAll() const {
    std::vector<int> all;
    for (int n = 1; n <= points(); ++n) all.push_back(n);
    return towel(all);
}

// Must come before dryer(), which presses the dryer's icon on the panel's second page.
std::string HennaPlay::dryerPage() const { return tapAt(pageArrow(true)) + "wait 1.1\n"; }
std::string HennaPlay::firstPage() const { return tapAt(pageArrow(false)) + "wait 1.1\n"; }

std::string HennaPlay::dryer(float seconds, bool movedOff) const {
    const kite::Vec2 over = point(1);
    // The finger reaches drop 1, shifts 2 to the right and stays there for `seconds`.
    std::string script = downAt(icon(MehandiTool::Dryer)) + moveAt(over) + moveAt(over + kite::Vec2{2, 0}) +
                         waitFor(seconds);
    // Far off the limb at the screen's bottom edge: no drop lies under the dryer there.
    if (movedOff) script += "move 384 -100\n";
    // The lift has the same coordinates either way; `movedOff` only adds a move there first, so
    // that the dryer leaves the drop before the finger goes up.
    return script + "up 384 -100\nwait 1.1\n";
}

std::string HennaPlay::upToTheDryer() const {
    // The order follows the level's phases, and each piece relies on the one before having
    // settled. Play ready() first; dryerPage() and dryer() then finish the level.
    return openPicker() + choose(1) + coneOverAll() + shower(121) + towelOverAll();
}

DumpNode HennaPlay::toolInHand(const Dump& dump, MehandiTool tool) const {
    return withDepth(dump, mehandiToolLook(tool).inHand, 15);
}

DumpNode HennaPlay::toolIcon(const Dump& dump, MehandiTool tool) const {
    // The panel is recognised by its cone icon, so this throws when no layer holds that icon,
    // whichever tool is asked for.
    for (const DumpNode& n : layerHolding(dump, mehandiToolLook(MehandiTool::Cone).icon, nullptr))
        if (n.picture == mehandiToolLook(tool).icon) return n;
    throw std::runtime_error("no icon");
}

// The overlays are the scene's pictures at depth 9 named after the design or stain files.
DumpNode HennaPlay::greenOverlay(const Dump& dump) const {
    return overlay(dump, look().places.pastePattern);
}

DumpNode HennaPlay::redOverlay(const Dump& dump) const { return overlay(dump, look().places.stainPattern); }

DumpNode HennaPlay::overlay(const Dump& dump, const std::string& pattern) const {
    // Keeps the file pattern up to its number: a pattern such as "name%d.png" gives "name", which
    // matches any design's picture. The rfind at position 0 below is a starts-with test.
    const std::string prefix = pattern.substr(0, pattern.find('%'));
    for (const DumpNode& n : dump.nodes)
        if (n.level == 2 && n.depth == kOverlayDepth && n.picture.rfind(prefix, 0) == 0) return n;
    throw std::runtime_error("no overlay " + prefix);
}

DumpNode HennaPlay::patternLayer(const Dump& dump) const {
    for (const DumpNode& n : dump.nodes)
        if (n.level == 2 && n.depth == kPatternDepth) return n;
    throw std::runtime_error("no pattern layer");
}

std::vector<DumpNode> HennaPlay::thumbnails(const Dump& dump) const {
    std::vector<DumpNode> found;
    // The layer is found by thumbnail 1, so a dump without it throws instead of giving an empty
    // list. The name test leaves out the layer's other children, such as the arrows.
    for (const DumpNode& n : layerHolding(dump, numberedName(look().thumbnailFile, 1), nullptr))
        if (n.picture.find("Thumb") != std::string::npos) found.push_back(n);
    return found;
}

std::vector<DumpNode> HennaPlay::drops(const Dump& dump) const {
    std::vector<DumpNode> found;
    for (const DumpNode& n : dump.nodes)
        if (n.level == 2 && n.picture == "Drop.png") found.push_back(n);
    return found;
}

int HennaPlay::markedPoints(const Dump& dump) const {
    int marked = 0;
    // Only full opacity counts as marked; a check point still hidden or partly faded is left out.
    for (const DumpNode& n : dump.nodes)
        if (n.level == 2 && n.picture == "brush.png" && n.depth == kCheckPointDepth && n.opacity == 1) ++marked;
    return marked;
}

DumpNode HennaPlay::pickerArrowNode(const Dump& dump, bool forward) const {
    // Both arrows use the same picture, so only the exact position tells back from forward.
    for (const DumpNode& n : layerHolding(dump, numberedName(look().thumbnailFile, 1), nullptr))
        if (n.picture == "setting_next.png" && n.position == pickerArrow(forward)) return n;
    throw std::runtime_error("no picker arrow");
}

DumpNode HennaPlay::nextButtonNode(const Dump& dump) const {
    // The picker's arrows share this picture but sit inside a layer, at level 3 or deeper; the
    // level test keeps them out.
    for (const DumpNode& n : dump.nodes)
        if (n.level == 2 && n.picture == "setting_next.png") return n;
    throw std::runtime_error("no next button");
}

DumpNode HennaPlay::pickerLayer(const Dump& dump) const {
    DumpNode layer;
    layerHolding(dump, numberedName(look().thumbnailFile, 1), &layer);
    return layer;
}

DumpNode HennaPlay::panelLayer(const Dump& dump) const {
    DumpNode layer;
    layerHolding(dump, mehandiToolLook(MehandiTool::Cone).icon, &layer);
    return layer;
}

std::string HennaPlay::designPicture(int n) const { return numberedName(look().places.pastePattern, n); }
std::string HennaPlay::stainPicture(int n) const { return numberedName(look().places.stainPattern, n); }

float HennaPlay::dropReach() const {
    kite::TextureCache cache(kite::kDefaultAssetsDir);
    // Half the drawn width, rounded up, plus a margin of 2: a picture 50 wide gives 7.5, then 8,
    // then 10.
    return std::ceil(static_cast<float>(cache.load("Drop.png")->image.width) * 0.3f / 2) + 2;   // drops show at 0.3
}

std::optional<kite::Vec2> HennaPlay::inkNear(int number, float beside) const {
    const float reach = beside + 6;
    kite::TextureCache cache(kite::kDefaultAssetsDir);
    const kite::Image& image = cache.load(designPicture(1))->image;
    const kite::Vec2 centre = look().places.designAt, p = point(number);
    // The picture is centred on designAt. Scene y grows upward while image rows count down from
    // the top, hence the top edge here and the subtraction from it for `py`.
    const float left = centre.x - static_cast<float>(image.width) / 2.0f;
    const float top = centre.y + static_cast<float>(image.height) / 2.0f;
    const int steps = static_cast<int>(reach);
    // Scans from the lowest row up and left to right, returning the first hit, which need not be
    // the nearest one.
    for (int dy = -steps; dy <= steps; ++dy) {
        for (int dx = -steps; dx <= steps; ++dx) {
            const float x = static_cast<float>(dx), y = static_cast<float>(dy);
            // With `beside` 8 the reach is 14: offsets from -7 to 7 across are skipped, and so are
            // corners such as (12, 12), about 17 away.
            if (std::abs(x) < beside || std::hypot(static_cast<double>(dx), static_cast<double>(dy)) > reach) continue;
            // The half steps aim at the centre of a pixel rather than its edge.
            const kite::Vec2 q{std::round(p.x) + x + 0.5f, std::round(p.y) + y + 0.5f};
            const int px = static_cast<int>(q.x - left), py = static_cast<int>(top - q.y);
            if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
            // Only a fully opaque pixel counts, so the soft edges of the drawing are passed over.
            if (image.at(px, py)[3] == 255) return q;
        }
    }
    return std::nullopt;
}

int HennaPlay::firstInkedPoint() const {
    // Uses the default `beside` of 8. A point without solid ink near it is passed over, so the
    // result may be later than point 1.
    for (int n = 1; n <= points(); ++n)
        if (inkNear(n)) return n;
    throw std::runtime_error("no ink near any check point");
}

int HennaPlay::lastInkedPoint() const {
    // The same search from the other end; it gives the same point as firstInkedPoint when only one
    // has ink.
    for (int n = points(); n >= 1; --n)
        if (inkNear(n)) return n;
    throw std::runtime_error("no ink near any check point");
}
