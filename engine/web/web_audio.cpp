// Web Audio through the page's script: files are read from the preloaded pack here and
// handed over once each; the script decodes them and plays them on two gain stages, one
// for the music and one for the effects.
#include "web/drivers.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace {

EM_JS(void, jsAudioLoad, (const char* path, const unsigned char* bytes, int length), {
    Module.kite.audio.load(UTF8ToString(path), HEAPU8.slice(bytes, bytes + length));
});
EM_JS(void, jsAudioPlayMusic, (const char* path, int loop), {
    Module.kite.audio.playMusic(UTF8ToString(path), loop != 0);
});
EM_JS(void, jsAudioMusicVolume, (float volume), { Module.kite.audio.setMusicVolume(volume); });
EM_JS(void, jsAudioPlayEffect, (unsigned id, const char* path, int loop, float pitch, float pan, float gain), {
    Module.kite.audio.playEffect(id, UTF8ToString(path), loop != 0, pitch, pan, gain);
});
EM_JS(void, jsAudioStopEffect, (unsigned id), { Module.kite.audio.stopEffect(id); });
EM_JS(void, jsAudioStopAll, (), { Module.kite.audio.stopAllEffects(); });
EM_JS(void, jsAudioEffectsVolume, (float volume), { Module.kite.audio.setEffectsVolume(volume); });

class WebAudioDriver final : public kite::AudioDriver {
public:
    void playMusic(const std::string& path, bool loop) override {
        if (handOver(path)) jsAudioPlayMusic(path.c_str(), loop ? 1 : 0);
    }
    void setMusicVolume(float volume) override { jsAudioMusicVolume(volume); }
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override {
        const unsigned id = nextId_++;
        if (handOver(path)) jsAudioPlayEffect(id, path.c_str(), loop ? 1 : 0, pitch, pan, gain);
        return id;
    }
    void stopEffect(unsigned id) override { jsAudioStopEffect(id); }
    void stopAllEffects() override { jsAudioStopAll(); }
    void setEffectsVolume(float volume) override { jsAudioEffectsVolume(volume); }

private:
    // Gives the script the file's bytes the first time it is played; false when the file
    // cannot be read (nothing plays, as with a missing file on the desktop).
    bool handOver(const std::string& path) {
        if (sent_.count(path)) return true;
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        jsAudioLoad(path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
        sent_.insert(path);
        return true;
    }

    std::set<std::string> sent_;
    unsigned nextId_ = 1;
};

} // namespace

namespace kite {

std::unique_ptr<AudioDriver> createWebAudioDriver() { return std::make_unique<WebAudioDriver>(); }

} // namespace kite
