// The background music loop, synthesized sample by sample: a drone, a plucked melody
// in a major pentatonic scale and a two-drum rhythm. Deterministic.
#pragma once

#include <string>

namespace artpack {

// Writes a mono 16-bit 44.1 kHz WAV of a whole number of bars, at least `seconds` long.
void writeMusicWav(const std::string& path, double seconds);

}  // namespace artpack
