// The background music loop, synthesized sample by sample: a drone, a plucked melody and a
// plucked bass in a major pentatonic scale, a flute answering the melody and a two-drum
// rhythm. Deterministic.
#pragma once

#include <string>

namespace artpack {

// Writes a mono 16-bit 44.1 kHz WAV of a whole number of four-bar phrases, at least
// `seconds` long, that repeats without a seam: what rings past the end sounds again at the
// start, and the drone makes whole cycles over the loop.
void writeMusicWav(const std::string& path, double seconds);

}  // namespace artpack
