// The frames of the game's roads (app/scene_roads.h), each frame told to the scene it
// shows, and each scene's busiest and idlest frame picked.
#include "frames/scene_frames.h"

#include "app/game_application.h"
#include "app/scene_roads.h"
#include "common/game_common.h"
#include "app/level_table.h"
#include "headless/runner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

using kite::DrawList;
using kite::DrawOp;

struct Box { float x0, y0, x1, y1; };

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

double area(const Box& b) { return std::max(0.0f, b.x1 - b.x0) * std::max(0.0f, b.y1 - b.y0); }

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
    for (size_t i = before.last; i < now.first; ++i)
        if (list.ops[i].kind == DrawOp::Kind::Begin) redrawn[static_cast<size_t>(list.ops[i].picture)] = true;
    double changed = 0;
    const size_t n = now.last - now.first, m = before.last - before.first;
    for (size_t i = 0; i < std::max(n, m); ++i) {
        const DrawOp* a = i < n ? &list.ops[now.first + i] : nullptr;
        const DrawOp* b = i < m ? &list.ops[before.first + i] : nullptr;
        const bool same = a && b && sameQuad(*a, *b) && !(a->picture >= 0 && redrawn[static_cast<size_t>(a->picture)]);
        if (same) continue;
        for (const DrawOp* op : {a, b}) {
            if (!op) continue;
            if (op->kind == DrawOp::Kind::Clear) changed += static_cast<double>(surface.width) * surface.height;
            if (op->kind == DrawOp::Kind::Quad) changed += area(boxOf(op->quad, surface));
        }
    }
    return std::min(1.0, changed / (static_cast<double>(surface.width) * surface.height));
}

// Scene lines of the trace as the frame numbers they start at: "<ms> scene NAME first|none|fade S".
struct SceneStart { size_t frame; std::string name; size_t fadeFrames; };

std::vector<SceneStart> sceneStarts(const std::vector<std::string>& trace) {
    std::vector<SceneStart> starts;
    for (const std::string& line : trace) {
        std::istringstream in(line);
        double ms = 0;
        std::string kind, name, how;
        double seconds = 0;
        if (!(in >> ms >> kind >> name >> how) || kind != "scene") continue;
        if (how == "fade") in >> seconds;
        starts.push_back({static_cast<size_t>(std::lround(ms * 60.0 / 1000.0)), name,
                          static_cast<size_t>(std::lround(seconds * 60.0)) + 1});
    }
    return starts;
}

} // namespace

std::vector<SceneFrames> recordSceneFrames(std::string& error) {
    std::vector<SceneFrames> scenes;
    std::map<std::string, size_t> index;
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
        auto list = std::make_shared<DrawList>();
        if (run.status != 0 || !kite::readDrawList(draws, *list, error) || list->frames.size() < 2) {
            if (error.empty()) error = "the road to level " + std::to_string(level) + " did not play";
            return {};
        }
        const std::vector<SceneStart> starts = sceneStarts(run.trace);
        for (size_t s = 0; s < starts.size(); ++s) {
            const size_t from = std::max<size_t>(1, starts[s].frame + starts[s].fadeFrames);
            const size_t to = std::min(list->frames.size(), s + 1 < starts.size() ? starts[s + 1].frame : list->frames.size());
            if (from >= to) continue;
            SceneFrames candidate{starts[s].name, {list, from, -1.0}, {list, from, 2.0}};
            for (size_t k = from; k < to; ++k) {
                const double share = changedShare(*list, k);
                if (share > candidate.busy.changed) candidate.busy = {list, k, share};
                if (share <= candidate.idle.changed) candidate.idle = {list, k, share};
            }
            auto [at, added] = index.emplace(candidate.scene, scenes.size());
            if (added) { scenes.push_back(candidate); continue; }
            SceneFrames& known = scenes[at->second];
            if (candidate.busy.changed > known.busy.changed) known.busy = candidate.busy;
            if (candidate.idle.changed < known.idle.changed) known.idle = candidate.idle;
        }
    }
    return scenes;
}
