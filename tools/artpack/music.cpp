// Additive drone, Karplus-Strong plucks and pitch-swept drum hits, mixed and written
// as WAV. Everything is a function of the sample index, so every build writes the same.
#include "music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace artpack {
namespace {

// Builds a mono track in memory and writes it as 16-bit WAV. writeMusicWav fixes the length, then
// the drone, plucks and drums each add their samples to the same float buffer, so their order does
// not affect the tune's timing. Only after all voices are in is the buffer scaled to a common peak
// and passed to writeWav.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kBeat = 60.0 / 104.0;  // seconds per beat
constexpr double kTonic = 220.0;       // A3, "sa"

// Fixed-seed generator for the pluck's initial noise.
struct Noise {
    // Each pluck continues from where the last one left this state, so plucks differ within a
    // track while every run repeats the same sequence.
    uint32_t state = 12345;
    double next() {
        state = state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits and divides by 2^23, giving values from -1 up to but not
        // including 1.
        return (state >> 8) / 8388608.0 - 1.0;
    }
};

double degreeToHz(int degree) {
    // Major pentatonic degrees (sa re ga pa dha) with octaves.
    static constexpr std::array<int, 5> semitones{0, 2, 4, 7, 9};
    // Rounds down for negative degrees, where plain division would round towards zero and make
    // step negative. Degree -1 gives octave -1 and step 4, about 185 Hz.
    int octave = degree >= 0 ? degree / 5 : (degree - 4) / 5;
    int step = degree - octave * 5;
    return kTonic * std::pow(2.0, octave + semitones[static_cast<size_t>(step)] / 12.0);
}

void addPluck(std::vector<float>& mix, double start, double hz, double gain, Noise& noise) {
    // One period of noise is the string: 440 Hz gives 100 samples. hz must not exceed kRate, or
    // the line would be empty.
    const size_t period = static_cast<size_t>(kRate / hz);
    std::vector<double> line(period);
    for (double& v : line) v = noise.next();
    const size_t begin = static_cast<size_t>(start * kRate);
    const size_t length = static_cast<size_t>(1.6 * kRate);
    size_t at = 0;
    for (size_t i = 0; i < length && begin + i < mix.size(); ++i) {
        // Averaging neighbours wears off the high tones first, and the factor 0.996 makes the
        // whole note die away.
        const double next = 0.996 * 0.5 * (line[at] + line[(at + 1) % period]);
        const double out = line[at];
        line[at] = next;
        at = (at + 1) % period;
        // A little buzz like a sitar's bridge.
        mix[begin + i] += static_cast<float>(gain * (out + 0.15 * out * std::fabs(out)));
    }
}

void addDrum(std::vector<float>& mix, double start, double highHz, double lowHz, double decay, double gain) {
    const size_t begin = static_cast<size_t>(start * kRate);
    // After six decay times the envelope is down to about 0.25 percent, so cutting there is hardly
    // audible.
    const size_t length = static_cast<size_t>(decay * 6 * kRate);
    double phase = 0;
    for (size_t i = 0; i < length && begin + i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = lowHz + (highHz - lowHz) * std::exp(-t * 30);
        // The phase is summed step by step because the pitch falls during the hit; each sample
        // adds only its current frequency's share.
        phase += 2 * kPi * hz / kRate;
        mix[begin + i] += static_cast<float>(gain * std::sin(phase) * std::exp(-t / decay));
    }
}

void addDrone(std::vector<float>& mix) {
    // Multiples of half the tonic: 110, 165, 220 and 330 Hz.
    const double partials[] = {1.0, 1.5, 2.0, 3.0};
    const double gains[] = {0.05, 0.035, 0.03, 0.012};
    for (size_t i = 0; i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int p = 0; p < 4; ++p) {
            // Moves between 0.5 and 1 once per bar, and the offset p keeps the partials from
            // swelling together.
            const double swell = 0.75 + 0.25 * std::sin(2 * kPi * t / (kBeat * 4) + p);
            v += gains[p] * swell * std::sin(2 * kPi * kTonic * 0.5 * partials[p] * t);
        }
        mix[i] += static_cast<float>(v);
    }
}

void writeWav(const std::string& path, const std::vector<float>& samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    // The RIFF size leaves out its own 8 bytes, so the 44-byte header contributes 36.
    out.write("RIFF", 4); u32(36 + bytes); out.write("WAVE", 4);
    out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(kRate); u32(kRate * 2); u16(2); u16(16);
    out.write("data", 4); u32(bytes);
    for (float s : samples) {
        // Clamping comes before scaling, so the result stays within 32000 either way and fits
        // int16_t.
        const int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32000.0f));
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void writeMusicWav(const std::string& path, double seconds) {
    const double bar = kBeat * 4;
    // Rounds up to whole four-bar passes, so the tune is never cut. 30 seconds is 13 bars, which
    // becomes 16 bars or about 36.9 seconds.
    const int bars = static_cast<int>(std::ceil(seconds / bar / 4)) * 4;
    std::vector<float> mix(static_cast<size_t>(bars * bar * kRate), 0.0f);
    addDrone(mix);

    // A four-bar tune in eighth notes (pentatonic degree, -99 for a rest), played with
    // a variation on every second pass.
    static constexpr std::array<int, 32> tune{
        5, 7, 8, 7, 5, 4, 5, -99,   4, 5, 7, 5, 4, 2, 3, -99,
        2, 3, 4, 5, 7, 8, 7, 5,     4, 3, 2, 3, 0, -99, 0, -99};
    Noise noise;
    for (int b = 0; b < bars; b += 4) {
        const bool variation = (b / 4) % 2 == 1;
        for (size_t n = 0; n < tune.size(); ++n) {
            int degree = tune[n];
            if (degree == -99) continue;
            // Raises the sixth eighth of a bar by one degree. Rests were skipped above, so the
            // last bar, with a rest there, stays unchanged.
            if (variation && n % 8 == 5) degree += 1;
            const double start = b * bar + n * kBeat / 2;
            addPluck(mix, start, degreeToHz(degree), n % 2 == 0 ? 0.28 : 0.2, noise);
        }
    }
    // Dholak-like keherwa: dha ge na ti na ke dhi na, one hit per eighth.
    for (int b = 0; b < bars; ++b) {
        for (int e = 0; e < 8; ++e) {
            const double start = b * bar + e * kBeat / 2;
            if (e == 0 || e == 4) addDrum(mix, start, 180, 70, 0.09, 0.45);
            if (e == 3 || e == 6) addDrum(mix, start, 140, 90, 0.06, 0.25);
            // Odd eighths get the high tap on time; even ones get a softer tap a sixteenth later.
            addDrum(mix, start + (e % 2 ? 0.0 : kBeat / 4), 900, 600, 0.015, e % 2 ? 0.16 : 0.08);
        }
    }
    float peak = 0;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    // Brings the loudest sample to 0.8, and the test avoids dividing by zero for an empty mix.
    if (peak > 0) for (float& s : mix) s *= 0.8f / peak;
    writeWav(path, mix);
}

}  // namespace artpack
