// The frames of the game's roads (app/scene_roads.h), each frame told to the scene it
// shows or the fade it belongs to, timed through our renderer, and picked.
#include "frames/scene_frames.h"

#include "app/game_application.h"
#include "app/scene_roads.h"
#include "common/game_common.h"
#include "app/level_table.h"
#include "draw/texture_cache.h"
#include "headless/runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <sstream>

namespace {

using kite::DrawList;
using kite::DrawOp;

// Plays a scripted road for each entry of the level table, records its renderer calls as a draw
// list and times every frame of that list. The trace's scene lines, turned into frame numbers,
// split the road into fades and the stretches between them. The best frames by time and by changed
// area go into one Picks table shared by all roads, so a scene met on several roads still yields
// one pick per kind. One road that fails empties the whole result.
struct Box { float x0, y0, x1, y1; };

// Takes the upright bounds of the corners, so a turned quad counts with its whole bounding box. A
// quad wholly outside comes out inverted: x from 120 to 150 on a surface 100 wide gives x0 = 120
// and x1 = 100, which area() counts as nothing.
Box boxOf(const kite::Quad& q, const kite::Image& surface) {
    Box b{q.corners[0].x, q.corners[0].y, q.corners[0].x, q.corners[0].y};
    for (const kite::Vec2& c : q.corners) {
        b.x0 = std::min(b.x0, c.x); b.x1 = std::max(b.x1, c.x);
        b.y0 = std::min(b.y0, c.y); b.y1 = std::max(b.y1, c.y);
    }
    b.x0 = std::max(b.x0, 0.0f); b.y0 = std::max(b.y0, 0.0f);
    b.x1 = std::min(b.x1, static_cast<float>(surface.width));
    b.y1 = std::min(b.y1, static_cast<float>(surface.height));
    return b;
}

// Each side is held at zero by itself, because two negative sides would multiply to a positive
// area.
double area(const Box& b) { return std::max(0.0f, b.x1 - b.x0) * std::max(0.0f, b.y1 - b.y0); }

// Compares operations of any kind: those that are neither clears nor quads are equal once kind and
// picture match.
bool sameQuad(const DrawOp& a, const DrawOp& b) {
    if (a.kind != b.kind || a.picture != b.picture) return false;
    if (a.kind == DrawOp::Kind::Clear) return a.color == b.color;
    if (a.kind != DrawOp::Kind::Quad) return true;
    for (int i = 0; i < 4; ++i)
        if (!(a.quad.corners[i] == b.quad.corners[i]) || !(a.quad.uv[i] == b.quad.uv[i])) return false;
    return a.quad.color == b.quad.color && a.quad.blend == b.quad.blend;
}

// The pixel area (a share of the frame) that frame k changes over frame k - 1: the quads
// that differ, and those showing a picture drawn into in between.
double changedShare(const DrawList& list, size_t k) {
    const kite::Image& surface = list.pictures[static_cast<size_t>(list.frameSurface)].image;
    const DrawList::Range now = list.frames[k];
    if (k == 0) return 1.0;
    const DrawList::Range before = list.frames[k - 1];
    std::vector<bool> redrawn(list.pictures.size(), false);
    // A quad that is itself unchanged still counts as changed if its picture was drawn into
    // between the two frames.
    for (size_t i = before.last; i < now.first; ++i)
        if (list.ops[i].kind == DrawOp::Kind::Begin) redrawn[static_cast<size_t>(list.ops[i].picture)] = true;
    double changed = 0;
    const size_t n = now.last - now.first, m = before.last - before.first;
    // Operations are paired by position, so one inserted early shifts all that follow, and they
    // count as changed unless they happen to equal their new partner.
    for (size_t i = 0; i < std::max(n, m); ++i) {
        const DrawOp* a = i < n ? &list.ops[now.first + i] : nullptr;
        const DrawOp* b = i < m ? &list.ops[before.first + i] : nullptr;
        const bool same = a && b && sameQuad(*a, *b) && !(a->picture >= 0 && redrawn[static_cast<size_t>(a->picture)]);
        if (same) continue;
        // Both the old and the new place count: a 10 x 10 quad that moves adds 200 pixels, even
        // where the two overlap.
        for (const DrawOp* op : {a, b}) {
            if (!op) continue;
            if (op->kind == DrawOp::Kind::Clear) changed += static_cast<double>(surface.width) * surface.height;
            if (op->kind == DrawOp::Kind::Quad) changed += area(boxOf(op->quad, surface));
        }
    }
    // Overlapping areas are summed more than once, so the total can pass the whole surface and is
    // capped.
    return std::min(1.0, changed / (static_cast<double>(surface.width) * surface.height));
}

// Scene lines of the trace as the frame numbers they start at: "<ms> scene NAME first|none|fade S".
struct SceneStart { size_t frame; std::string name; size_t fadeFrames; };   // fadeFrames 0: no fade

std::vector<SceneStart> sceneStarts(const std::vector<std::string>& trace) {
    std::vector<SceneStart> starts;
    for (const std::string& line : trace) {
        std::istringstream in(line);
        double ms = 0;
        std::string kind, name, how;
        double seconds = 0;
        if (!(in >> ms >> kind >> name >> how) || kind != "scene") continue;
        const bool fade = how == "fade" && (in >> seconds);
        // Times become frame numbers at 60 a second: 2500 ms is frame 150, and a 1.0 s fade spans
        // 61 frames.
        starts.push_back({static_cast<size_t>(std::lround(ms * 60.0 / 1000.0)), name,
                          fade ? static_cast<size_t>(std::lround(seconds * 60.0)) + 1 : 0});
    }
    return starts;
}

// Milliseconds our renderer takes for each frame of the road at `width` x `height`, as the
// window draws it: the drawing into pictures since the frame before (the brush's stamps),
// then the frame after the one before it.
std::vector<double> frameCosts(const DrawList& list, kite::TextureCache& files, int width, int height) {
    kite::DrawListPlayer player(list, files, width, height);
    auto renderer = kite::createSoftwareRenderer();
    std::vector<double> costs;
    size_t from = 0;
    for (const DrawList::Range& frame : list.frames) {
        const auto start = std::chrono::steady_clock::now();
        // Playing on from the end of the previous frame takes in the operations recorded between
        // the two.
        player.play(*renderer, from, frame.last);
        costs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        from = frame.last;
    }
    return costs;
}

// Keeps, by scene and kind, the pick that `better` prefers.
class Picks {
public:
    template <class Better>
    void offer(const std::string& scene, const std::string& kind, const FramePick& pick, Better better) {
        // The current size is the index a new entry will get; for a known key emplace changes
        // nothing and returns the stored index.
        auto [at, added] = index_.emplace(scene + "/" + kind, picks_.size());
        if (added) picks_.push_back({scene, kind, pick});
        else if (better(pick, picks_[at->second].pick)) picks_[at->second].pick = pick;
    }
    std::vector<ScenePick> take() { return std::move(picks_); }

private:
    std::map<std::string, size_t> index_;
    std::vector<ScenePick> picks_;
};

// Strictly greater, here and in costlier, so on a tie the frame offered first stays.
bool moreChanged(const FramePick& a, const FramePick& b) { return a.changed > b.changed; }
bool costlier(const FramePick& a, const FramePick& b) { return a.costMs > b.costMs; }

} // namespace

std::vector<ScenePick> recordScenePicks(kite::TextureCache& files, int width, int height, std::string& error) {
    Picks picks;
    for (const LevelEntry& entry : levelTable()) {
        const int level = entry.number;
        resetGameGlobals();
        std::stringstream draws;
        kite::headless::RunnerOptions options;
        options.script = sceneRoad(level);
        options.drawEveryFrame = true;
        options.drawRecord = &draws;
        const kite::headless::RunResult run =
            kite::headless::runScript(std::move(options), []() -> kite::Application& { return appInit(); });
        // Shared, because every pick taken from this road keeps the list alive after the loop
        // moves on.
        auto list = std::make_shared<DrawList>();
        // Two frames are the least that will do: frame 0 has no predecessor to compare with and is
        // never offered.
        if (run.status != 0 || !kite::readDrawList(draws, *list, error) || list->frames.size() < 2) {
            if (error.empty()) error = "the road to level " + std::to_string(level) + " did not play";
            return {};
        }
        const std::vector<double> costs = frameCosts(*list, files, width, height);
        const auto pickAt = [&](size_t k) { return FramePick{list, k, changedShare(*list, k), costs[k]}; };
        const std::vector<SceneStart> starts = sceneStarts(run.trace);
        for (size_t s = 0; s < starts.size(); ++s) {
            // A scene starting at frame 150 with a 61-frame fade gives 211; without a fade this is
            // the start itself and the fade loop runs zero times.
            const size_t fadeEnd = std::min(list->frames.size(), starts[s].frame + starts[s].fadeFrames);
            // The first scene has no scene to fade from. The key joins both names, so fades into
            // one scene from different scenes are picked separately.
            if (s > 0)
                for (size_t k = std::max<size_t>(1, starts[s].frame); k < fadeEnd; ++k)
                    picks.offer(starts[s - 1].name + ">" + starts[s].name, "fade", pickAt(k), costlier);
            const size_t from = std::max<size_t>(1, fadeEnd);
            // Stops where the next scene starts; if that is before this fade ends, the scene gets
            // no busy or costly frame from here.
            const size_t to = std::min(list->frames.size(), s + 1 < starts.size() ? starts[s + 1].frame : list->frames.size());
            for (size_t k = from; k < to; ++k) {
                const FramePick pick = pickAt(k);
                picks.offer(starts[s].name, "busy", pick, moreChanged);
                picks.offer(starts[s].name, "costly", pick, costlier);
            }
        }
    }
    return picks.take();
}
