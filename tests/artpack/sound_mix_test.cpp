// The pack's sound mix, decoded from its MP3 files as the game plays them: the loudest moment
// the game makes (the play button's two sparkles at once, a praise voice and the music) does
// not clip, voices stand over the effects and the effects over the music, every sound starts
// at once and fades out, and the music loops without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>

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

const char* const kVoices[] = {"fantastic.mp3", "Good Job.mp3", "Nice.mp3",  "Osm.mp3",        "verry good.mp3",
                               "well done.mp3", "More apps.mp3", "rate us.mp3", "next level.mp3", "camera.mp3"};
const char* const kEffects[] = {"buttonup.mp3", "nextbutton.mp3", "Back.mp3", "sparkle.mp3", "View Complate Particle.mp3",
                                "Color fill tap.mp3", "Eye brow hair pick.mp3", "Pimple push.mp3", "Rub Sound2.mp3",
                                "Rub Sound3.mp3", "Rub Sound4.mp3", "towel RUB.mp3", "shower.mp3", "blower.mp3",
                                "object in.mp3"};

TEST(SoundMix, VoicesAreLoudestThenEffectsThenTheMusic) {
    const double music = measureLevel(decoded("indian.mp3")).lufs;
    EXPECT_GT(music, -28.0) << "the music is lost on a phone speaker";
    for (const char* file : kVoices) {
        const Level voice = measureLevel(decoded(file));
        EXPECT_NEAR(voice.lufs, -16.0, 1.0) << file;
        EXPECT_LT(voice.truePeakDb, -1.0) << file;
    }
    for (const char* file : kEffects) {
        const Level effect = measureLevel(decoded(file));
        EXPECT_LT(effect.lufs, -17.0) << file << " is as loud as the voices";
        EXPECT_GT(effect.lufs, music) << file << " is under the music";
        EXPECT_LT(effect.truePeakDb, -1.0) << file;
    }
}

// Every sound starts at once, so praise comes with its sparkle, and dies away in a fade
// rather than being cut off at the file's end.
TEST(SoundMix, SoundsStartAtOnceAndEndInAFade) {
    std::vector<const char*> sounds(std::begin(kVoices), std::end(kVoices));
    sounds.insert(sounds.end(), std::begin(kEffects), std::end(kEffects));
    constexpr size_t kLastFiveMs = kSampleRate / 200;
    for (const char* file : sounds) {
        const std::vector<float>& samples = decoded(file);
        EXPECT_LE(leadingSilence(samples, -45), 0.020) << file;
        ASSERT_GT(samples.size(), kLastFiveMs) << file;
        const std::vector<float> ending(samples.end() - kLastFiveMs, samples.end());
        EXPECT_LT(20 * std::log10(peakOf(ending) + 1e-9), 20 * std::log10(peakOf(samples)) - 30) << file << " is cut";
    }
}

// The music loops for a minute and more; where its end meets its start there is neither a
// gap nor a jump: the samples step across the join as they step inside the loop.
TEST(SoundMix, MusicLoopsForAMinuteWithoutASeam) {
    const std::vector<float>& music = decoded("indian.mp3");
    ASSERT_GE(music.size(), 60u * kSampleRate);
    std::vector<double> steps;
    for (size_t i = 1; i < music.size(); ++i) steps.push_back(std::fabs(music[i] - music[i - 1]));
    std::sort(steps.begin(), steps.end());
    const double usualLargestStep = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::fabs(music.front() - music.back()), usualLargestStep);

    const double loopRms =
        std::sqrt(std::inner_product(music.begin(), music.end(), music.begin(), 0.0) / static_cast<double>(music.size()));
    constexpr size_t kWindow = kSampleRate / 100;
    const auto rmsOf = [&](size_t from) {
        double sum = 0;
        for (size_t i = from; i < from + kWindow; ++i) sum += music[i] * music[i];
        return std::sqrt(sum / kWindow);
    };
    for (size_t w = 0; w < 10; ++w) {
        EXPECT_GT(rmsOf(w * kWindow), loopRms / 10) << "a gap " << w * 10 << " ms after the start";
        EXPECT_GT(rmsOf(music.size() - (w + 1) * kWindow), loopRms / 10) << "a gap " << w * 10 << " ms before the end";
    }
}
