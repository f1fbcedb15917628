// Runner sessions of the whole game or of one level, and the readers of their output.
#include "game_run.h"

#include "app/game_application.h"
#include "app/level_table.h"
#include "build_config.h"
#include "common/bridge_class.h"
#include "common/game_common.h"
#include "headless/runner.h"
#include "headless/session.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"
#include "script_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace testing_support {
namespace {

constexpr kite::Size kPortraitDesign{768.0f, 1024.0f};

// Starts the game's engine set-up the way start-up does, then runs one level directly.
class LevelApp : public kite::Application {
public:
    LevelApp(SceneMaker maker, bool tall) : maker_(maker), tall_(tall) {}
    // The view must exist before its design resolution is set, and the globals and navigation are
    // set before maker_() runs, so that the scene is already built with them.
    bool onLaunched() override {
        kite::Engine& engine = kite::Engine::current();
        if (engine.view() == nullptr)
            engine.setView(std::make_unique<kite::View>("gameView", engine.windowSize()));
        engine.view()->setDesignResolutionExactFit(kPortraitDesign);
        isIphone5 = tall_;
        wireNavigation();
        whichLevel = levelNumberOf(maker_);   // as the level table starts a level
        engine.runWithScene(maker_());
        return true;
    }
    void onEnterBackground() override {}
    void onEnterForeground() override {}

private:
    SceneMaker maker_;
    bool tall_;
};

// Reads "441.00,250.00" as {441, 250}. Without a comma, npos + 1 wraps to 0 and both parts read
// the whole value, so "0.5" gives {0.5, 0.5}. Text that is no number makes stof throw.
kite::Vec2 pair(const std::string& value) {
    const size_t comma = value.find(',');
    return {std::stof(value.substr(0, comma)), std::stof(value.substr(comma + 1))};
}

// Two leading spaces make one level, so "    Sprite pic=a.png z=3" is a node at level 2 with
// picture "a.png" and depth 3. Words are split at white space, so a value cannot hold a space.
// Unknown keys are passed over and absent ones leave the field's default.
DumpNode parseNode(std::string_view text) {
    DumpNode node;
    size_t spaces = 0;
    while (spaces < text.size() && text[spaces] == ' ') ++spaces;
    node.level = static_cast<int>(spaces / 2);
    std::istringstream words{std::string(text.substr(spaces))};
    words >> node.kind;
    std::string word;
    while (words >> word) {
        const size_t eq = word.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
        if (key == "pic") node.picture = value;
        else if (key == "pos") node.position = pair(value);
        else if (key == "size") node.size = pair(value);
        else if (key == "scale") node.scale = pair(value);
        else if (key == "opacity") node.opacity = std::stoi(value);
        else if (key == "visible") node.visible = value == "1";
        else if (key == "z") node.depth = std::stoi(value);
        else if (key == "actions") node.actions = std::stoi(value);
    }
    return node;
}

GameRun collect(kite::headless::RunResult result) {
    // Printed before the moves below, which leave result.trace and result.errors empty.
    if (std::getenv("TEST_TRACE") != nullptr) {
        for (const std::string& line : result.trace) std::cerr << line << '\n';
        for (const std::string& line : result.errors) std::cerr << "error: " << line << '\n';
    }
    // The values follow the order of GameRun's fields: status, trace, entries (empty until the
    // loop fills it), errors.
    GameRun run{result.status, std::move(result.trace), {}, std::move(result.errors)};
    // "<ms> <kind> <text>": the text keeps its own leading spaces (a dump's indentation).
    for (const std::string& line : run.trace) {
        TraceEntry e;
        const size_t a = line.find(' ');
        const size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
        e.ms = std::atol(line.c_str());
        // For "2483 scene LevelScreen fade 1", a is 4 and b is 10, so the kind is the 5 characters
        // "scene" and the text starts after b. With no second space the kind runs to the end and
        // the text stays empty; with no space at all the kind is empty too.
        e.kind = line.substr(a == std::string::npos ? line.size() : a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
        if (b != std::string::npos) e.text = line.substr(b + 1);
        run.entries.push_back(std::move(e));
    }
    return run;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// options.tall is not passed on here: LevelApp takes it for a level started directly, and runGame
// does not use it.
kite::headless::RunnerOptions runnerOptions(const std::string& script, const RunOptions& options) {
    kite::headless::RunnerOptions runner;
    runner.script = script;
    runner.window = options.window;
    runner.log = kite::createSilentLogDriver();
    runner.host = kite::createDesktopHostDriver(options.missingHostMethods);
    runner.onBanner = reportBanner;
    return runner;
}

} // namespace

std::vector<DumpNode> Dump::withPicture(std::string_view picture) const {
    std::vector<DumpNode> found;
    for (const DumpNode& n : nodes)
        if (n.picture == picture) found.push_back(n);
    return found;
}

// The reference points into this dump's nodes. With a temporary, as in run.lastDump().only(...),
// copy the node in the same statement, or it dangles.
const DumpNode& Dump::only(std::string_view picture) const {
    const DumpNode* found = nullptr;
    for (const DumpNode& n : nodes) {
        if (n.picture != picture) continue;
        if (found != nullptr) throw std::runtime_error("more than one " + std::string(picture));
        found = &n;
    }
    if (found == nullptr) throw std::runtime_error("no " + std::string(picture) + " in the dump");
    return *found;
}

int GameRun::count(std::string_view kind, std::string_view text, int from) const {
    int n = 0;
    // A negative `from` counts as 0, and one past the end finds nothing. An empty `text` is found
    // in every string, so it leaves only the kind to decide.
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < entries.size(); ++i) {
        const TraceEntry& e = entries[i];
        if (e.kind == kind && e.text.find(text) != std::string::npos) ++n;
    }
    return n;
}

int GameRun::find(std::string_view kind, std::string_view text, int from) const {
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < entries.size(); ++i) {
        const TraceEntry& e = entries[i];
        if (e.kind == kind && e.text.find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
}

int GameRun::findScene(std::string_view name, int from) const {
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < entries.size(); ++i) {
        const TraceEntry& e = entries[i];
        // The first word must equal `name` in full, unlike find(), which would also accept the
        // name as part of a longer one or later in the text.
        if (e.kind == "scene" && e.text.substr(0, e.text.find(' ')) == name) return static_cast<int>(i);
    }
    return -1;
}

std::optional<long> GameRun::firstTime(std::string_view kind, std::string_view prefix) const {
    for (const TraceEntry& e : entries) {
        if (e.kind == kind && startsWith(e.text, prefix)) return e.ms;
    }
    return std::nullopt;
}

std::optional<long> GameRun::lastTime(std::string_view kind, std::string_view prefix) const {
    // Overwritten at each match, so the value left after the whole pass is the latest; it stays
    // empty when nothing matches.
    std::optional<long> last;
    for (const TraceEntry& e : entries) {
        if (e.kind == kind && startsWith(e.text, prefix)) last = e.ms;
    }
    return last;
}

std::string GameRun::text() const {
    std::string all;
    for (const std::string& line : trace) all += line + "\n";
    for (const std::string& e : errors) all += "error: " + e + "\n";
    return all;
}

std::vector<Dump> GameRun::dumps() const {
    std::vector<Dump> all;
    for (const TraceEntry& e : entries) {
        if (e.kind != "node") continue;
        DumpNode node = parseNode(e.text);
        // A dump has no marker of its own: a node at level 0, the scene, starts a new one, and the
        // nodes after it belong to it until the next level 0. Nodes before the first scene are
        // dropped.
        if (node.level == 0) all.emplace_back();
        if (!all.empty()) all.back().nodes.push_back(std::move(node));
    }
    return all;
}

Dump GameRun::lastDump() const {
    std::vector<Dump> all = dumps();
    if (all.empty()) throw std::runtime_error("the run took no dump");
    return all.back();
}

// The globals are reset before the app starts, since launching sets some of them (isIphone5,
// whichLevel). The app lives on this stack frame and is lent by reference, which holds because the
// run is over before collect() returns.
GameRun runLevel(SceneMaker maker, const std::string& script, const RunOptions& options) {
    resetGameGlobals();
    LevelApp app(maker, options.tall);
    return collect(kite::headless::runScript(runnerOptions(script, options),
                                             [&app]() -> kite::Application& { return app; }));
}

// Member order matters: the session is built last, from the runner options and a callback that
// hands out app, and is destroyed first. The callback holds `this`, so Parts must not move, which
// the unique_ptr sees to. The script is empty because play() feeds the commands.
struct LevelSession::Parts {
    Parts(SceneMaker maker, const RunOptions& options)
        : app(maker, options.tall), runner(runnerOptions("", options)),
          session(runner, [this]() -> kite::Application& { return app; }) {}
    LevelApp app;
    kite::headless::RunnerOptions runner;
    kite::headless::Session session;
};

LevelSession::LevelSession(SceneMaker maker, const RunOptions& options) {
    // Comes before Parts is built, so that it cannot wipe anything the app sets when it starts.
    resetGameGlobals();
    parts_ = std::make_unique<Parts>(maker, options);
}

// Defined here, where Parts is a complete type, as the unique_ptr needs in order to delete it.
LevelSession::~LevelSession() = default;

// The session goes on from where the last call left it. A failed ASSERT leaves only this function:
// the remaining commands are skipped, but the calling test carries on unless it checks for the
// failure.
void LevelSession::play(const std::string& script) {
    const kite::headless::ParsedScript parsed = kite::headless::parseScript(script);
    ASSERT_FALSE(parsed.error) << parsed.error->describe();
    for (const kite::headless::Command& command : parsed.commands) ASSERT_FALSE(parts_->session.play(command));
}

kite::Node* LevelSession::layer() const {
    const kite::Scene* scene = parts_->session.engine().runningScene();
    return scene == nullptr || scene->children().empty() ? nullptr : scene->children().front().get();
}

// Unlike runLevel, the application comes from appInit(), called when the runner asks for it and so
// after the reset.
GameRun runGame(const std::string& script, const RunOptions& options) {
    resetGameGlobals();
    return collect(kite::headless::runScript(runnerOptions(script, options),
                                             []() -> kite::Application& { return appInit(); }));
}

namespace {
constexpr const char* kScreenReady = "wait 2.1\n";   // past a screen's registration delay

// On the level screen showing picture `from`: browsed to picture `number`.
std::string browse(int from, int number) {
    // At most one of the loops below runs: from 3 to 1 gives two taps on the previous button, from
    // 1 to 3 two on the next, and equal numbers give an empty script. The wait after each tap
    // keeps the taps apart.
    std::string script;
    for (int i = from; i > number; --i) script += tapAt(LevelScreen::kPreviousButtonPlace) + "wait 1.1\n";
    for (int i = from; i < number; ++i) script += tapAt(LevelScreen::kNextButtonPlace) + "wait 1.1\n";
    return script;
}
} // namespace

// Browsing counts from 1, so this relies on the level screen opening on picture 1, as it does
// after fresh globals. For a return to another picture use startLevelFromLevelScreen.
std::string showLevelPicture(int number) {
    // The play button's burst and the level screen's fade and registration take 3.6 s.
    return kScreenReady + tapAt(MainScreen::kPlayButtonPlace) + "wait 3.6\n" + browse(1, number);
}

// Holds no start-up wait, so it must follow a script that has already brought up the level screen,
// such as showLevelPicture.
std::string tapLevelPicture(float settleSeconds) { return tapAt(LevelScreen::kPicturePosition) + waitFor(settleSeconds); }

std::string startLevelFromTitle(int number, float settleSeconds) {
    return showLevelPicture(number) + tapLevelPicture(settleSeconds);
}

// Opens with the registration wait because the level screen has only just come back and would miss
// an earlier tap.
std::string startLevelFromLevelScreen(int from, int number, float settleSeconds) {
    return kScreenReady + browse(from, number) + tapLevelPicture(settleSeconds);
}

void expectOneExit(const GameRun& run, const char* scene) {
    // The level's own start is a scene entry as well, so one exit makes 2 entries and no exit
    // makes 1. This total also catches a second, unwanted replacement, which the check by name
    // below could miss.
    EXPECT_EQ(run.count("scene", ""), scene != nullptr ? 2 : 1) << "the level, then at most one replacement";
    if (scene != nullptr) {
        EXPECT_EQ(run.count("scene", scene), 1);
    }
}

// The points stay in the given order on a single line; an empty list gives just "path".
std::string pathScript(const std::vector<kite::Vec2>& points) {
    std::string line = "path";
    for (kite::Vec2 p : points) line += ' ' + xy(p);
    return line + '\n';
}

kite::Image readShot(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    kite::Image image;
    if (!kite::decodeImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image))
        throw std::runtime_error("cannot read the shot " + file);
    return image;
}

// Design y grows upwards and image rows downwards, hence the flip. A layer point at y 612 is at
// design y 512 + 100 * 0.8 = 592 when tall, so row 432; when not tall it is row 412. Fractions are
// cut off. The design y must be above 0, as 0 would give row 1024, one past the last.
kite::Color4B pixelAt(const kite::Image& shot, kite::Vec2 layerPoint, bool tall) {
    const float designY = tall ? 512.0f + (layerPoint.y - 512.0f) * 0.8f : layerPoint.y;
    const int x = static_cast<int>(layerPoint.x);
    const int row = static_cast<int>(1024.0f - designY);
    const std::uint8_t* p = shot.at(x, row);
    return {p[0], p[1], p[2], p[3]};
}

// Alpha counts like the colours: opaque black against opaque white gives 3 * 255 = 765, and equal
// colours give 0.
int colourDistance(kite::Color4B a, kite::Color4B b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
}

// The process id keeps test processes running side by side from overwriting each other's shots.
// Within one process the same name gives the same path, so each shot needs its own name.
std::string shotPath(const std::string& name) {
    const std::string unique = "game_test_" + std::to_string(::getpid()) + "_" + name + ".png";
    return (std::filesystem::temp_directory_path() / unique).string();
}

// Uses a cache of its own, so no engine has to be running. The image belongs to that cache, and
// only the two numbers, copied out before it goes, leave the function.
kite::Size pictureSize(const std::string& file) {
    kite::TextureCache cache(kite::kDefaultAssetsDir);
    const kite::Image& image = cache.load(file)->image;
    return {static_cast<float>(image.width), static_cast<float>(image.height)};
}

} // namespace testing_support
