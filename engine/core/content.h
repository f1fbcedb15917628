// Files that arrive while the game runs: on the web the assets come in groups, one after
// the other, behind the first scene; everywhere else every group is in from the start. A
// scene whose files are not all in yet is made once they are, the platform showing its
// loading picture meanwhile (Engine::replaceSceneWhenReady).
//
//     engine.content().prefer("level4");   // the player looks at level 4: fetch it next
//     engine.replaceSceneWhenReady("level4", &HandMehandi::createScene, 1.0f);
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kite {

// Where the files come from. Groups are named by the game ("level4").
class ContentDriver {
public:
    virtual ~ContentDriver() = default;
    // Whether every file of `group` is in the assets folder, or has failed for this visit
    // and so shows as missing. Unknown groups are in.
    virtual bool ready(const std::string& group) = 0;
    // Fetch `group` before the others.
    virtual void prefer(const std::string& group) = 0;
    // The game waits for `group` (on) or no longer (off): the platform's loading picture.
    virtual void waiting(const std::string& group, bool on) = 0;
};
// Every group is in.
std::unique_ptr<ContentDriver> createLocalContentDriver();

class Content {
public:
    explicit Content(std::unique_ptr<ContentDriver> driver);

    bool ready(const std::string& group) { return driver_->ready(group); }
    void prefer(const std::string& group) { driver_->prefer(group); }
    // Runs `then` once `group` is in: at once when it is. A later wait takes this one's place.
    void await(const std::string& group, std::function<void()> then);
    // Gives the wait up (another scene was asked for meanwhile).
    void cancel();
    bool waiting() const { return static_cast<bool>(then_); }
    // Each frame: runs the wait's `then` once its group is in.
    void poll();

private:
    std::unique_ptr<ContentDriver> driver_;
    std::string group_;
    std::function<void()> then_;
};

} // namespace kite
