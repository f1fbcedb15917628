// The SDL_mixer driver on SDL's dummy audio device: clips are read by content (a WAV named
// .mp3 plays, so does a real MP3), effect ids stop only their own effect, volumes reach the
// mixer, decoded clips are kept, an empty name plays nothing, and without a device the game
// gets the silent driver.
#include "sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kite {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV of a tone, long enough to be still playing while a test looks.
void writeToneWav(const fs::path& path, double seconds) {
    // At this rate a 3 second clip has 66150 samples.
    constexpr std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    std::vector<std::int16_t> data(samples);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // A peak of 8000 stays well inside the 16-bit range, so the cast cannot overflow.
        data[i] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
    }
    std::ofstream f(path, std::ios::binary);
    // Copies the value's bytes as they lie in memory, which gives WAV's little-endian fields on a
    // little-endian host.
    auto u32 = [&f](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&f](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = samples * 2;
    // The RIFF size leaves out its own first 8 bytes: 36 for the rest of the headers plus the
    // sample data.
    f.write("RIFF", 4); u32(36 + bytes); f.write("WAVE", 4);
    // A 16-byte format block: PCM, one channel, the sample rate, bytes per second, 2 bytes per
    // sample frame, 16 bits per sample.
    f.write("fmt ", 4); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    f.write("data", 4); u32(bytes);
    f.write(reinterpret_cast<const char*>(data.data()), bytes);
}

// Gives each test its own driver, a folder named after the process id and a list of the warnings
// the driver raised.
class MixerAudioTest : public testing::Test {
protected:
    void SetUp() override {
        // Has to come before the driver is made, because SDL reads it when audio is initialised.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = fs::temp_directory_path() / ("kite_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        clip_ = (dir_ / "clip.mp3").string();   // WAV content under an MP3 name
        writeToneWav(clip_, 3.0);
        std::string why;
        driver_ = createMixerAudioDriver(&why, [this](const std::string& line) { warnings_.push_back(line); });
        // A reason here would mean the silent driver was handed back, and the checks on mixer
        // channels would then tell nothing.
        ASSERT_TRUE(why.empty()) << why;
    }
    void TearDown() override {
        // The driver goes first, so it is finished with the clips before their folder is removed.
        driver_.reset();
        fs::remove_all(dir_);
    }

    static int playingChannels() { return Mix_Playing(-1); }
    // Finds a playing channel by its place among the playing ones, counted from 0, or gives -1
    // when there are too few. Passing -1 to Mix_AllocateChannels only asks for the count.
    static int channelOf(int wanted) {
        for (int c = 0; c < Mix_AllocateChannels(-1); ++c) {
            if (Mix_Playing(c) && --wanted < 0) return c;
        }
        return -1;
    }

    fs::path dir_;
    std::string clip_;
    std::vector<std::string> warnings_;
    std::unique_ptr<AudioDriver> driver_;
};

TEST_F(MixerAudioTest, EffectIdsStopOnlyTheirOwnEffect) {
    const unsigned a = driver_->playEffect(clip_, false, 1, 0, 1);
    const unsigned b = driver_->playEffect(clip_, false, 1, 0, 1);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(playingChannels(), 2);
    driver_->stopEffect(a);
    EXPECT_EQ(playingChannels(), 1);
    driver_->stopAllEffects();
    EXPECT_EQ(playingChannels(), 0);

    // A new effect on the freed channel is not stopped by the old id.
    const unsigned c = driver_->playEffect(clip_, false, 1, 0, 1);
    driver_->stopEffect(a);
    // This effect was ended by stopAllEffects, not by its own id, so its id must have gone stale
    // as well.
    driver_->stopEffect(b);
    EXPECT_EQ(playingChannels(), 1);
    driver_->stopEffect(c);
    EXPECT_EQ(playingChannels(), 0);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(MixerAudioTest, VolumesReachTheMixer) {
    driver_->playEffect(clip_, true, 1, 0, 0.5f);
    const int channel = channelOf(0);
    ASSERT_GE(channel, 0);
    // Half of MIX_MAX_VOLUME, 128, is 64. A volume of -1 only queries.
    EXPECT_EQ(Mix_Volume(channel, -1), 64);
    driver_->setEffectsVolume(0.0f);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    driver_->setEffectsVolume(1.0f);
    // The effect's own 0.5 survives the mute: the overall volume multiplies it, so full volume
    // gives 64 again and not 128.
    EXPECT_EQ(Mix_Volume(channel, -1), 64);

    driver_->playMusic(clip_, true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    driver_->setMusicVolume(0.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    driver_->setMusicVolume(1.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    // Muted music keeps playing, so turning it back up resumes where it is.
    driver_->setMusicVolume(0.0f);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(MixerAudioTest, DecodedClipsAreKept) {
    driver_->playEffect(clip_, false, 1, 0, 1);
    driver_->stopAllEffects();
    // With the file gone, the second play can only come from the clip kept in memory.
    fs::remove(clip_);
    driver_->playEffect(clip_, false, 1, 0, 1);
    EXPECT_EQ(playingChannels(), 1);
}

TEST_F(MixerAudioTest, MissingFileIsReportedOnceAndStillGetsAnId) {
    const std::string missing = (dir_ / "nothing.mp3").string();
    const unsigned a = driver_->playEffect(missing, false, 1, 0, 1);
    const unsigned b = driver_->playEffect(missing, false, 1, 0, 1);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(playingChannels(), 0);
    driver_->playMusic(missing, true);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // Two effects and one music request for the same missing file add up to a single warning.
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("nothing.mp3"), std::string::npos);
}

TEST_F(MixerAudioTest, AnEmptyNamePlaysNothingAndItsIdLetsThePlayingClipBe) {
    const unsigned playing = driver_->playEffect(clip_, false, 1, 0, 1);
    const unsigned none = driver_->playEffect("", false, 1, 0, 1);
    EXPECT_NE(none, 0u);
    EXPECT_NE(none, playing);
    EXPECT_EQ(playingChannels(), 1);
    driver_->stopEffect(none);
    EXPECT_EQ(playingChannels(), 1) << "the clip started before goes on";
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(MixerAudioTest, RealMp3PlaysAsMusicAndEffect) {
    const std::string wav = (dir_ / "tone.wav").string();
    const std::string mp3 = (dir_ / "tone.mp3").string();
    writeToneWav(wav, 3.0);
    // The quotes keep a temporary path with spaces in one piece.
    const std::string encode = "lame --quiet '" + wav + "' '" + mp3 + "' 2>/dev/null";
    if (std::system(encode.c_str()) != 0) GTEST_SKIP() << "lame is not installed: no MP3 to try";
    driver_->playMusic(mp3, true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    driver_->playEffect(mp3, false, 1, 0, 1);
    EXPECT_EQ(playingChannels(), 1);
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

// Files that are not sounds the mixer should read: each refused at once with one warning
// naming it and why, as music and as an effect, and nothing plays. A pipe would block the
// game at open; a large effect would be decoded whole on the main thread.
TEST_F(MixerAudioTest, WhatIsNotASoundFileWithinItsSizeIsRefusedAtOnce) {
    enum class Kind { Pipe, Folder, Large };
    const struct { const char* name; Kind kind; bool asMusic; const char* why; } cases[] = {
        {"pipe-music.mp3", Kind::Pipe, true, "not a regular file"},
        {"pipe-effect.mp3", Kind::Pipe, false, "not a regular file"},
        {"folder-music.mp3", Kind::Folder, true, "not a regular file"},
        {"folder-effect.mp3", Kind::Folder, false, "not a regular file"},
        {"large-effect.mp3", Kind::Large, false, "larger than 256 KiB"},
    };
    for (const auto& c : cases) {
        const fs::path file = dir_ / c.name;
        if (c.kind == Kind::Pipe) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        }
        if (c.kind == Kind::Folder) fs::create_directories(file);
        if (c.kind == Kind::Large) {
            fs::copy_file(clip_, file);
            fs::resize_file(file, (256 << 10) + 1);
        }
        warnings_.clear();
        if (c.asMusic) driver_->playMusic(file.string(), true);
        else driver_->playEffect(file.string(), false, 1, 0, 1);
        EXPECT_EQ(Mix_PlayingMusic() + playingChannels(), 0) << c.name;
        ASSERT_EQ(warnings_.size(), 1u) << c.name;
        EXPECT_EQ(warnings_[0], "cannot play \"" + file.string() + "\": " + c.why) << c.name;
    }
    driver_->playMusic((dir_ / "large-effect.mp3").string(), true);   // within the music's larger limit
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST(MixerAudioDevice, NoDeviceGivesTheSilentDriver) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string why;
    auto driver = createMixerAudioDriver(&why);
    // Put back before any check can end the test early, so later tests do not inherit the bad
    // driver name.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_NE(driver, nullptr);
    EXPECT_FALSE(why.empty());
    EXPECT_NE(driver->playEffect("anything.mp3", false, 1, 0, 1), 0u);
    // The failed attempt must not leave SDL's audio subsystem initialised.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

} // namespace
} // namespace kite
