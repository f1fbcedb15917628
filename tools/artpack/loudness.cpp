// WAV reading and level measuring for the pack's loudness rule.
#include "loudness.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace artpack {
namespace {

// Turns integer PCM from a WAV file into floats and expresses their strength in decibels. Samples
// from readWavSamples are in the form measureLevel takes, and the Level it returns is what
// loudnessGain compares with the targets. The functions share no state, and -200 dB stands for
// silence throughout.
uint32_t little(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

double decibels(double amplitude) { return amplitude > 0 ? 20.0 * std::log10(amplitude) : -200.0; }

}  // namespace

std::vector<float> readWavSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error(path + " is not a WAV file");
    int format = 0, bits = 0;
    // Chunks start after the 12-byte RIFF header, and the loop needs a full 8-byte chunk header
    // before it reads one.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const size_t size = little(bytes.data() + at + 4, 4);
        const unsigned char* body = bytes.data() + at + 8;
        // This test must precede any read of body: a chunk claiming more bytes than remain ends
        // the walk and leads to the error below.
        if (at + 8 + size > bytes.size()) break;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            format = static_cast<int>(little(body, 2));
            bits = static_cast<int>(little(body + 14, 2));
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format.
            if (format == 0xFFFE && size >= 26) format = static_cast<int>(little(body + 24, 2));
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            // format stays 0 until a "fmt " chunk is read, so a data chunk that comes first is
            // refused too.
            if (format != 1 || (bits != 16 && bits != 32))
                throw std::runtime_error(path + ": only 16- and 32-bit integer PCM is read");
            const int width = bits / 8;
            std::vector<float> samples(size / width);
            const double full = bits == 16 ? 32768.0 : 2147483648.0;
            for (size_t i = 0; i < samples.size(); ++i) {
                uint32_t raw = little(body + i * width, width);
                // The narrowing cast restores the sign: 16-bit 0xFFFF is 65535 in raw, becomes -1
                // and ends as -1/32768.
                const int32_t value = bits == 16 ? static_cast<int16_t>(raw) : static_cast<int32_t>(raw);
                samples[i] = static_cast<float>(value / full);
            }
            return samples;
        }
        // Chunks are padded to an even length, so one of size 5 advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    throw std::runtime_error(path + " has no sample data");
}

Level measureLevel(const std::vector<float>& samples) {
    double peak = 0, sum = 0;
    for (float s : samples) {
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
        sum += static_cast<double>(s) * s;
    }
    Level level;
    level.peakDb = decibels(peak);
    // An empty vector keeps the default of -200, which avoids dividing by zero.
    if (!samples.empty()) level.rmsDb = decibels(std::sqrt(sum / samples.size()));
    return level;
}

double loudnessGain(const Level& level, double rmsDb, double peakCeilingDb) {
    if (level.peakDb <= -200) return 0;   // silence stays silence
    // The smaller gain wins. With RMS -20 and peak -3, targets of -16 and -1 allow +4 and +2, so
    // the result is 2.
    return std::min(rmsDb - level.rmsDb, peakCeilingDb - level.peakDb);
}

}  // namespace artpack
