// The monkey's run: picks each event from a seeded stream, plays it through a headless
// session, learns the ways between scenes from what followed, and checks the engine and
// the application after every event.
#include "headless/monkey.h"

#include "headless/monkey_sight.h"
#include "headless/session.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace kite::headless {

namespace {

// Seconds to let a tap's answer play out before the next planned step.
constexpr float kArrowSettle = 1.1f;
constexpr float kDoorSettle = 2.2f;
constexpr float kBackSettle = 2.6f;
// Events a trip may take before the monkey gives it up.
constexpr int kLongestTrip = 60;
// A page that opened nothing this often is not tried again (its scene may not exist yet).
constexpr int kTriesOfAPage = 3;
// Trips to the pages of a group that has opened no scene yet, before it is left alone.
constexpr int kTripsToAGroup = 4;

// A way from one scene to another, learned when it happened.
struct Door {
    enum class Kind { Tap, Back, Page } kind = Kind::Tap;
    std::string from, to;
    Vec2 point;              // Tap: where
    std::string pageGroup;   // Page: which group, which page
    int page = -1;
    // How often taking it on purpose led where it should, and did not: a door put down to
    // the wrong event fails and stops being used.
    int worked = 1, failed = 0;
    bool trusted() const { return failed <= worked; }
};

// What the last touch or key did, so a scene change can be put down to it.
struct LastAction {
    std::string scene;
    Door door;
    bool set = false;
};

// Where a trip is going: a scene, or a page of a group to be entered.
struct Trip {
    std::string scene;
    std::string pageGroup;
    int page = -1;
    int eventsLeft = kLongestTrip;
};

class Monkey {
public:
    Monkey(const MonkeyOptions& options, const ApplicationFactory& makeApp)
        : options_(options), makeApp_(makeApp), random_(options.seed != 0 ? options.seed : 1) {}

    MonkeyResult run() {
        launch();
        while (result_.events < options_.events) {
            const Command command = next();
            road_.push_back(command);
            ++result_.events;
            const double before = session_->engine().time();
            const std::optional<int> ended = session_->play(command);
            if (ended) {
                // The game ended its main loop (a quit): launch it again, as a player would.
                launch();
                continue;
            }
            learn(command);
            if (!check(session_->engine().time() - before)) break;
        }
        if (result_.failure.empty()) result_.status = 0;
        for (const std::string& scene : result_.scenes) result_.visits.push_back(visits_[scene]);
        session_.reset();
        return std::move(result_);
    }

private:
    void launch() {
        session_.reset();
        road_.clear();
        runOptions_ = options_.launchOptions ? options_.launchOptions() : RunnerOptions{};
        runOptions_.seed = options_.seed;
        if (!runOptions_.onBanner) runOptions_.onBanner = [](bool) {};
        session_.emplace(runOptions_, makeApp_);
        ++result_.launches;
        deadSeconds_ = 0;
        paused_ = false;
        plan_.clear();
        trip_.reset();
        plannedDoor_.reset();
        last_ = {};
        sight_ = look(session_->engine());
        launchScene_ = sight_.scene;
        arrive(sight_.scene);
    }

    // --- choosing the next event ------------------------------------------------------

    Command next() {
        if (!plan_.empty()) {
            Command c = plan_.front();
            plan_.pop_front();
            return c;
        }
        if (paused_) {
            paused_ = false;
            return bare(CommandKind::Resume);
        }
        if (trip_ && chance(0.95) && planTrip()) return next();
        const double roll = uniform(0, 1);
        if (roll < 0.32) return tapTarget();
        if (roll < 0.40) return tap(anywhere());
        if (roll < 0.55) return stroke();
        if (roll < 0.58) return doubleTap();
        if (roll < 0.76) return wait(uniform(0.02, 2.5));
        if (roll < 0.80) return backPress();
        if (roll < 0.82) return pauseFor(uniform(0.0, 1.0));
        if (roll < 0.84) return banner();
        if (roll < 0.85) return cancelledTouch();
        startTrip();
        return trip_ && planTrip() ? next() : wait(uniform(0.1, 1.0));
    }

    Command tapTarget() {
        if (sight_.targets.empty()) return tap(anywhere());
        // Buttons tried less often weigh more, so that every one gets its turn.
        std::vector<double> weights;
        for (const Target& t : sight_.targets) weights.push_back(1.0 / (1.0 + taps_[t.key]));
        const Target& t = sight_.targets[std::discrete_distribution<size_t>(weights.begin(), weights.end())(random_)];
        ++taps_[t.key];
        return tap(inside(t.box));
    }

    Command stroke() {
        std::vector<Vec2> points;
        const bool throughPaint = !sight_.paintTargets.empty() && chance(0.7);
        // Often from a button (a tool picked up) across the picture.
        if (!sight_.targets.empty() && chance(0.6)) points.push_back(inside(pick(sight_.targets).box));
        else points.push_back(anywhere());
        const int count = static_cast<int>(uniform(2, 14));
        for (int i = 0; i < count; ++i)
            points.push_back(throughPaint ? inside(pick(sight_.paintTargets).box) : anywhere(0.1f));
        Command c = viewCommand(CommandKind::Path);
        c.points = std::move(points);
        return c;
    }

    Command doubleTap() {
        const Command first = sight_.targets.empty() ? tap(anywhere()) : tap(inside(pick(sight_.targets).box));
        plan_.push_back(first);
        return first;
    }

    Command backPress() {
        // The back key on the first scene quits the game: a player does it now and then.
        if (sight_.scene == launchScene_ && !chance(0.05)) return tapTarget();
        Command c = bare(CommandKind::Back);
        c.value = kBackKey;
        noteAction(Door{Door::Kind::Back});
        return c;
    }

    Command pauseFor(double seconds) {
        paused_ = true;
        plan_.push_back(wait(seconds));
        return bare(CommandKind::Pause);
    }

    Command banner() {
        Command c = bare(CommandKind::Banner);
        c.value = chance(0.5) ? 1 : 0;
        return c;
    }

    Command cancelledTouch() {
        Command down = viewCommand(CommandKind::Down);
        down.points = {sight_.targets.empty() ? anywhere() : inside(pick(sight_.targets).box)};
        Command move = viewCommand(CommandKind::Move);
        move.points = {anywhere()};
        Command cancel = viewCommand(CommandKind::Cancel);
        cancel.points = move.points;
        plan_.push_back(move);
        plan_.push_back(cancel);
        return down;
    }

    // --- trips to scenes and pages ----------------------------------------------------

    void startTrip() {
        // First the pages never entered: each may open a scene not found yet. Pages of a
        // group that has opened scenes before get a few taps each; a group that has not
        // (which may only turn pictures within its scene) gets a few trips in all.
        for (const bool opened : {true, false}) {
            for (const auto& [group, scene] : groupScenes_) {
                const auto& entered = entered_[group];
                const bool hasOpened =
                    std::any_of(entered.begin(), entered.end(), [](const auto& e) { return e.second > 0; });
                if (hasOpened != opened || (!opened && groupTrips_[group] >= kTripsToAGroup)) continue;
                const int tries = opened ? kTriesOfAPage : 1;
                for (int page = 0; page < groupSizes_[group]; ++page) {
                    if (entered_[group][page] > 0 || attempts_[group][page] >= tries) continue;
                    ++groupTrips_[group];
                    trip_ = Trip{scene, group, page};
                    return;
                }
            }
        }
        // Then the scene reached least often, of those with a known way in.
        std::optional<std::string> rarest;
        for (const auto& [scene, visits] : visits_) {
            if (scene == sight_.scene || !reachable(scene)) continue;
            if (!rarest || visits < visits_[*rarest]) rarest = scene;
        }
        if (rarest) trip_ = Trip{*rarest};
    }

    bool reachable(const std::string& scene) const {
        return std::any_of(doors_.begin(), doors_.end(), [&](const Door& d) { return d.to == scene; });
    }

    // Plans the next step of the trip; false when there is none (the trip is then over).
    bool planTrip() {
        Trip& trip = *trip_;
        if (--trip.eventsLeft < 0 || sight_.scene.empty()) return endTrip();
        if (!trip.pageGroup.empty() && sight_.scene == trip.scene) return planPage(trip.pageGroup, trip.page);
        if (trip.pageGroup.empty() && sight_.scene == trip.scene) return endTrip();
        const std::optional<size_t> hop = firstHop(sight_.scene, trip.scene);
        if (!hop) {
            // No way known from here: the back key mostly leads towards the first scene.
            if (sight_.scene == launchScene_) return endTrip();
            plan_ = {backCommand(), wait(kBackSettle)};
            noteAction(Door{Door::Kind::Back});
            return true;
        }
        const Door door = doors_[*hop];
        if (door.kind == Door::Kind::Page) return planPage(door.pageGroup, door.page);
        plan_ = {door.kind == Door::Kind::Back ? backCommand() : tap(door.point),
                 wait(door.kind == Door::Kind::Back ? kBackSettle : kDoorSettle)};
        noteAction(door);
        plannedDoor_ = *hop;
        return true;
    }

    Command backCommand() const {
        Command c = bare(CommandKind::Back);
        c.value = kBackKey;
        return c;
    }

    bool endTrip() {
        trip_.reset();
        return false;
    }

    // Turns the pages of `group` to `page` with the learned arrows, then taps it.
    bool planPage(const std::string& group, int page) {
        const auto found = std::find_if(sight_.pageGroups.begin(), sight_.pageGroups.end(),
                                        [&](const PageGroup& g) { return g.id == group; });
        if (found == sight_.pageGroups.end()) return endTrip();
        if (found->shown == page) {
            Door door{Door::Kind::Page};
            door.pageGroup = group;
            door.page = page;
            noteAction(door);
            ++attempts_[group][page];
            plannedDoor_ = doorIndex(door);
            plan_ = {tap(inside(found->pages[static_cast<size_t>(page)].box)), wait(kDoorSettle)};
            trip_.reset();
            return true;
        }
        const int step = page > found->shown ? +1 : -1;
        const auto arrow = arrows_[group].find(step);
        // No arrow known that way yet: try the buttons, one of them turns the pages.
        plan_ = {arrow == arrows_[group].end() ? tapTarget() : tap(arrow->second), wait(kArrowSettle)};
        return true;
    }

    // The index of the first door on a shortest way through the trusted doors.
    std::optional<size_t> firstHop(const std::string& from, const std::string& to) const {
        std::map<std::string, size_t> firstDoor;
        std::deque<std::string> queue{from};
        std::set<std::string> seen{from};
        while (!queue.empty()) {
            const std::string at = queue.front();
            queue.pop_front();
            for (size_t i = 0; i < doors_.size(); ++i) {
                const Door& d = doors_[i];
                if (d.from != at || seen.count(d.to) || !d.trusted()) continue;
                seen.insert(d.to);
                firstDoor[d.to] = at == from ? i : firstDoor[at];
                if (d.to == to) return firstDoor[d.to];
                queue.push_back(d.to);
            }
        }
        return std::nullopt;
    }

    // The learned door of the same way as `door` (whatever its destination), if any.
    std::optional<size_t> doorIndex(const Door& door) const {
        for (size_t i = 0; i < doors_.size(); ++i) {
            const Door& d = doors_[i];
            if (d.from == door.from && d.kind == door.kind && d.pageGroup == door.pageGroup && d.page == door.page)
                return i;
        }
        return std::nullopt;
    }

    // --- learning from what happened ---------------------------------------------------

    void noteAction(Door door) {
        door.from = sight_.scene;
        last_ = {sight_.scene, std::move(door), true};
    }

    void learn(const Command& command) {
        // A tap that is not a planned door may still be one: remember it as such.
        if (command.kind == CommandKind::Tap && !sight_.fading && !sight_.scene.empty() &&
            (!last_.set || last_.door.point != command.points[0] || last_.door.kind != Door::Kind::Tap))
            noteTapAt(sight_, command.points[0]);
        const Sight before = std::move(sight_);
        sight_ = look(session_->engine());
        if (sight_.scene.empty() || sight_.scene == before.scene || before.scene.empty()) {
            if (sight_.scene == before.scene && !before.fading) learnArrows(before, command);
            // A door taken on purpose that has led nowhere once its wait is over.
            if (plannedDoor_ && plan_.empty() && !sight_.fading) {
                ++doors_[*plannedDoor_].failed;
                plannedDoor_.reset();
            }
            return;
        }
        arrive(sight_.scene);
        if (plannedDoor_) {
            Door& planned = doors_[*plannedDoor_];
            ++(planned.to == sight_.scene ? planned.worked : planned.failed);
            plannedDoor_.reset();
        }
        if (last_.set && last_.scene != sight_.scene) {
            Door door = last_.door;
            door.to = sight_.scene;
            addDoor(door);
            if (door.kind == Door::Kind::Page) ++entered_[door.pageGroup][door.page];
        }
        last_ = {};
    }

    // A tap on a shown page counts as a try of that page's door.
    void noteTapAt(const Sight& seen, Vec2 point) {
        for (const PageGroup& g : seen.pageGroups) {
            const ViewBox& b = g.pages[static_cast<size_t>(g.shown)].box;
            if (point.x >= b.x0 && point.x <= b.x1 && point.y >= b.y0 && point.y <= b.y1) {
                Door door{Door::Kind::Page};
                door.pageGroup = g.id;
                door.page = g.shown;
                noteAction(door);
                return;
            }
        }
        Door door{Door::Kind::Tap};
        door.point = point;
        noteAction(door);
    }

    // A tap after which a group shows another page is that group's arrow that way.
    void learnArrows(const Sight& before, const Command& command) {
        if (command.kind != CommandKind::Tap) return;
        for (const PageGroup& now : sight_.pageGroups) {
            groupScenes_[now.id] = sight_.scene;
            groupSizes_[now.id] = static_cast<int>(now.pages.size());
            for (const PageGroup& then : before.pageGroups) {
                if (then.id != now.id || then.shown == now.shown) continue;
                arrows_[now.id][now.shown > then.shown ? +1 : -1] = command.points[0];
            }
        }
    }

    void addDoor(const Door& door) {
        for (const Door& d : doors_) {
            if (d.from == door.from && d.to == door.to && d.kind == door.kind && d.page == door.page &&
                (d.kind != Door::Kind::Tap || d.point == door.point))
                return;
        }
        doors_.push_back(door);
    }

    void arrive(const std::string& scene) {
        if (scene.empty()) return;
        if (visits_[scene]++ == 0) result_.scenes.push_back(scene);
        for (const PageGroup& g : sight_.pageGroups) {
            groupScenes_[g.id] = scene;
            groupSizes_[g.id] = static_cast<int>(g.pages.size());
        }
    }

    // --- checks --------------------------------------------------------------------------

    bool check(double seconds) {
        EngineLoop& engine = session_->engine();
        std::string failure = checkEngine(engine);
        if (failure.empty() && options_.check) failure = options_.check();
        if (failure.empty() && !engine.paused() && !engine.inTransition()) {
            const bool alive = engine.events().enabled() && engine.events().liveTouchListeners() > 0;
            deadSeconds_ = alive ? 0 : deadSeconds_ + seconds;
            if (deadSeconds_ > options_.longestDeadInput)
                failure = "input dead for " + std::to_string(static_cast<int>(deadSeconds_)) + " s in " + sight_.scene;
        }
        if (failure.empty()) return true;
        result_.status = 1;
        result_.failure = "event " + std::to_string(result_.events) + " in " + sight_.scene + ": " + failure;
        result_.road = formatScript(road_);
        return false;
    }

    // --- making commands ---------------------------------------------------------------

    Command viewCommand(CommandKind kind) const {
        Command c;
        c.kind = kind;
        c.space = CoordSpace::View;
        return c;
    }
    Command bare(CommandKind kind) const {
        Command c;
        c.kind = kind;
        return c;
    }
    Command tap(Vec2 point) const {
        Command c = viewCommand(CommandKind::Tap);
        c.points = {point};
        return c;
    }
    Command wait(double seconds) const {
        Command c = bare(CommandKind::Wait);
        c.frames = std::lround(seconds * kFramesPerSecond);
        return c;
    }

    // A point in the window, or up to `beyond` of its size outside it.
    Vec2 anywhere(float beyond = 0.0f) {
        const Size w = session_->engine().windowSize();
        return {static_cast<float>(uniform(-beyond * w.width, (1 + beyond) * w.width)),
                static_cast<float>(uniform(-beyond * w.height, (1 + beyond) * w.height))};
    }
    Vec2 inside(const ViewBox& b) {
        return {static_cast<float>(uniform(b.x0, b.x1)), static_cast<float>(uniform(b.y0, b.y1))};
    }
    const Target& pick(const std::vector<Target>& targets) {
        return targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(random_)];
    }
    double uniform(double lo, double hi) { return lo >= hi ? lo : std::uniform_real_distribution<double>(lo, hi)(random_); }
    bool chance(double p) { return uniform(0, 1) < p; }

    const MonkeyOptions& options_;
    const ApplicationFactory& makeApp_;
    std::mt19937 random_;
    RunnerOptions runOptions_;
    std::optional<Session> session_;
    MonkeyResult result_;
    std::vector<Command> road_;
    std::deque<Command> plan_;

    Sight sight_;
    std::string launchScene_;
    bool paused_ = false;
    double deadSeconds_ = 0;

    std::map<std::string, int> taps_;
    std::map<std::string, int> visits_;
    std::vector<Door> doors_;
    LastAction last_;
    std::optional<Trip> trip_;
    std::optional<size_t> plannedDoor_;   // the door a trip is taking, until it is known where it led
    std::map<std::string, std::map<int, Vec2>> arrows_;     // group -> step -> where to tap
    std::map<std::string, std::map<int, int>> entered_;     // group -> page -> times entered
    std::map<std::string, std::map<int, int>> attempts_;    // group -> page -> taps on it
    std::map<std::string, int> groupTrips_;                 // group -> trips to its pages
    std::map<std::string, std::string> groupScenes_;        // group -> the scene it is in
    std::map<std::string, int> groupSizes_;
};

} // namespace

MonkeyResult runMonkey(const MonkeyOptions& options, const ApplicationFactory& makeApp) {
    return Monkey(options, makeApp).run();
}

} // namespace kite::headless
