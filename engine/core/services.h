// Platform services behind small interfaces, one per concern, each with a headless driver
// (plays nothing, keeps values in memory) and real ones (SDL audio, a settings file, JNI).
//
// The game never talks to a driver: it uses the engine's facades (Engine::audio(),
// settings(), host()), which also write each call to the trace when one is attached.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kite {

// ---- audio ------------------------------------------------------------------------------
class AudioDriver {
public:
    virtual ~AudioDriver() = default;
    // `path` is the file's full path in the assets folder.
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void setMusicVolume(float volume) = 0;
    // Returns the id `stopEffect` takes; ids are never 0. An empty path names no clip: it
    // plays nothing and still gets a fresh id (the game uses one to let go of the last).
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};
// Plays nothing; hands out ids 1, 2, 3 ...
std::unique_ptr<AudioDriver> createSilentAudioDriver();

// ---- settings storage -------------------------------------------------------------------
// What a settings store held at launch.
struct StoredSettings {
    enum class State {
        Empty,        // nothing stored yet: a first launch
        Read,         // values read; lines that could not be read are in `skippedLines`
        Unreadable,   // something is stored that cannot be read: it is kept, never overwritten
    };
    State state = State::Empty;
    std::map<std::string, std::string> values;
    std::vector<int> skippedLines;   // 1-based line numbers
    std::string problem;             // Unreadable: why, in a few words
};

// Settings text: one "key value" a line; keys have no blanks, values run to the end of the
// line. A line that does not read is skipped; text of which no line reads (or that holds a
// NUL byte) is not a settings file at all and comes back Unreadable.
StoredSettings parseSettingsText(std::string_view text);
std::string formatSettingsText(const std::map<std::string, std::string>& values);

// Where the settings store keeps its values between launches. Values are text as the store
// writes them ("true"/"false", floats as %g).
class SettingsStorage {
public:
    virtual ~SettingsStorage() = default;
    virtual StoredSettings read() = 0;
    virtual bool write(const std::map<std::string, std::string>& values) = 0;
    // A short description for log lines (the file's path).
    virtual std::string where() const = 0;
};
std::unique_ptr<SettingsStorage> createMemorySettingsStorage();
// A file of settings text. A write goes to a temporary file of its own beside the file,
// synced, then renamed over it, under an advisory lock on the folder: two copies of the
// game, or a writer killed half-way, always leave one writer's whole version. A symbolic
// link is written through to its target; a path that is not a regular file (a device, a
// folder) is refused. Reads take at most kLargestSettingsFile bytes.
std::unique_ptr<SettingsStorage> createFileSettingsStorage(std::string path);
inline constexpr size_t kLargestSettingsFile = 1u << 20;

// ---- Java host bridge -------------------------------------------------------------------
// A static method of the host's activity class, found by name and JNI signature.
struct HostMethod {
    void* classRef = nullptr;   // driver-owned handle (a jclass for JNI)
    void* methodId = nullptr;   // driver-owned handle (a jmethodID for JNI)
    std::string name;
};

class HostDriver {
public:
    virtual ~HostDriver() = default;
    virtual std::optional<HostMethod> findStaticMethod(const std::string& classPath,
                                                       const std::string& name,
                                                       const std::string& signature) = 0;
    virtual void callStaticVoid(const HostMethod& method) = 0;
    virtual void releaseClass(const HostMethod& method) = 0;
};
// The desktop host: every method exists and does nothing (the facade traces the call);
// names in `missing` fail their lookup, so a host lacking a method can be tried.
std::unique_ptr<HostDriver> createDesktopHostDriver(std::vector<std::string> missing = {});

// ---- log --------------------------------------------------------------------------------
class LogDriver {
public:
    virtual ~LogDriver() = default;
    virtual void write(const std::string& tag, const std::string& line) = 0;
};
std::unique_ptr<LogDriver> createStderrLogDriver();
std::unique_ptr<LogDriver> createSilentLogDriver();

} // namespace kite
