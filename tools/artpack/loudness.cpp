// WAV reading and level measuring for the pack's loudness rule.
#include "loudness.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <ebur128.h>

namespace artpack {
namespace {

// Builds the value from the highest byte down, so the result does not depend on the host's byte
// order: bytes 44 AC (hex) give 0xAC, then 0xAC44, which is 44100. At most four bytes fit.
uint32_t little(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Zero has no logarithm, so it maps to -200, the same floor Level starts from and bringToLoudness
// tests for silence.
double decibels(double amplitude) { return amplitude > 0 ? 20.0 * std::log10(amplitude) : -200.0; }

}  // namespace

// Walks the RIFF chunks and returns at the first "data" chunk, so "fmt " has to come before it.
// Channel count and sample rate are not looked at; the caller has to know them.
std::vector<float> readWavSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error(path + " is not a WAV file");
    int format = 0, bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const size_t size = little(bytes.data() + at + 4, 4);
        const unsigned char* body = bytes.data() + at + 8;
        // A chunk that claims more bytes than the file holds ends the walk, which keeps the reads
        // below inside the buffer and leads to the exception at the end.
        if (at + 8 + size > bytes.size()) break;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            format = static_cast<int>(little(body, 2));
            bits = static_cast<int>(little(body + 14, 2));
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format.
            if (format == 0xFFFE && size >= 26) format = static_cast<int>(little(body + 24, 2));
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            // Format and bits are still 0 if no "fmt " chunk came first, so that case is refused
            // here too.
            if (format != 1 || (bits != 16 && bits != 32))
                throw std::runtime_error(path + ": only 16- and 32-bit integer PCM is read");
            const int width = bits / 8;
            // Whole-number division drops an incomplete sample at the end.
            std::vector<float> samples(size / width);
            const double full = bits == 16 ? 32768.0 : 2147483648.0;
            for (size_t i = 0; i < samples.size(); ++i) {
                uint32_t raw = little(body + i * width, width);
                // The 16-bit value goes through int16_t to regain its sign: 0xFFFF becomes -1, not
                // 65535.
                const int32_t value = bits == 16 ? static_cast<int16_t>(raw) : static_cast<int32_t>(raw);
                samples[i] = static_cast<float>(value / full);
            }
            return samples;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    throw std::runtime_error(path + " has no sample data");
}

Level measureLevel(const std::vector<float>& samples) {
    Level level;
    // The repeat loop below could never grow an empty sound.
    if (samples.empty()) return level;
    // The gating block is 0.4 s: a shorter sound (a click, a chirp) is measured as if it
    // repeated, which keeps its mean square and so its loudness.
    const size_t block = kSampleRate * 4 / 10;
    // The block is 17640 samples, so a sound of 10000 is measured as two copies, 20000 samples.
    std::vector<float> measured = samples;
    while (measured.size() < block) measured.insert(measured.end(), samples.begin(), samples.end());
    ebur128_state* state = ebur128_init(1, kSampleRate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    if (state == nullptr) throw std::runtime_error("libebur128 cannot start");
    ebur128_add_frames_float(state, measured.data(), measured.size());
    double lufs = 0, peak = 0;
    const bool measuredWell = ebur128_loudness_global(state, &lufs) == EBUR128_SUCCESS &&
                              ebur128_true_peak(state, 0, &peak) == EBUR128_SUCCESS;
    // Freed before the throw, so a failed measurement does not leak the state.
    ebur128_destroy(&state);
    if (!measuredWell) throw std::runtime_error("libebur128 cannot measure a sound");
    // Silence measures as minus infinity; lufs then keeps its -200, so callers can do arithmetic
    // with it.
    if (std::isfinite(lufs)) level.lufs = lufs;
    level.truePeakDb = decibels(peak);
    return level;
}

namespace {

// Gain that holds every sample under `ceiling`: each sample's need is spread over the
// samples `reach` before and after it (so the gain moves smoothly, ahead of the peak), then
// recovers over about 60 ms. A looped sound's ends see each other.
std::vector<double> limitingGain(const std::vector<float>& samples, double ceiling, bool looped) {
    const long n = static_cast<long>(samples.size());
    // 88 samples, about 2 ms, on each side.
    const long reach = kSampleRate / 500;
    const auto at = [&](long i) -> long {
        // The remainder of a negative index is negative in C++, hence the added n: with n = 100,
        // index -1 becomes 99.
        if (looped) return ((i % n) + n) % n;
        return std::clamp(i, 0L, n - 1);
    };
    // 1 means no reduction; with a ceiling of 0.5, a sample of 0.8 needs 0.625. The 1e-9 keeps
    // zero samples from dividing by zero.
    std::vector<double> need(samples.size());
    for (long i = 0; i < n; ++i)
        need[static_cast<size_t>(i)] = std::min(1.0, ceiling / std::max(1e-9, std::fabs(double(samples[size_t(i)]))));
    std::vector<double> held(samples.size());
    for (long i = 0; i < n; ++i) {
        double lowest = 1;
        for (long j = i - reach; j <= i + reach; ++j) lowest = std::min(lowest, need[static_cast<size_t>(at(j))]);
        held[static_cast<size_t>(i)] = lowest;
    }
    // Each sample closes 1/2646 of the remaining gap to 1, so after 60 ms about 37% of a reduction
    // is left.
    const double recovery = 1.0 / (0.06 * kSampleRate);
    // The second pass carries a recovery still under way at a loop's end on into its start.
    for (int pass = 0; pass < (looped ? 2 : 1); ++pass) {
        for (long i = 1; i <= n; ++i) {
            const size_t here = static_cast<size_t>(at(i)), before = static_cast<size_t>(at(i - 1));
            if (!looped && i == n) break;
            // The minimum lets the gain drop at once but rise only at the recovery rate.
            held[here] = std::min(held[here], held[before] + recovery * (1 - held[before]));
        }
    }
    // Averaging smooths the steps without letting a peak through: each held value within reach of
    // a peak is already no higher than that peak's need, so their mean is not either.
    std::vector<double> gain(samples.size());
    for (long i = 0; i < n; ++i) {
        double sum = 0;
        for (long j = i - reach; j <= i + reach; ++j) sum += held[static_cast<size_t>(at(j))];
        gain[static_cast<size_t>(i)] = sum / static_cast<double>(2 * reach + 1);
    }
    return gain;
}

}  // namespace

// Silence is returned untouched, as its -200 would ask for an enormous gain.
std::vector<float> bringToLoudness(std::vector<float> samples, double lufs, double peakCeilingDb, bool looped) {
    if (samples.empty() || measureLevel(samples).truePeakDb <= -200) return samples;
    // Limiting takes a little loudness away, so gain and limit are repeated until the
    // loudness is within a tenth of a dB.
    const double ceiling = std::pow(10.0, peakCeilingDb / 20);
    for (int round = 0; round < 8; ++round) {
        const double gainDb = lufs - measureLevel(samples).lufs;
        // The first round runs even when the loudness already fits, so the ceiling is applied at
        // least once.
        if (round > 0 && std::fabs(gainDb) < 0.1) break;
        const float factor = static_cast<float>(std::pow(10.0, gainDb / 20));
        for (float& s : samples) s *= factor;
        const std::vector<double> gain = limitingGain(samples, ceiling, looped);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(samples[i] * gain[i]);
    }
    return samples;
}

void writeWavSamples(const std::string& path, const std::vector<float>& samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    // 36 is what follows the size field before the samples: 4 for "WAVE", 24 for the "fmt " chunk
    // and 8 for the "data" header.
    out.write("RIFF", 4); u32(36 + bytes); out.write("WAVE", 4);
    out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(kSampleRate); u32(kSampleRate * 2); u16(2); u16(16);
    out.write("data", 4); u32(bytes);
    for (float s : samples) {
        // Clamped before scaling, since 1.5 would give 49151 and wrap to a negative 16-bit value.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    // Stream errors stick, so this one check also covers a failed open.
    if (!out) throw std::runtime_error("cannot write " + path);
}

// The threshold becomes an amplitude, -40 dB being 0.01, and is compared with the absolute value
// so that negative swings count. An empty sound gives 0.
double leadingSilence(const std::vector<float>& samples, double thresholdDb) {
    const double threshold = std::pow(10.0, thresholdDb / 20);
    size_t first = 0;
    while (first < samples.size() && std::fabs(samples[first]) < threshold) ++first;
    return static_cast<double>(first) / kSampleRate;
}

}  // namespace artpack
