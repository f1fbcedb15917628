// The engine's service facades: what game code calls for sound, settings, the host, the
// debug log and random numbers. Each forwards to its driver and writes one trace line per
// observable effect (see trace.h), so the headless runner sees exactly what a player hears
// and what the host is asked.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace kite {

class AudioDriver;
class HostDriver;
class SettingsStorage;
class Trace;

class Audio {
public:
    Audio(std::unique_ptr<AudioDriver> driver, Trace& trace, std::string assetsDir);
    ~Audio();
    void playMusic(const std::string& file, bool loop);
    void setMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    // An empty `file` plays nothing but gets an id; the trace writes its name as "".
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }

private:
    std::unique_ptr<AudioDriver> driver_;
    Trace& trace_;
    std::string assetsDir_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

// Boolean and float values by key. Values are read from storage when the store is made;
// flush() writes them all back. A store that was there but could not be read is never
// written over (one log line says so); unreadable lines of a readable one are skipped.
class Settings {
public:
    Settings(std::unique_ptr<SettingsStorage> storage, Trace& trace);
    ~Settings();
    bool getBool(const std::string& key, bool fallback = false) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    void setBool(const std::string& key, bool value);
    void setFloat(const std::string& key, float value);
    void flush();

private:
    std::unique_ptr<SettingsStorage> storage_;
    Trace& trace_;
    std::map<std::string, std::string> values_;
    bool kept_ = false;   // the stored file could not be read: flush() leaves it alone
};

// Calls to the Java host. A method whose lookup fails is skipped (and traced as missing).
class Host {
public:
    Host(std::unique_ptr<HostDriver> driver, Trace& trace);
    ~Host();
    // Looks up classPath.name with `signature`, calls it, releases the class reference.
    // Returns false when the lookup failed.
    bool callStaticVoid(const std::string& classPath, const std::string& name,
                        const std::string& signature);

private:
    std::unique_ptr<HostDriver> driver_;
    Trace& trace_;
};

// One source of uniform 32-bit values; the same sequence at every launch for one seed.
class Random {
public:
    static constexpr std::uint32_t kDefaultSeed = 5489u;
    explicit Random(std::uint32_t seed = kDefaultSeed) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }
    std::uint32_t next() { return static_cast<std::uint32_t>(gen_()); }

private:
    std::mt19937 gen_;
};

} // namespace kite
