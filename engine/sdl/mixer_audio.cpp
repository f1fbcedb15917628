// The SDL_mixer audio driver: one music stream, effects on a pool of channels.
#include "sdl/mixer_audio.h"

#include "core/quoted.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <unordered_map>
#include <vector>

namespace kite {
namespace {

constexpr int kChannels = 32;

// Music is streamed, so its file may be long; an effect is decoded whole when first played
// (a few seconds of sound is some kilobytes of MP3: the pack's longest is 13 KB).
constexpr long long kLargestMusicFile = 64ll << 20;
constexpr long long kLargestEffectFile = 256ll << 10;

// Opens a sound file the engine's way: without blocking (a pipe where the file should be
// must not hang the game), a regular file only, within `largest` bytes. On failure returns
// null and says why.
SDL_RWops* openSound(const std::string& path, long long largest, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) why = "not a regular file";
    else if (info.st_size > largest) why = "larger than " + std::to_string(largest >> 10) + " KiB";
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) why = std::strerror(errno);
    FILE* file = why.empty() ? ::fdopen(fd, "rb") : nullptr;
    if (!file) {
        if (why.empty()) why = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    SDL_RWops* ops = SDL_RWFromFP(file, SDL_TRUE);
    if (!ops) {
        why = SDL_GetError();
        std::fclose(file);
    }
    return ops;
}

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class MixerAudioDriver final : public AudioDriver {
public:
    explicit MixerAudioDriver(std::function<void(const std::string&)> warn)
        : warn_(std::move(warn)), channels_(kChannels) {
        Mix_AllocateChannels(kChannels);
    }

    ~MixerAudioDriver() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        for (auto& [path, chunk] : chunks_) {
            if (chunk) Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void playMusic(const std::string& path, bool loop) override {
        Mix_HaltMusic();
        if (music_) {
            Mix_FreeMusic(music_);
            music_ = nullptr;
        }
        std::string why;
        SDL_RWops* file = openSound(path, kLargestMusicFile, why);
        if (!file) {
            warnOnce(path, why);
            return;
        }
        // Mix_LoadMUS_RW reads the file's header to find its kind; it owns `file` from here.
        music_ = Mix_LoadMUS_RW(file, 1);
        if (!music_) {
            warnOnce(path, Mix_GetError());
            return;
        }
        Mix_VolumeMusic(mixerVolume(musicVolume_));
        Mix_PlayMusic(music_, loop ? -1 : 1);
    }

    void setMusicVolume(float volume) override {
        musicVolume_ = volume;
        Mix_VolumeMusic(mixerVolume(volume));
    }

    unsigned playEffect(const std::string& path, bool loop, float /*pitch*/, float pan,
                        float gain) override {
        // The mixer cannot change pitch; every effect is played at its own.
        const unsigned id = nextId_++;
        if (nextId_ == 0) nextId_ = 1;
        if (path.empty()) return id;   // no clip named: nothing to play
        Mix_Chunk* chunk = load(path);
        if (!chunk) return id;
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) return id;   // every channel busy
        channels_[channel] = {id, gain};
        Mix_Volume(channel, mixerVolume(effectsVolume_ * gain));
        const float side = std::clamp(pan, -1.0f, 1.0f);
        if (side == 0.0f) {
            Mix_SetPanning(channel, 255, 255);   // removes any panning left from before
        } else {
            const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - side)));
            const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + side)));
            Mix_SetPanning(channel, left, right);
        }
        return id;
    }

    void stopEffect(unsigned id) override {
        for (int channel = 0; channel < kChannels; ++channel) {
            // A channel reused by a later effect carries the later id, so a finished
            // effect's id stops nothing.
            if (channels_[channel].id == id) {
                Mix_HaltChannel(channel);
                channels_[channel].id = 0;
            }
        }
    }

    void stopAllEffects() override {
        Mix_HaltChannel(-1);
        for (auto& c : channels_) c.id = 0;
    }

    void setEffectsVolume(float volume) override {
        effectsVolume_ = volume;
        for (int channel = 0; channel < kChannels; ++channel) {
            Mix_Volume(channel, mixerVolume(volume * channels_[channel].gain));
        }
    }

private:
    struct Channel {
        unsigned id = 0;
        float gain = 1.0f;
    };

    Mix_Chunk* load(const std::string& path) {
        const auto cached = chunks_.find(path);
        if (cached != chunks_.end()) return cached->second;
        Mix_Chunk* chunk = nullptr;
        std::string why;
        if (SDL_RWops* file = openSound(path, kLargestEffectFile, why)) {
            // Decodes the whole clip, whatever its format, judged by its content.
            chunk = Mix_LoadWAV_RW(file, 1);
            if (!chunk) warnOnce(path, Mix_GetError());
        } else {
            warnOnce(path, why);
        }
        // A file that failed stays failed for this run: no retry on every tap.
        chunks_.emplace(path, chunk);
        return chunk;
    }

    void warnOnce(const std::string& path, const std::string& why) {
        if (!warned_.insert(path).second) return;
        const std::string line = "cannot play " + quotedWord(path, kShownPath) + ": " + why;
        if (warn_) {
            warn_(line);
        } else {
            std::fprintf(stderr, "[audio] %s\n", line.c_str());
        }
    }

    std::function<void(const std::string&)> warn_;
    Mix_Music* music_ = nullptr;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<Channel> channels_;
    std::set<std::string> warned_;
    unsigned nextId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

// Sound libraries (ALSA above all) print their own complaints while they look for a device;
// the caller reports the outcome in one line, so their chatter is kept off stderr meanwhile.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int sink = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
        if (sink >= 0) close(sink);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

} // namespace

std::unique_ptr<AudioDriver> createMixerAudioDriver(std::string* whyNot,
                                                    std::function<void(const std::string&)> warn) {
    if (whyNot) whyNot->clear();
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (whyNot) *whyNot = std::string("no audio: ") + SDL_GetError();
        return createSilentAudioDriver();
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (whyNot) *whyNot = std::string("no audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return createSilentAudioDriver();
    }
    return std::make_unique<MixerAudioDriver>(std::move(warn));
}

} // namespace kite
