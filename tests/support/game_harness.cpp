// The recording drivers and the harness around the engine and the game.
#include "game_harness.h"

#include "app/game_application.h"
#include "common/game_common.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace testing_support {
namespace {

// A path with no slash comes back whole, so "sounds/Nice.mp3" and "Nice.mp3" are both recorded as
// "Nice.mp3" and tests need not know the asset folders.
std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "%g" drops trailing zeros and keeps six significant digits: 1.0f is recorded as "1" and 0.5f as
// "0.5". Expected strings in tests must use this form.
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Keeps a reference to the harness's Recorded, which must outlive the driver; GameHarness declares
// recorded_ before engine_, so the engine is destroyed first.
class RecordingAudio final : public kite::AudioDriver {
public:
    explicit RecordingAudio(Recorded& r) : r_(r) {}
    void playMusic(const std::string& path, bool loop) override {
        r_.audio.push_back("music " + baseName(path) + (loop ? " loop" : " once"));
    }
    void setMusicVolume(float v) override { r_.audio.push_back("music-volume " + number(v)); }
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override {
        // Ids start at 1 and are not reused, which lets a later "stop #3" be matched to the one
        // effect recorded with "#3". A plain effect reads "effect Nice.mp3 #3 1 0 1": pitch, pan,
        // gain.
        const unsigned id = next_++;
        r_.audio.push_back("effect " + baseName(path) + " #" + std::to_string(id) +
                           (loop ? " loop" : "") + " " + number(pitch) + " " + number(pan) + " " +
                           number(gain));
        return id;
    }
    void stopEffect(unsigned id) override { r_.audio.push_back("stop #" + std::to_string(id)); }
    void stopAllEffects() override { r_.audio.push_back("stop-all"); }
    void setEffectsVolume(float v) override { r_.audio.push_back("effects-volume " + number(v)); }

private:
    Recorded& r_;
    unsigned next_ = 1;
};

class RecordingLog final : public kite::LogDriver {
public:
    explicit RecordingLog(Recorded& r) : r_(r) {}
    void write(const std::string& tag, const std::string& line) override {
        r_.logs.push_back(tag + ": " + line);
    }

private:
    Recorded& r_;
};

class RecordingStorage final : public kite::SettingsStorage {
public:
    // Seeding r_.stored makes the first read() return what the options gave, while writes stays 0
    // until the game itself saves.
    RecordingStorage(Recorded& r, std::map<std::string, std::string> initial) : r_(r) {
        r_.stored = std::move(initial);
    }
    kite::StoredSettings read() override {
        kite::StoredSettings stored;
        stored.state = kite::StoredSettings::State::Read;
        stored.values = r_.stored;
        return stored;
    }
    bool write(const std::map<std::string, std::string>& values) override {
        // The whole map is replaced, not merged, so a key left out of `values` is gone at the next
        // read().
        r_.stored = values;
        ++r_.writes;
        return true;
    }
    std::string where() const override { return "test storage"; }

private:
    Recorded& r_;
};

class RecordingHost final : public kite::HostDriver {
public:
    RecordingHost(Recorded& r, std::vector<std::string> missing) : r_(r), missing_(std::move(missing)) {}
    std::optional<kite::HostMethod> findStaticMethod(const std::string&, const std::string& name,
                                                     const std::string& signature) override {
        // Matched on the bare name, before the signature is added: list "openURL" as missing, not
        // "openURL()V". The class name plays no part.
        if (std::find(missing_.begin(), missing_.end(), name) != missing_.end()) return std::nullopt;
        kite::HostMethod m;
        m.name = name + signature;
        return m;
    }
    void callStaticVoid(const kite::HostMethod& m) override { r_.host.push_back(m.name); }
    void releaseClass(const kite::HostMethod&) override {}

private:
    Recorded& r_;
    std::vector<std::string> missing_;
};

} // namespace

// The recording drivers and the trace callback point into this object, so it must stay where it
// was built. A host given in the options replaces the recording one; missingHostMethods is then
// ignored and nothing here fills recorded_.host.
GameHarness::GameHarness(HarnessOptions options) {
    kite::EngineDesc desc;
    desc.windowPixels = options.window;
    desc.audio = std::make_unique<RecordingAudio>(recorded_);
    desc.log = std::make_unique<RecordingLog>(recorded_);
    desc.settings = std::make_unique<RecordingStorage>(recorded_, std::move(options.stored));
    if (options.host) {
        desc.host = std::move(options.host);
    } else {
        desc.host = std::make_unique<RecordingHost>(recorded_, std::move(options.missingHostMethods));
    }
    desc.trace = [this](const std::string& line) { recorded_.trace.push_back(line); };
    desc.drawOnDemandOnly = true;
    engine_ = std::make_unique<kite::EngineLoop>(std::move(desc));
}

GameHarness::~GameHarness() = default;

void GameHarness::launch() {
    // Globals outlive a harness, so without this a second game in the same process would start
    // from what the first one left.
    resetGameGlobals();
    engine_->launch(appInit());
}

// Rounding matters because the product may fall just under a whole number: 2.1 s must give 126
// frames, not 125.
void GameHarness::run(float seconds) { frames(static_cast<int>(std::lround(seconds * 60.0f))); }

void GameHarness::frames(int count) {
    for (int i = 0; i < count && !engine_->ended(); ++i) engine_->frame(1.0f / 60.0f);
}

// Goes from layer space through design space to view space, so a squeezed layer is allowed for.
// Needs a running scene with a layer. The event is only pushed; the caller must run a frame for
// the game to act on it.
void GameHarness::touch(kite::TouchPhase phase, kite::Vec2 layerPoint, int id) {
    const kite::Vec2 design = layer()->toWorldSpace(layerPoint);
    kite::InputEvent event;
    event.type = kite::InputEvent::Type::Touch;
    event.phase = phase;
    event.id = id;
    event.location = engine_->view()->designToView(design);
    engine_->pushInput(event);
}

// Down and up fall in separate frames. The layer is looked up anew for the up, so if the down
// changes the scene, the point is converted through the new layer.
void GameHarness::tap(kite::Vec2 layerPoint) {
    touch(kite::TouchPhase::Down, layerPoint);
    frames(1);
    touch(kite::TouchPhase::Up, layerPoint);
    frames(1);
}

void GameHarness::back() { key(kite::kBackKey); }

void GameHarness::key(int code) {
    kite::InputEvent event;
    event.type = kite::InputEvent::Type::KeyReleased;
    event.keyCode = code;
    engine_->pushInput(event);
    frames(1);
}

std::string GameHarness::sceneName() const {
    const kite::Scene* scene = engine_->runningScene();
    return scene != nullptr ? scene->name() : std::string();
}

// The scene's first child is taken as its layer; null when no scene runs or it has no children.
kite::Node* GameHarness::layer() const {
    const kite::Scene* scene = engine_->runningScene();
    return scene != nullptr && !scene->children().empty() ? scene->children().front().get() : nullptr;
}

bool GameHarness::logged(const std::string& line) const { return countLogged(line) > 0; }

int GameHarness::countLogged(const std::string& line) const {
    return static_cast<int>(std::count_if(recorded_.logs.begin(), recorded_.logs.end(),
                                          [&](const std::string& l) {
                                              // The tag ends at the first ": ", and the rest must
                                              // equal `line` in full: "game: pos: 1" is matched by
                                              // "pos: 1", not by "pos".
                                              const size_t colon = l.find(": ");
                                              return colon != std::string::npos && l.substr(colon + 2) == line;
                                          }));
}

// Matches the start of an entry only, so "effect Nice.mp3" counts its plays whatever their id and
// pitch, while "stop" counts both "stop #3" and "stop-all".
int GameHarness::countAudio(const std::string& prefix) const {
    return static_cast<int>(std::count_if(recorded_.audio.begin(), recorded_.audio.end(),
                                          [&](const std::string& a) { return a.rfind(prefix, 0) == 0; }));
}

int GameHarness::countHost(const std::string& call) const {
    return static_cast<int>(std::count(recorded_.host.begin(), recorded_.host.end(), call));
}

// stored and writes are kept on purpose: stored is also what the storage driver reads back, so
// clearing it would wipe the game's settings.
void GameHarness::clearRecords() {
    recorded_.audio.clear();
    recorded_.logs.clear();
    recorded_.host.clear();
    recorded_.trace.clear();
}

} // namespace testing_support
