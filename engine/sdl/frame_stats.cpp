#include "sdl/frame_stats.h"

#include "core/engine.h"
#include "core/sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kite {

SceneMoment sceneMoment(const Engine& engine) {
    SceneMoment moment;
    const Scene* running = engine.runningScene();
    moment.running = running;
    moment.fading = engine.inTransition();
    if (running) moment.where = running->name();
    if (const Scene* incoming = engine.incomingScene()) moment.where += " to " + incoming->name();
    return moment;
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
    if (before.fading || after.fading) return FrameMoment::Fade;
    return FrameMoment::Play;
}

void FrameStats::add(const FrameWork& work, FrameMoment moment, double at, const std::string& where) {
    frames_.push_back({work, moment, at, where});
}

namespace {

std::string formatted(const char* format, auto... values) {
    char line[512];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

} // namespace

std::string FrameStats::report() const {
    if (frames_.empty()) return "frames: 0 drawn\n";
    std::vector<double> sorted;
    sorted.reserve(frames_.size());
    for (const Frame& f : frames_) sorted.push_back(f.work.total());
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double share) {
        const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(sorted.size())));
        return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1] * 1000;
    };
    std::vector<const Frame*> slow;
    size_t overIn[3] = {0, 0, 0};
    for (const Frame& f : frames_) {
        if (f.work.total() <= kBudgetSeconds) continue;
        slow.push_back(&f);
        ++overIn[static_cast<size_t>(f.moment)];
    }
    const Frame& first = frames_.front();
    const Frame& last = frames_.back();
    std::string text = formatted(
        "frames: %zu drawn in %.1f s; work per frame p50 %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms; "
        "%zu over 16.7 ms; first frame %.2f ms after a launch of %.2f ms\n",
        frames_.size(), last.at + last.work.total() - first.at, at(0.50), at(0.95), at(0.99), sorted.back() * 1000,
        slow.size(), first.work.total() * 1000, launch_ * 1000);
    text += formatted("frames over 16.7 ms: %zu in fades, %zu in scene changes, %zu in play\n",
                      overIn[static_cast<size_t>(FrameMoment::Fade)],
                      overIn[static_cast<size_t>(FrameMoment::SceneChange)],
                      overIn[static_cast<size_t>(FrameMoment::Play)]);
    std::stable_sort(slow.begin(), slow.end(),
                     [](const Frame* a, const Frame* b) { return a->work.total() > b->work.total(); });
    if (slow.size() > kListedSlow) slow.resize(kListedSlow);
    for (const Frame* f : slow) {
        text += formatted("slow frame: %.2f ms at %.2f s in %s (%s): events %.2f, game %.2f, drawing %.2f, "
                          "showing %.2f ms\n",
                          f->work.total() * 1000, f->at, frameMomentName(f->moment), f->where.c_str(),
                          f->work.events * 1000, f->work.game * 1000, f->work.drawing * 1000, f->work.showing * 1000);
    }
    return text;
}

} // namespace kite
