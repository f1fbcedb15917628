// Every spoken word of the pack can be told apart by ear: Debian's pocketsphinx, listening
// with its US English model for all the game's spoken phrases at once, hears in each voice
// its own phrase and no other.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "run_tool.h"

namespace fs = std::filesystem;
using namespace artpack;

namespace {

struct Voice {
    const char* file;
    const char* words;
};

const Voice kVoices[] = {{"fantastic.mp3", "fantastic"}, {"Good Job.mp3", "good job"},   {"Nice.mp3", "nice"},
                         {"Osm.mp3", "awesome"},         {"verry good.mp3", "very good"}, {"well done.mp3", "well done"},
                         {"More apps.mp3", "more apps"}, {"rate us.mp3", "rate us"},     {"next level.mp3", "next level"},
                         {"camera.mp3", "camera"}};

void PrintTo(const Voice& voice, std::ostream* out) { *out << voice.file; }

const fs::path kModel = POCKETSPHINX_MODEL_DIR;

// Phones of a phrase in the model's pronouncing dictionary.
int phonesOf(const std::string& phrase) {
    static const std::map<std::string, int> dictionary = [] {
        std::map<std::string, int> phones;
        std::ifstream in(kModel / "cmudict-en-us.dict");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string word, phone;
            words >> word;
            int count = 0;
            while (words >> phone) ++count;
            phones.emplace(word, count);   // the first pronunciation
        }
        return phones;
    }();
    std::istringstream words(phrase);
    std::string word;
    int total = 0;
    while (words >> word) total += dictionary.at(word);
    return total;
}

// The keyword list: every phrase with a threshold of 1e-4 per phone, so long and short
// phrases are held to the same likelihood for each sound.
fs::path writeKeywordList(const fs::path& folder) {
    const fs::path list = folder / "keywords.txt";
    std::ofstream out(list);
    for (const Voice& v : kVoices) out << v.words << " /1e-" << 4 * phonesOf(v.words) << "/\n";
    return list;
}

class SpokenWords : public ::testing::TestWithParam<Voice> {};

TEST_P(SpokenWords, AreHeardAsTheirPhraseAndNoOther) {
    const Voice voice = GetParam();
    const fs::path folder = fs::temp_directory_path() / ("artpack-speech-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path decoded = folder / "decoded.wav", heard = folder / "heard.wav", said = folder / "said.txt";
    runTool({"lame", "--quiet", "--decode", (fs::path(ARTPACK_ASSETS_DIR) / voice.file).string(), decoded.string()});
    // The recognizer takes its measure of the quiet before a word, as a listener does.
    runTool({"sox", decoded.string(), "-r", "16000", "-c", "1", "-b", "16", heard.string(), "pad", "0.5", "0.5"});
    runTool({POCKETSPHINX_PROGRAM, "-infile", heard.string(), "-hmm", (kModel / "en-us").string(), "-dict",
             (kModel / "cmudict-en-us.dict").string(), "-kws", writeKeywordList(folder).string()},
            said.string());
    std::ifstream in(said);
    std::ostringstream text;
    text << in.rdbuf();
    fs::remove_all(folder);
    // Detections are written one a line, each followed by a space.
    std::string joined;
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty()) joined += (joined.empty() ? "" : "|") + line;
    }
    EXPECT_EQ(joined, voice.words) << voice.file;
}

INSTANTIATE_TEST_SUITE_P(Pack, SpokenWords, ::testing::ValuesIn(kVoices), [](const auto& test) {
    std::string name = test.param.words;
    for (char& c : name) c = c == ' ' ? '_' : c;
    return name;
});

}  // namespace
