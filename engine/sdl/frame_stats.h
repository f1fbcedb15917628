// The window's account of its frames for --frame-stats: the work of each frame that drew
// something (a loop that found nothing changed is not a frame), split into its parts, and
// the moment it fell in, so a slow frame can be told apart as a fade's, a scene change's or
// play's. Use:
//
//     FrameStats stats;
//     stats.launched(launchSeconds);
//     const SceneMoment before = sceneMoment(engine);
//     ... events, engine.frame(dt), drawing, showing, each timed into a FrameWork ...
//     const SceneMoment after = sceneMoment(engine);
//     if (drew) stats.add(work, frameMoment(before, after), secondsSinceLaunch, after);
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

class Scene;

// Where the engine's scenes stand, before or after a frame.
struct SceneMoment {
    const Scene* running = nullptr;
    const Scene* incoming = nullptr;   // the scene a fade brings in
    bool fading = false;               // a fade is under way
};
SceneMoment sceneMoment(const Engine& engine);
// The running scene's name, or "A to B" in a fade (the scenes must still be alive).
std::string sceneNames(const SceneMoment& moment);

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
    // `at`: seconds since launch when the frame began; `after`: the scenes at its end,
    // named when the frame was slow.
    void add(const FrameWork& work, FrameMoment moment, double at, const SceneMoment& after);
    // The summary line (count, percentiles, the slowest, how many over the budget, the
    // first frame), the count over by moment, then the slow frames one a line.
    std::string report() const;

private:
    struct SlowFrame {
        FrameWork work;
        FrameMoment moment;
        double at;
        std::string where;
    };
    double launch_ = 0;
    double firstAt_ = 0;
    double end_ = 0;                 // when the last frame's work ended
    std::vector<float> work_;        // each frame's, in seconds, in the order drawn
    std::vector<SlowFrame> slow_;    // those over the budget
};

} // namespace kite
