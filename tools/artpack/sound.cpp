// Sound recipes: make a WAV (festival or espeak-ng, sox synth or the music synth), shape it
// with sox, bring it to its loudness and encode it with lame at a fixed bit rate.
#include "sound.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "loudness.h"
#include "music.h"
#include "run_tool.h"

namespace artpack {
namespace {

std::string param(const Resource& r, const std::string& key, const std::string& fallback) {
    auto found = r.params.find(key);
    return found == r.params.end() ? fallback : found->second;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

void append(std::vector<std::string>& command, const std::string& effects) {
    for (const std::string& w : words(effects)) command.push_back(w);
}

// Loudness by recipe (integrated loudness in LUFS, true-peak ceiling in dBFS): praise is the
// loudest, effects sit under it and the music under both, so that two sparkles, a voice and
// the music together stay under full scale.
struct Loudness {
    const char* lufs;
    const char* peak;
};

Loudness loudnessOf(const std::string& recipe) {
    if (recipe == "speak") return {"-16", "-6"};
    if (recipe == "music") return {"-25", "-16"};
    return {"-22", "-10"};
}

// Sox effects that start a sound at its first sound (at most a few milliseconds of quiet
// before it) and end it in a short fade once it has died away, instead of a cut.
std::string trimmedAndFaded(const std::string& fadeSeconds) {
    return "silence 1 0.001 -55d reverse silence 1 0.001 -65d fade t " + fadeSeconds + " reverse";
}

// The words in the natural festival voice; espeak-ng where festival or its voice is missing.
void speak(const Resource& r, const std::string& workDir, const std::string& out) {
    const std::string text = workDir + "/words.txt";
    std::ofstream(text) << param(r, "text", "") << '\n';
    try {
        runTool({"text2wave", "-eval", "(" + param(r, "festival", "voice_cmu_us_slt_arctic_hts") + ")", text,
                 "-o", out});
        return;
    } catch (const std::exception&) {
        std::remove(out.c_str());
    }
    runTool({"espeak-ng", "-v", param(r, "voice", "en-us+f3"), "-s", param(r, "speed", "150"), "-p",
             param(r, "pitch", "55"), "-w", out, param(r, "text", "")});
}

}  // namespace

void makeSound(const Resource& r, const std::string& workDir, const std::string& outputPath) {
    const std::string raw = workDir + "/raw.wav";
    const std::string shaped = workDir + "/shaped.wav";
    const std::string finished = workDir + "/finished.wav";
    // Shaped at 32 bits so that the loudness gain afterwards adds no rounding noise.
    std::vector<std::string> shape = {"sox", "-R", "-D", raw, "-r", "44100", "-c", "1", "-b", "32", shaped};
    if (r.recipe == "speak") {
        const std::string speech = workDir + "/speech.wav";
        speak(r, workDir, speech);
        const std::string lead = param(r, "lead", "");
        if (lead.empty()) {
            runTool({"sox", "-R", "-D", speech, "-r", "44100", "-c", "1", "-b", "16", raw});
        } else {
            // A synthesized sound before the words (the camera's shutter click).
            const std::string before = workDir + "/lead.wav";
            const std::string resampled = workDir + "/speech44.wav";
            std::vector<std::string> synth = {"sox", "-R", "-D", "-n", "-r", "44100", "-c", "1", "-b", "16", before};
            append(synth, lead);
            runTool(synth);
            runTool({"sox", "-R", "-D", speech, "-r", "44100", "-c", "1", "-b", "16", resampled});
            runTool({"sox", "-R", "-D", before, resampled, raw});
        }
        // An even voice: the compressor brings the syllables' peaks near their body, so the
        // words reach their loudness with a true peak well under full scale.
        append(shape, "highpass 120 " + param(r, "shape", "") +
                          " compand 0.005,0.12 6:-70,-70,-40,-32,-20,-16,-8,-10,0,-8 0 -90 0.005 " +
                          trimmedAndFaded("0.06"));
    } else if (r.recipe == "sox") {
        std::vector<std::string> synth = {"sox", "-R", "-D", "-n", "-r", "44100", "-c", param(r, "channels", "1"),
                                          "-b", "16", raw};
        append(synth, param(r, "effects", ""));
        runTool(synth);
        append(shape, trimmedAndFaded("0.02"));
    } else if (r.recipe == "music") {
        // The compressor has a memory, so it runs over three turns of the loop and the middle
        // one is kept: its end leads into its start as one turn leads into the next.
        const std::string once = workDir + "/once.wav";
        writeMusicWav(once, std::stod(param(r, "seconds", "60")));
        runTool({"sox", "-R", "-D", once, once, once, raw});
        const std::string samples = std::to_string(readWavSamples(once).size()) + "s";
        // A gentle compressor evens the drum hits against the drone, so the loop can sit
        // under the voices and effects and still be heard.
        append(shape, "equalizer 3000 1q -2 compand 0.003,0.15 6:-60,-60,-30,-26,-18,-20,-6,-15,0,-14 0 -90 0.01 "
                      "trim " + samples + " " + samples);
    } else {
        throw std::runtime_error(r.file + ": unknown sound recipe " + r.recipe);
    }
    runTool(shape);
    const Loudness target = loudnessOf(r.recipe);
    writeWavSamples(finished, bringToLoudness(readWavSamples(shaped), std::stod(param(r, "lufs", target.lufs)),
                                              std::stod(param(r, "peak", target.peak)), r.recipe == "music"));
    runTool({"lame", "--quiet", "-m", "m", "-b", param(r, "kbps", "96"), finished, outputPath});
}

}  // namespace artpack
