// Sound recipes: make a WAV (espeak-ng, sox synth or the music synth), finish it with
// sox and encode it with lame at a fixed bit rate.
#include "sound.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <vector>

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

}  // namespace

void makeSound(const Resource& r, const std::string& workDir, const std::string& outputPath) {
    const std::string raw = workDir + "/raw.wav";
    const std::string finished = workDir + "/finished.wav";
    std::vector<std::string> finish = {"sox", "-R", "-D", raw, "-r", "44100", "-c", "1", "-b", "16", finished};
    if (r.recipe == "speak") {
        runTool({"espeak-ng", "-v", param(r, "voice", "en-us+f3"), "-s", param(r, "speed", "150"),
                 "-p", param(r, "pitch", "55"), "-w", raw, param(r, "text", "")});
        const std::string lead = param(r, "lead", "");
        if (!lead.empty()) {
            // A synthesized sound before the words (the camera's shutter click).
            const std::string speech = workDir + "/speech.wav";
            const std::string before = workDir + "/lead.wav";
            std::rename(raw.c_str(), speech.c_str());
            std::vector<std::string> synth = {"sox", "-R", "-D", "-n", "-r", "22050", "-c", "1", "-b", "16", before};
            for (const std::string& w : words(lead)) synth.push_back(w);
            runTool(synth);
            runTool({"sox", "-R", "-D", before, speech, raw});
        }
        for (const std::string& w : words("highpass 120 norm -1")) finish.push_back(w);
    } else if (r.recipe == "sox") {
        std::vector<std::string> synth = {"sox", "-R", "-D", "-n", "-r", "44100", "-c", param(r, "channels", "1"),
                                          "-b", "16", raw};
        for (const std::string& w : words(param(r, "effects", ""))) synth.push_back(w);
        runTool(synth);
        for (const std::string& w : words("norm " + param(r, "level", "-3"))) finish.push_back(w);
    } else if (r.recipe == "music") {
        writeMusicWav(raw, std::stod(param(r, "seconds", "24")));
        for (const std::string& w : words("equalizer 3000 1q -2 norm -3")) finish.push_back(w);
    } else {
        throw std::runtime_error(r.file + ": unknown sound recipe " + r.recipe);
    }
    runTool(finish);
    runTool({"lame", "--quiet", "-m", "m", "-b", param(r, "kbps", "96"), finished, outputPath});
}

}  // namespace artpack
