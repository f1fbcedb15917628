// The pack's loudness: reading a PCM WAV's samples, measuring a sound as a listener hears it
// (integrated loudness and true peak, with libebur128) and bringing it to its recipe's
// target: voices loudest, effects under them, the music under both, so the busiest
// moment keeps headroom on a phone's small speaker.
#pragma once

#include <string>
#include <vector>

namespace artpack {

constexpr int kSampleRate = 44100;

// Samples of a 16- or 32-bit integer PCM WAV file, from -1 to 1, the channels interleaved.
std::vector<float> readWavSamples(const std::string& path);

struct Level {
    double lufs = -200;         // integrated loudness (a sound shorter than 0.4 s as if repeated)
    double truePeakDb = -200;   // largest peak between samples, dB below full scale
};

// Level of mono samples at kSampleRate.
Level measureLevel(const std::vector<float>& samples);

// The samples brought to `lufs`, their peaks held under `peakCeilingDb` by a limiter that
// looks ahead a few milliseconds (across the join for a `looped` sound). Silence stays silence.
std::vector<float> bringToLoudness(std::vector<float> samples, double lufs, double peakCeilingDb, bool looped);

// Writes mono samples at kSampleRate as a 16-bit PCM WAV file.
void writeWavSamples(const std::string& path, const std::vector<float>& samples);

// Seconds before the first sample at or above `thresholdDb` (the whole length for silence).
double leadingSilence(const std::vector<float>& samples, double thresholdDb);

}  // namespace artpack
