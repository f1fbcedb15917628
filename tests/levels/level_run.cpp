// Test helper: a runner session started in one level, and readers for its output.
#include "level_run.h"

#include "app/game_application.h"
#include "app/level_table.h"
#include "build_config.h"
#include "common/game_common.h"
#include "headless/runner.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace {

// The design space equals the 768 x 1024 window that pixelAt assumes, so without the tall squeeze
// one design unit is one pixel of a shot. Change this and the constants in pixelAt together.
constexpr kite::Size kPortraitDesign{768.0f, 1024.0f};

// Starts the game's engine set-up the way start-up does, then runs one level directly.
class LevelApp : public kite::Application {
public:
    // Only stores its arguments. The scene maker is not called until onLaunched, when the engine
    // and its view exist.
    LevelApp(SceneMaker maker, bool tall) : maker_(maker), tall_(tall) {}
    bool onLaunched() override {
        kite::Engine& engine = kite::Engine::current();
        // A view is created only when the engine has none yet; one that is already there is kept
        // and just gets the design resolution below.
        if (engine.view() == nullptr)
            engine.setView(std::make_unique<kite::View>("gameView", engine.windowSize()));
        engine.view()->setDesignResolutionExactFit(kPortraitDesign);
        // The profile flag is a global, so it has to be set before maker_() builds the scene
        // below; a scene that reads it while being built would otherwise see the value left by the
        // reset.
        isIphone5 = tall_;
        wireNavigation();
        engine.runWithScene(maker_());
        return true;
    }
    void onEnterBackground() override {}
    void onEnterForeground() override {}

private:
    SceneMaker maker_;
    bool tall_;
};

// Both views point into the trace line that was split, so a TraceLine must not outlive that
// string.
struct TraceLine {
    std::string_view kind;
    std::string_view text;
};

// Cuts off the leading time and separates the kind from the rest: "1200 scene SpaView fade 0.5"
// gives kind "scene" and text "SpaView fade 0.5". A line without a space gives two empty views.
// Only one space is dropped after the kind, which leaves the indentation of a node line in the
// text for parseNode.
TraceLine split(std::string_view line) {
    const size_t a = line.find(' ');
    if (a == std::string_view::npos) return {};
    const size_t b = line.find(' ', a + 1);
    if (b == std::string_view::npos) return {line.substr(a + 1), {}};
    return {line.substr(a + 1, b - a - 1), line.substr(b + 1)};
}

// Reads "656,878" as {656, 878}. Without a comma, npos + 1 wraps to 0 and both halves are the
// whole value, so "0.5" gives {0.5, 0.5}. Text that is not a number makes std::stof throw.
kite::Vec2 pair(const std::string& value) {
    const size_t comma = value.find(',');
    return {std::stof(value.substr(0, comma)), std::stof(value.substr(comma + 1))};
}

DumpNode parseNode(std::string_view text) {
    DumpNode node;
    size_t spaces = 0;
    while (spaces < text.size() && text[spaces] == ' ') ++spaces;
    // Two spaces of indentation make one level: four leading spaces give level 2. dumps() relies
    // on level 0 to see where a dump begins.
    node.level = static_cast<int>(spaces / 2);
    // Words are separated by white space, so a value has to be free of spaces to be read whole.
    std::istringstream words{std::string(text.substr(spaces))};
    words >> node.kind;
    std::string word;
    while (words >> word) {
        const size_t eq = word.find('=');
        // Words without "=" are skipped, as are keys not listed below; a field whose key is absent
        // keeps its default from DumpNode.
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

// With LEVELS_TEST_TRACE set, every run's trace also goes to stderr (for a failing case).
LevelRun collect(kite::headless::RunResult result) {
    // Only the presence of the variable counts, so setting it to an empty value turns the output
    // on too. The printing has to come before the return, which moves the lines out of the result.
    if (std::getenv("LEVELS_TEST_TRACE") != nullptr) {
        for (const std::string& line : result.trace) std::cerr << line << '\n';
        for (const std::string& line : result.errors) std::cerr << "error: " << line << '\n';
    }
    return {result.status, std::move(result.trace), std::move(result.errors)};
}

} // namespace

// Returns copies in dump order, so they stay valid after the dump is gone. No match gives an empty
// vector, which a caller must rule out before indexing.
std::vector<DumpNode> Dump::withPicture(std::string_view picture) const {
    std::vector<DumpNode> found;
    for (const DumpNode& n : nodes)
        if (n.picture == picture) found.push_back(n);
    return found;
}

// The reference points into this dump's nodes, so the dump must outlive it.
const DumpNode& Dump::only(std::string_view picture) const {
    const DumpNode* found = nullptr;
    for (const DumpNode& n : nodes) {
        if (n.picture != picture) continue;
        // The search goes on after the first hit just to notice a second one; stopping early would
        // hide an ambiguous picture name.
        if (found != nullptr) throw std::runtime_error("more than one " + std::string(picture));
        found = &n;
    }
    if (found == nullptr) throw std::runtime_error("no " + std::string(picture) + " in the dump");
    return *found;
}

int LevelRun::count(std::string_view kind, std::string_view text, int from) const {
    int n = 0;
    // A negative start is raised to 0, so passing on the -1 of a failed find searches the whole
    // trace. A start past the end gives 0.
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < trace.size(); ++i) {
        const TraceLine t = split(trace[i]);
        if (t.kind == kind && t.text.find(text) != std::string_view::npos) ++n;
    }
    return n;
}

// The start is inclusive: searching again from a hit with the same arguments returns that same
// hit, so pass the hit plus one to get the next.
int LevelRun::find(std::string_view kind, std::string_view text, int from) const {
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < trace.size(); ++i) {
        const TraceLine t = split(trace[i]);
        if (t.kind == kind && t.text.find(text) != std::string_view::npos) return static_cast<int>(i);
    }
    return -1;
}

int LevelRun::findScene(std::string_view name, int from) const {
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < trace.size(); ++i) {
        const TraceLine t = split(trace[i]);
        // The whole first word is compared, unlike the substring match in find, so a scene whose
        // name merely begins with `name` does not count. With no space in the text, npos makes
        // substr take all of it.
        if (t.kind == "scene" && t.text.substr(0, t.text.find(' ')) == name) return static_cast<int>(i);
    }
    return -1;
}

std::vector<Dump> LevelRun::dumps() const {
    std::vector<Dump> all;
    for (const std::string& line : trace) {
        const TraceLine t = split(line);
        if (t.kind != "node") continue;
        DumpNode node = parseNode(t.text);
        // The root node opens a new dump and the nodes after it join that one. Node lines before
        // the first root are dropped by the check below.
        if (node.level == 0) all.emplace_back();
        if (!all.empty()) all.back().nodes.push_back(std::move(node));
    }
    return all;
}

Dump LevelRun::lastDump() const {
    std::vector<Dump> all = dumps();
    if (all.empty()) throw std::runtime_error("the run took no dump");
    return all.back();
}

LevelRun runLevel(SceneMaker maker, const std::string& script, bool tall) {
    // Game state lives in globals that survive from one run to the next in the same test process,
    // so it is reset before the application exists.
    resetGameGlobals();
    LevelApp app(maker, tall);
    kite::headless::RunnerOptions options;
    options.script = script;
    // The lambda hands out the local application by reference, which works because runScript
    // returns before `app` goes out of scope.
    return collect(kite::headless::runScript(std::move(options), [&app]() -> kite::Application& { return app; }));
}

LevelRun runGame(const std::string& script) {
    resetGameGlobals();
    kite::headless::RunnerOptions options;
    options.script = script;
    // Uses the game's own application, so the first scene and the screen profile come from its
    // start-up and not from LevelApp.
    return collect(kite::headless::runScript(std::move(options), []() -> kite::Application& { return appInit(); }));
}

// Points {1, 2} and {3, 4} give "path 1 2 3 4" and a line end; an empty list gives the bare word
// "path".
std::string pathScript(const std::vector<kite::Vec2>& points) {
    std::ostringstream out;
    out << "path";
    for (kite::Vec2 p : points) out << ' ' << p.x << ' ' << p.y;
    out << '\n';
    return out.str();
}

kite::Image readShot(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // The stream is not checked: a file that cannot be opened gives zero bytes, and the exception
    // below then depends on decodeImage refusing them.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    kite::Image image;
    if (!kite::decodeImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image))
        throw std::runtime_error("cannot read the shot " + file);
    return image;
}

kite::Color4B pixelAt(const kite::Image& shot, kite::Vec2 layerPoint, bool tall) {
    // Layer Y grows upwards and image rows grow downwards. For a tall layer point with y = 832,
    // designY is 512 + 320 * 0.8 = 768 and the row is 1024 - 768 = 256. Coordinates are truncated
    // and not range-checked: without the squeeze, y = 0 gives row 1024, one past the last.
    const float designY = tall ? 512.0f + (layerPoint.y - 512.0f) * 0.8f : layerPoint.y;
    const int x = static_cast<int>(layerPoint.x);
    const int row = static_cast<int>(1024.0f - designY);
    const std::uint8_t* p = shot.at(x, row);
    return {p[0], p[1], p[2], p[3]};
}

// For 8-bit channels the result runs from 0 for equal colours to 4 * 255 = 1020, the scale on
// which tests choose their thresholds.
int colourDistance(kite::Color4B a, kite::Color4B b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
}

std::string shotPath(const std::string& name) {
    // The process id keeps test processes running side by side from writing the same file. Within
    // one process the same name gives the same path.
    const std::string unique = "levels_test_" + std::to_string(::getpid()) + "_" + name + ".png";
    return (std::filesystem::temp_directory_path() / unique).string();
}

kite::Size pictureSize(const std::string& file) {
    // The cache lives for this call only, so the size is copied into the result before it goes.
    kite::TextureCache cache(kite::kDefaultAssetsDir);
    const kite::Image& image = cache.load(file)->image;
    return {static_cast<float>(image.width), static_cast<float>(image.height)};
}
