// The pack's sound mix, decoded from its MP3 files as the game plays them: the loudest moment
// the game makes (the play button's two sparkles at once, a praise voice and the music) does
// not clip, and every effect and voice sits at a balanced loudness against the music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include <unistd.h>

#include "loudness.h"
#include "run_tool.h"

namespace fs = std::filesystem;
using namespace artpack;

namespace {

// The pack's sounds decoded once, with lame, into the test's temporary folder.
const std::vector<float>& decoded(const std::string& file) {
    static std::map<std::string, std::vector<float>> cache;
    auto found = cache.find(file);
    if (found != cache.end()) return found->second;
    const fs::path wav = fs::temp_directory_path() /
                         ("artpack-mix-" + std::to_string(::getpid()) + "-" + std::to_string(cache.size()) + ".wav");
    runTool({"lame", "--quiet", "--decode", (fs::path(ARTPACK_ASSETS_DIR) / file).string(), wav.string()});
    std::vector<float> samples = readWavSamples(wav.string());
    fs::remove(wav);
    return cache.emplace(file, std::move(samples)).first->second;
}

double peakOf(const std::vector<float>& samples) {
    double peak = 0;
    for (float s : samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

const char* const kPraise[] = {"fantastic.mp3", "Good Job.mp3", "Nice.mp3", "Osm.mp3", "verry good.mp3",
                               "well done.mp3"};

}  // namespace

TEST(SoundMix, TwoSparklesAVoiceAndTheMusicDoNotClip) {
    // The sparkles and the voice start together; the music may be anywhere in its loop, so
    // its loudest sample counts against every sample of the rest.
    const std::vector<float>& sparkle = decoded("sparkle.mp3");
    const double music = peakOf(decoded("indian.mp3"));
    for (const char* voiceFile : kPraise) {
        const std::vector<float>& voice = decoded(voiceFile);
        std::vector<float> mix(std::max(sparkle.size(), voice.size()), 0.0f);
        for (size_t i = 0; i < sparkle.size(); ++i) mix[i] += 2 * sparkle[i];
        for (size_t i = 0; i < voice.size(); ++i) mix[i] += voice[i];
        int clipped = 0;
        for (float s : mix) clipped += std::fabs(s) + music >= 1.0;
        EXPECT_EQ(clipped, 0) << "two sparkles, " << voiceFile << " and the music";
        EXPECT_LT(peakOf(mix) + music, 0.95) << voiceFile << ": less than 0.5 dB of headroom";
    }
}

TEST(SoundMix, EffectsAndVoicesSitNearTheMusicsLoudness) {
    const double music = measureLevel(decoded("indian.mp3")).rmsDb;
    const char* const sounds[] = {"buttonup.mp3", "nextbutton.mp3", "Back.mp3", "sparkle.mp3",
                                  "View Complate Particle.mp3", "Color fill tap.mp3", "Eye brow hair pick.mp3",
                                  "Pimple push.mp3", "Rub Sound2.mp3", "towel RUB.mp3", "shower.mp3",
                                  "blower.mp3", "object in.mp3", "camera.mp3", "next level.mp3", "More apps.mp3",
                                  "fantastic.mp3", "Good Job.mp3", "Nice.mp3", "Osm.mp3", "well done.mp3"};
    for (const char* file : sounds) {
        const double above = measureLevel(decoded(file)).rmsDb - music;
        EXPECT_GE(above, -2.0) << file << " is lost under the music";
        EXPECT_LE(above, 6.0) << file << " is much louder than the music";
    }
}
