// The window's account of its frames for --frame-stats: the work of each frame that drew
// something (a loop that found nothing changed is not a frame), split into its parts, and
// the moment it fell in, so a slow frame can be told apart as a fade's, a scene change's or
// play's. Use:
//
//     FrameStats stats;
//     stats.launched(launchSeconds);
//     const SceneMoment before = sceneMoment(engine);
//     ... events, engine.frame(dt), drawing, showing, each timed into a FrameWork ...
//     if (drew) stats.add(work, frameMoment(before, sceneMoment(engine)), secondsSinceLaunch);
//     std::fputs(stats.report().c_str(), stderr);
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kite {

class Engine;

// A frame's work in seconds, part by part.
struct FrameWork {
    double events = 0;    // the window's events taken and handed to the engine
    double game = 0;      // the engine's frame: input, actions, updates, scene changes
    double drawing = 0;   // the frame drawn
    double showing = 0;   // the frame put on the screen
    double total() const { return events + game + drawing + showing; }
};

// Where the engine's scenes stand, before or after a frame.
struct SceneMoment {
    const void* running = nullptr;   // the running scene, by identity
    bool fading = false;             // a fade is under way
    std::string where;               // the scene's name, or "A to B" in a fade
};
SceneMoment sceneMoment(const Engine& engine);

enum class FrameMoment {
    Play,          // the same scene throughout, no fade
    SceneChange,   // a scene was built and its fade began, or a scene took over
    Fade,          // within a fade
};
const char* frameMomentName(FrameMoment moment);
FrameMoment frameMoment(const SceneMoment& before, const SceneMoment& after);

class FrameStats {
public:
    // A frame over this is one a 60 Hz display misses.
    static constexpr double kBudgetSeconds = 1.0 / 60;
    // The slow frames the report lists one by one, the slowest first.
    static constexpr size_t kListedSlow = 12;

    void launched(double seconds) { launch_ = seconds; }
    // `at`: seconds since launch when the frame began; `where` names its scene.
    void add(const FrameWork& work, FrameMoment moment, double at, const std::string& where);
    // The summary line (count, percentiles, the slowest, how many over the budget, the
    // first frame), the count over by moment, then the slow frames one a line.
    std::string report() const;

private:
    struct Frame {
        FrameWork work;
        FrameMoment moment;
        double at;
        std::string where;
    };
    double launch_ = 0;
    std::vector<Frame> frames_;   // in the order drawn
};

} // namespace kite
