/*
 * Collects how long each frame's work took and turns it into a text report. Snapshots of the
 * engine's scenes taken before and after a frame are compared to tell play, fades and scene
 * changes apart. add() keeps the total of every frame but the full breakdown only of those over
 * budget, and report() works out percentiles, counts and the slowest frames from these two lists.
 * Times are held in seconds and become milliseconds only as the report is written.
 */
#include "sdl/frame_stats.h"

#include "core/engine.h"
#include "core/sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kite {

SceneMoment sceneMoment(const Engine& engine) {
    return {.running = engine.runningScene(), .incoming = engine.incomingScene(), .fading = engine.inTransition()};
}

// Gives "A to B" while B is coming in, and just "A" otherwise.
std::string sceneNames(const SceneMoment& moment) {
    std::string names = moment.running ? moment.running->name() : std::string();
    if (moment.incoming) names += " to " + moment.incoming->name();
    return names;
}

const char* frameMomentName(FrameMoment moment) {
    switch (moment) {
    case FrameMoment::Play: return "play";
    case FrameMoment::SceneChange: return "a scene change";
    case FrameMoment::Fade: return "a fade";
    }
    return "play";
}

FrameMoment frameMoment(const SceneMoment& before, const SceneMoment& after) {
    // A fade that began in this frame built its scene in it; one that ended handed over.
    if (before.running != after.running || (!before.fading && after.fading)) return FrameMoment::SceneChange;
    // Reached only if the running scene stayed the same and no fade began, so a fade's first frame
    // and the one that swaps scenes count as scene changes instead.
    if (before.fading || after.fading) return FrameMoment::Fade;
    return FrameMoment::Play;
}

void FrameStats::add(const FrameWork& work, FrameMoment moment, double at, const SceneMoment& after) {
    // The reported span runs from the first frame's start to the last one's end, idle time between
    // them included, so frames must be added in time order.
    if (work_.empty()) firstAt_ = at;
    end_ = at + work.total();
    work_.push_back(static_cast<float>(work.total()));
    if (work.total() > kBudgetSeconds) slow_.push_back({work, moment, at, sceneNames(after)});
}

namespace {

std::string formatted(const char* format, auto... values) {
    // A line longer than 511 characters is cut off by snprintf.
    char line[512];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

} // namespace

std::string FrameStats::report() const {
    if (work_.empty()) return "frames: 0 drawn\n";
    // Sorts a copy, since work_.front() must remain the first frame drawn for the report below.
    std::vector<float> sorted = work_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest-rank percentile: of 10 frames, p95 gives ceil(9.5) = 10, the last entry, and p50
    // gives the fifth. The lower clamp keeps a rank of 0 from wrapping below index 0.
    const auto at = [&](double share) {
        const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(sorted.size())));
        return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1] * 1000.0;
    };
    // Indexed by FrameMoment's value, so a new enumerator needs a larger array.
    size_t overIn[3] = {0, 0, 0};
    for (const SlowFrame& f : slow_) ++overIn[static_cast<size_t>(f.moment)];
    std::string text = formatted(
        "frames: %zu drawn in %.1f s; work per frame p50 %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms; "
        "%zu over 16.7 ms; first frame %.2f ms after a launch of %.2f ms\n",
        work_.size(), end_ - firstAt_, at(0.50), at(0.95), at(0.99), sorted.back() * 1000.0, slow_.size(),
        work_.front() * 1000.0, launch_ * 1000);
    text += formatted("frames over 16.7 ms: %zu in fades, %zu in scene changes, %zu in play\n",
                      overIn[static_cast<size_t>(FrameMoment::Fade)],
                      overIn[static_cast<size_t>(FrameMoment::SceneChange)],
                      overIn[static_cast<size_t>(FrameMoment::Play)]);
    std::vector<const SlowFrame*> slowest;
    for (const SlowFrame& f : slow_) slowest.push_back(&f);
    // Stable, so equally slow frames stay in the order they were added.
    std::stable_sort(slowest.begin(), slowest.end(),
                     [](const SlowFrame* a, const SlowFrame* b) { return a->work.total() > b->work.total(); });
    // Cuts only the listing; the counts above already cover every slow frame.
    if (slowest.size() > kListedSlow) slowest.resize(kListedSlow);
    for (const SlowFrame* f : slowest) {
        text += formatted("slow frame: %.2f ms at %.2f s in %s (%s): events %.2f, game %.2f, drawing %.2f, "
                          "showing %.2f ms\n",
                          f->work.total() * 1000, f->at, frameMomentName(f->moment), f->where.c_str(),
                          f->work.events * 1000, f->work.game * 1000, f->work.drawing * 1000, f->work.showing * 1000);
    }
    return text;
}

} // namespace kite
