// A game running on a real engine with recording drivers, for the shell and screen tests:
// audio calls, log lines, host calls and the settings written are kept in order, and
// touches are given in the running scene layer's own space.
//
//     GameHarness game;            // 768 x 1024 window
//     game.launch();               // appInit + start-up: MainScreen is running
//     game.run(2.1f);
//     game.tap({441, 250});
//     EXPECT_TRUE(game.logged("pos[0]=Vec2(441.00,250.00);"));
#pragma once

#include "kite_platform.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct Recorded {
    std::vector<std::string> audio;   // "music indian.mp3 loop", "effect Nice.mp3 #3", "stop #3", ...
    std::vector<std::string> logs;    // "<tag>: <line>"
    std::vector<std::string> host;    // "openURL()V" for each call made
    std::vector<std::string> trace;
    std::map<std::string, std::string> stored;   // the settings storage's last write
    int writes = 0;
};

struct HarnessOptions {
    kite::Size window{768, 1024};
    std::map<std::string, std::string> stored;   // what an earlier run left in storage
    std::vector<std::string> missingHostMethods;
    std::unique_ptr<kite::HostDriver> host;   // set: used instead of the recording host
};

class GameHarness {
public:
    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();

    kite::EngineLoop& engine() { return *engine_; }
    Recorded& recorded() { return recorded_; }

    // Fresh globals, the native entry point, then start-up.
    void launch();
    // Runs frames of 1/60 s for `seconds` (rounded to whole frames).
    void run(float seconds);
    void frames(int count);

    // Touch events at a point of the running scene's layer.
    void touch(kite::TouchPhase phase, kite::Vec2 layerPoint, int id = 0);
    void tap(kite::Vec2 layerPoint);   // down, one frame, up, one frame
    void back();                       // the back key released, one frame
    void key(int code);

    std::string sceneName() const;
    kite::Node* layer() const;   // the running scene's layer

    // Whether a log line (without its tag) was written / how often.
    bool logged(const std::string& line) const;
    int countLogged(const std::string& line) const;
    int countAudio(const std::string& prefix) const;
    int countHost(const std::string& call) const;
    void clearRecords();

private:
    Recorded recorded_;
    std::unique_ptr<kite::EngineLoop> engine_;
};

} // namespace testing_support
