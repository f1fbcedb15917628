// The service facades: sound, settings and host calls, each forwarded to its driver and
// written to the trace as the player or the host would notice it.
#include "core/facades.h"

#include "core/log.h"
#include "core/services.h"
#include "core/trace.h"

#include <cstdlib>

namespace kite {

// --- audio ------------------------------------------------------------------------------

Audio::Audio(std::unique_ptr<AudioDriver> driver, Trace& trace, std::string assetsDir)
    : driver_(std::move(driver)), trace_(trace), assetsDir_(std::move(assetsDir)) {}

// Defined here, as for Settings and Host below, because the header only declares the driver class,
// and a unique_ptr needs the full type to destroy it.
Audio::~Audio() = default;

namespace {
// Adds a slash only where one is missing: "assets" and "a.ogg" give "assets/a.ogg", and so do
// "assets/" and "a.ogg". With no folder the file name is used alone.
std::string joinPath(const std::string& folder, const std::string& file) {
    if (folder.empty()) return file;
    return folder.back() == '/' ? folder + file : folder + '/' + file;
}
} // namespace

void Audio::playMusic(const std::string& file, bool loop) {
    // The trace gets the name as the game gave it and the driver the full path, so traces do not
    // depend on where the assets lie.
    trace_.write("music", file + (loop ? " loop" : " once"));
    driver_->playMusic(joinPath(assetsDir_, file), loop);
}

void Audio::setMusicVolume(float volume) {
    musicVolume_ = volume;
    trace_.write("music-volume", traceNumber(volume));
    driver_->setMusicVolume(volume);
}

unsigned Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // An empty name stays empty for the driver (not the assets folder itself).
    const std::string path = file.empty() ? file : joinPath(assetsDir_, file);
    // The driver is called before the trace here, unlike in the other calls, because the line
    // needs the id it returns.
    const unsigned id = driver_->playEffect(path, loop, pitch, pan, gain);
    trace_.write("sfx", (file.empty() ? std::string("\"\"") : file) + ' ' + std::to_string(id));
    return id;
}

void Audio::stopEffect(unsigned id) {
    trace_.write("sfx-stop", std::to_string(id));
    driver_->stopEffect(id);
}

void Audio::stopAllEffects() {
    trace_.write("sfx-stop-all", {});
    driver_->stopAllEffects();
}

void Audio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    trace_.write("sfx-volume", traceNumber(volume));
    driver_->setEffectsVolume(volume);
}

// --- settings ---------------------------------------------------------------------------

Settings::Settings(std::unique_ptr<SettingsStorage> storage, Trace& trace)
    : storage_(std::move(storage)), trace_(trace) {
    StoredSettings stored = storage_->read();
    values_ = std::move(stored.values);
    if (stored.state == StoredSettings::State::Unreadable) {
        // Set once and not cleared again, so flush() writes nothing for the rest of the run.
        // Values set meanwhile can still be read back from memory.
        kept_ = true;
        logTagged("kite", "settings in %s are unreadable (%s); starting from defaults, the file is kept as it is",
                  storage_->where().c_str(), stored.problem.c_str());
    } else if (!stored.skippedLines.empty()) {
        std::string lines;
        for (int n : stored.skippedLines) lines += (lines.empty() ? "" : ", ") + std::to_string(n);
        logTagged("kite", "settings in %s: line %s unreadable and skipped", storage_->where().c_str(),
                  lines.c_str());
    }
}

Settings::~Settings() = default;

bool Settings::getBool(const std::string& key, bool fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Only these two exact words count. A stored "1" or "True" gives the fallback, just as a
    // missing key does.
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    return fallback;
}

float Settings::getFloat(const std::string& key, float fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const char* text = it->second.c_str();
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    // The number must take up the whole text: "0.5" is read, while "0.5x" and an empty text give
    // the fallback.
    return (end == text || *end != '\0') ? fallback : value;
}

// Changes the value in memory only; it reaches the storage at the next flush().
void Settings::setBool(const std::string& key, bool value) {
    values_[key] = value ? "true" : "false";
    trace_.write("setting", key + ' ' + values_[key]);
}

void Settings::setFloat(const std::string& key, float value) {
    // Kept as text in the trace's number format, so getFloat() returns the value only as exactly
    // as that text holds it.
    values_[key] = traceNumber(value);
    trace_.write("setting", key + ' ' + values_[key]);
}

void Settings::flush() {
    trace_.write("settings-flush", {});
    if (kept_) return;
    // What the reader would refuse is not written: the file as it stands still reads.
    if (const size_t bytes = formatSettingsText(values_).size(); bytes > kLargestSettingsFile) {
        logTagged("kite", "settings not written to %s: %zu bytes, over the %zu a settings file may hold",
                  storage_->where().c_str(), bytes, kLargestSettingsFile);
        return;
    }
    // A failed write is logged and no more. The values stay in memory, so a later flush() tries
    // again.
    if (!storage_->write(values_))
        logTagged("kite", "settings could not be written to %s", storage_->where().c_str());
}

// --- host -------------------------------------------------------------------------------

Host::Host(std::unique_ptr<HostDriver> driver, Trace& trace)
    : driver_(std::move(driver)), trace_(trace) {}

Host::~Host() = default;

bool Host::callStaticVoid(const std::string& classPath, const std::string& name,
                          const std::string& signature) {
    const auto method = driver_->findStaticMethod(classPath, name, signature);
    // A failed lookup leaves no class reference to release, so returning here is enough.
    if (!method) {
        trace_.write("host-missing", name);
        return false;
    }
    driver_->callStaticVoid(*method);
    trace_.write("host", name);
    // Released only after the call, which still needs the method found. The true returned next
    // says that the call was made, not what came of it.
    driver_->releaseClass(*method);
    return true;
}

} // namespace kite
