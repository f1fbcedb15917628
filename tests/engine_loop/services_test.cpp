// The service facades and drivers: trace lines and numbers, the debug log, sound and host
// calls as traced and passed on, settings in memory (the settings file has its own cases
// in settings_file_test.cpp).
#include "fixtures/loop_engine.h"


namespace kite::testing {
namespace {

TEST(TraceNumber, PrintsUpToSixSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // 0.8f is slightly more than 0.8 as a double, and the cut to six digits hides that. Negative
    // zero loses its sign, and 1e7 needs more than six digits and so takes the exponent form.
    const Case cases[] = {
        {384, "384"},   {0.8f, "0.8"},     {1144, "1144"},     {0.5, "0.5"},
        {-0.0, "0"},    {-12.25, "-12.25"}, {1.0 / 3, "0.333333"}, {1e7, "1e+07"},
    };
    for (const Case& c : cases) EXPECT_EQ(traceNumber(c.value), c.text) << c.value;
}

TEST_F(EngineTest, TraceLinesAreMillisecondsKindAndTextOnTheEngineClock) {
    // Three frames of 1/60 s put the clock at 50 ms, the stamp of the first line.
    step(3, 1.0f / 60);   // 50 ms
    // log() files its line under the tag "game". The tag shows in the debug log but not in the
    // trace.
    log("pos[%d]=Vec2(%0.2f,%0.2f);", 3, 1.5, 2.25);
    // 50 plus 12.5 gives 62.5 ms, printed as 63. The flush and the second log line share that
    // stamp because no frame passes between them.
    step(1, 0.0125f);     // 62.5 ms, rounded up
    engine->settings().flush();
    logTagged("bridge", "Ratio : %f", 0.5);
    EXPECT_EQ(trace, (Events{"50 log pos[3]=Vec2(1.50,2.25);", "63 settings-flush",
                             "63 log Ratio : 0.500000"}));
    EXPECT_EQ(logLines, (Events{"[game] pos[3]=Vec2(1.50,2.25);", "[bridge] Ratio : 0.500000"}));
}

TEST(Trace, WritesNothingWithoutASink) {
    Trace trace;
    EXPECT_FALSE(trace.attached());
    trace.write("sfx", "a.mp3 1");   // must not crash
    Events lines;
    // Attached without a clock, so the line written next is stamped 0. The earlier write is not
    // kept for later: it does not turn up in lines.
    trace.attach([&](const std::string& l) { lines.push_back(l); });
    trace.write("exit", "0");
    EXPECT_EQ(lines, Events{"0 exit 0"}) << "no clock reads as time 0";
}

class RecordingAudio final : public AudioDriver {
public:
    explicit RecordingAudio(Events& calls) : calls_(calls) {}
    void playMusic(const std::string& path, bool loop) override {
        calls_.push_back("music " + path + (loop ? " loop" : " once"));
    }
    void setMusicVolume(float v) override { calls_.push_back("music-volume " + traceNumber(v)); }
    // Records the path and leaves the other arguments out of the entry.
    unsigned playEffect(const std::string& path, bool, float, float, float) override {
        calls_.push_back("sfx " + path);
        // The first id is 41. Starting away from 1 shows that Audio hands back the driver's id and
        // does not count for itself.
        return 40 + nextId_++;
    }
    void stopEffect(unsigned id) override { calls_.push_back("stop " + std::to_string(id)); }
    void stopAllEffects() override { calls_.push_back("stop all"); }
    void setEffectsVolume(float v) override { calls_.push_back("sfx-volume " + traceNumber(v)); }

private:
    Events& calls_;
    unsigned nextId_ = 1;
};

TEST(Audio, TracesEachCallAndHandsTheDriverFullPathsAndAnEmptyNameAsIs) {
    // One list for what is traced and one for what reaches the driver, as names and paths differ
    // between the two.
    Events lines, calls;
    Trace trace;
    trace.attach([&](const std::string& l) { lines.push_back(l); });
    // The folder has no slash at its end; Audio puts one between it and the name.
    Audio audio(std::make_unique<RecordingAudio>(calls), trace, "/game/assets");

    audio.playMusic("indian.mp3", true);
    audio.setMusicVolume(0.5f);
    const unsigned id = audio.playEffect("next level.mp3");
    audio.stopEffect(id);
    // An empty name must not become the path of the folder itself. The driver gets the empty
    // string, and the trace writes it as a pair of quotes so the line keeps its shape.
    audio.playEffect("");
    audio.playMusic("tune.mp3", false);
    audio.stopAllEffects();
    audio.setEffectsVolume(0.8f);

    EXPECT_EQ(lines, (Events{"0 music indian.mp3 loop", "0 music-volume 0.5", "0 sfx next level.mp3 41",
                             "0 sfx-stop 41", "0 sfx \"\" 42", "0 music tune.mp3 once", "0 sfx-stop-all",
                             "0 sfx-volume 0.8"}));
    // The same eight calls as seen by the driver, with full paths. "sfx " ends in a space because
    // the path after it is empty.
    EXPECT_EQ(calls, (Events{"music /game/assets/indian.mp3 loop", "music-volume 0.5",
                             "sfx /game/assets/next level.mp3", "stop 41", "sfx ",
                             "music /game/assets/tune.mp3 once", "stop all", "sfx-volume 0.8"}));
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.8f);
}

class RecordingHost final : public HostDriver {
public:
    explicit RecordingHost(Events& calls) : calls_(calls) {}
    std::optional<HostMethod> findStaticMethod(const std::string& classPath, const std::string& name,
                                               const std::string& signature) override {
        calls_.push_back("find " + classPath + "." + name + signature);
        // One fixed name plays the method that the host does not have, so both outcomes can be
        // tested with one driver.
        if (name == "ShowFullScreenAd") return std::nullopt;
        HostMethod m;
        m.name = name;
        return m;
    }
    void callStaticVoid(const HostMethod& m) override { calls_.push_back("call " + m.name); }
    void releaseClass(const HostMethod& m) override { calls_.push_back("release " + m.name); }

private:
    Events& calls_;
};

TEST(Host, CallsFoundMethodsAndSkipsMissingOnes) {
    Events lines, calls;
    Trace trace;
    trace.attach([&](const std::string& l) {
        lines.push_back(l);
        // Each trace line also leaves a mark among the driver's calls, which makes visible where
        // between them it was written.
        calls.push_back("trace");
    });
    Host host(std::make_unique<RecordingHost>(calls), trace);

    EXPECT_TRUE(host.callStaticVoid("org/wedding/App", "openURL", "()V"));
    EXPECT_FALSE(host.callStaticVoid("org/wedding/App", "ShowFullScreenAd", "()V"));

    EXPECT_EQ(lines, (Events{"0 host openURL", "0 host-missing ShowFullScreenAd"}));
    // A found method is called, traced and then released, in that order. For a missing one nothing
    // is called, so there is also nothing to release.
    EXPECT_EQ(calls, (Events{"find org/wedding/App.openURL()V", "call openURL", "trace", "release openURL",
                             "find org/wedding/App.ShowFullScreenAd()V", "trace"}));
}

TEST(Host, TheDesktopHostLacksOnlyTheMethodsNamedMissing) {
    // The list names the methods to be reported as missing; openURL is not on it and is found.
    auto driver = createDesktopHostDriver({"openRateUs"});
    EXPECT_TRUE(driver->findStaticMethod("org/wedding/App", "openURL", "()V").has_value());
    EXPECT_FALSE(driver->findStaticMethod("org/wedding/App", "openRateUs", "()V").has_value());
}

TEST(Settings, ValuesByKeyWithFallbacksAndTracedWrites) {
    Events lines;
    Trace trace;
    trace.attach([&](const std::string& l) { lines.push_back(l); });
    // Storage in memory keeps this test to the facade's own behaviour, without a file.
    Settings settings(createMemorySettingsStorage(), trace);

    EXPECT_TRUE(settings.getBool("isAdLoaded", true)) << "a missing key gives the fallback";
    EXPECT_FLOAT_EQ(settings.getFloat("AdScaleRatio", 2.5f), 2.5f);
    settings.setBool("isAdLoaded", false);
    settings.setFloat("AdScaleRatio", 0.125f);
    settings.setFloat("Big", 1234567.0f);
    EXPECT_FALSE(settings.getBool("isAdLoaded", true));
    EXPECT_FLOAT_EQ(settings.getFloat("AdScaleRatio"), 0.125f);
    // Both keys exist here, but with a value of the other type. Such a value is not converted: it
    // is treated as if the key were missing.
    EXPECT_TRUE(settings.getBool("AdScaleRatio", true)) << "a float read as a bool gives the fallback";
    EXPECT_FLOAT_EQ(settings.getFloat("isAdLoaded", 3.0f), 3.0f) << "a bool read as a float too";
    settings.flush();

    // Three writes and one flush make four lines, so reads leave no trace. 1234567 is shown with
    // six digits as 1.23457e+06.
    EXPECT_EQ(lines, (Events{"0 setting isAdLoaded false", "0 setting AdScaleRatio 0.125",
                             "0 setting Big 1.23457e+06", "0 settings-flush"}));
}

} // namespace
} // namespace kite::testing
