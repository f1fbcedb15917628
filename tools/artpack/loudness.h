// The pack's loudness: reading a PCM WAV's samples and the gain that brings a sound to its
// recipe's loudness. Every sound is set by its RMS level and held under a peak ceiling, so
// effects, voices and music sit at balanced levels and the busiest moment keeps headroom.
#pragma once

#include <string>
#include <vector>

namespace artpack {

// Samples of a 16- or 32-bit integer PCM WAV file, from -1 to 1, the channels interleaved.
std::vector<float> readWavSamples(const std::string& path);

struct Level {
    double peakDb = -200;   // largest sample, dB below full scale
    double rmsDb = -200;    // root mean square, dB below full scale
};

Level measureLevel(const std::vector<float>& samples);

// The gain in dB that brings `level` to `rmsDb` without its peak passing `peakCeilingDb`.
double loudnessGain(const Level& level, double rmsDb, double peakCeilingDb);

}  // namespace artpack
