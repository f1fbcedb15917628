// Additive drone, Karplus-Strong plucks and pitch-swept drum hits, mixed and written
// as WAV. Everything is a function of the sample index, so every build writes the same.
#include "music.h"

#include "loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace artpack {
namespace {

constexpr int kRate = kSampleRate;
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

// Adds `value` at `index` of a loop, so what rings past its end sounds again at its start.
void addLooped(std::vector<float>& mix, size_t index, double value) {
    mix[index % mix.size()] += static_cast<float>(value);
}

void addPluck(std::vector<float>& mix, double start, double hz, double gain, Noise& noise) {
    const size_t period = static_cast<size_t>(kRate / hz);
    std::vector<double> line(period);
    for (double& v : line) v = noise.next();
    const size_t begin = static_cast<size_t>(start * kRate);
    const size_t length = static_cast<size_t>(1.6 * kRate);
    size_t at = 0;
    for (size_t i = 0; i < length; ++i) {
        const double next = 0.996 * 0.5 * (line[at] + line[(at + 1) % period]);
        const double out = line[at];
        line[at] = next;
        at = (at + 1) % period;
        // A little buzz like a sitar's bridge.
        addLooped(mix, begin + i, gain * (out + 0.15 * out * std::fabs(out)));
    }
}

// A bansuri-like flute: a soft attack, a few harmonics, vibrato that sets in after the
// attack and a breath of noise.
void addFlute(std::vector<float>& mix, double start, double seconds, double hz, double gain, Noise& noise) {
    const size_t begin = static_cast<size_t>(start * kRate);
    const size_t length = static_cast<size_t>((seconds + 0.15) * kRate);
    double phase = 0;
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::min(1.0, t / 0.07) * (t < seconds ? 1.0 : std::exp(-(t - seconds) / 0.04));
        const double vibrato = 1 + 0.004 * std::min(1.0, t / 0.3) * std::sin(2 * kPi * 5.2 * t);
        phase += 2 * kPi * hz * vibrato / kRate;
        const double tone = std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.06 * std::sin(3 * phase);
        addLooped(mix, begin + i, gain * envelope * (tone + 0.04 * noise.next()));
    }
}

void addDrum(std::vector<float>& mix, double start, double highHz, double lowHz, double decay, double gain) {
    const size_t begin = static_cast<size_t>(start * kRate);
    const size_t length = static_cast<size_t>(decay * 6 * kRate);
    double phase = 0;
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = lowHz + (highHz - lowHz) * std::exp(-t * 30);
        phase += 2 * kPi * hz / kRate;
        addLooped(mix, begin + i, gain * std::sin(phase) * std::exp(-t / decay));
    }
}

// The drone's base makes an even number of whole cycles over the loop, so every partial
// (1, 1.5, 2 and 3 times it) ends where it began.
void addDrone(std::vector<float>& mix) {
    const double loopSeconds = static_cast<double>(mix.size()) / kRate;
    const double base = 2 * std::round(kTonic * 0.5 * loopSeconds / 2) / loopSeconds;
    const double partials[] = {1.0, 1.5, 2.0, 3.0};
    const double gains[] = {0.05, 0.035, 0.03, 0.012};
    for (size_t i = 0; i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int p = 0; p < 4; ++p) {
            const double swell = 0.75 + 0.25 * std::sin(2 * kPi * t / (kBeat * 4) + p);
            v += gains[p] * swell * std::sin(2 * kPi * base * partials[p] * t);
        }
        mix[i] += static_cast<float>(v);
    }
}

}  // namespace

void writeMusicWav(const std::string& path, double seconds) {
    const double bar = kBeat * 4;
    const int phrases = std::max(1, static_cast<int>(std::ceil(seconds / (bar * 4))));
    std::vector<float> mix(static_cast<size_t>(phrases * 4 * bar * kRate), 0.0f);
    addDrone(mix);

    // A four-bar tune in eighth notes (pentatonic degree, kRest for a rest) for the sitar,
    // and a flute answer in quarter notes; the phrases take turns: the tune, the tune with
    // the flute holding under it, the flute's answer over sparse plucks, and so on.
    constexpr int kRest = -99;
    static constexpr std::array<int, 32> tune{
        5, 7, 8, 7, 5, 4, 5, kRest,   4, 5, 7, 5, 4, 2, 3, kRest,
        2, 3, 4, 5, 7, 8, 7, 5,       4, 3, 2, 3, 0, kRest, 0, kRest};
    static constexpr std::array<int, 16> answer{
        7, 8, 10, 8,   7, 5, 7, kRest,   5, 7, 8, 7,   5, 4, 5, kRest};
    static constexpr std::array<int, 4> bass{0, -2, -3, -1};   // a root for each bar
    Noise noise;
    for (int phrase = 0; phrase < phrases; ++phrase) {
        const double phraseStart = phrase * 4 * bar;
        const int turn = phrase % 3;
        for (size_t n = 0; n < tune.size(); ++n) {
            int degree = tune[n];
            if (degree == kRest) continue;
            if (turn == 2 && n % 2 == 1) continue;   // sparse under the flute's answer
            if (phrase % 2 == 1 && n % 8 == 5) degree += 1;
            addPluck(mix, phraseStart + static_cast<double>(n) * kBeat / 2, degreeToHz(degree), n % 2 == 0 ? 0.28 : 0.2, noise);
        }
        for (size_t n = 0; n < answer.size(); ++n) {
            if (answer[n] == kRest) continue;
            const double start = phraseStart + static_cast<double>(n) * kBeat;
            if (turn == 2) addFlute(mix, start, kBeat * 0.9, degreeToHz(answer[n]), 0.12, noise);
            // Held under the tune: the answer's first note of each bar, a bar long.
            if (turn == 1 && n % 4 == 0) addFlute(mix, start, bar * 0.95, degreeToHz(answer[n] - 5), 0.08, noise);
        }
        for (int b = 0; b < 4; ++b) {
            addPluck(mix, phraseStart + b * bar, degreeToHz(bass[static_cast<size_t>(b)] - 5), 0.22, noise);
            addPluck(mix, phraseStart + b * bar + 2 * kBeat, degreeToHz(bass[static_cast<size_t>(b)] - 3), 0.16, noise);
        }
    }
    // Dholak-like keherwa: dha ge na ti na ke dhi na, one hit per eighth.
    for (int b = 0; b < phrases * 4; ++b) {
        for (int e = 0; e < 8; ++e) {
            const double start = b * bar + e * kBeat / 2;
            if (e == 0 || e == 4) addDrum(mix, start, 180, 70, 0.09, 0.45);
            if (e == 3 || e == 6) addDrum(mix, start, 140, 90, 0.06, 0.25);
            addDrum(mix, start + (e % 2 ? 0.0 : kBeat / 4), 900, 600, 0.015, e % 2 ? 0.16 : 0.08);
        }
    }
    float peak = 0;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    if (peak > 0) for (float& s : mix) s *= 0.8f / peak;
    writeWavSamples(path, mix);
}

}  // namespace artpack
