// Sounds of the pack, encoded as MP3 with lame. Recipes:
//   speak  text="..." [voice=en-us+f3] [speed=150] [pitch=50]   spoken with espeak-ng,
//          [lead="sox effects"] a synthesized sound before the words
//   sox    effects="synth 0.5 sine 880 ..." [channels=1]         synthesized by sox
//   music  [seconds=24]                                         the background loop
// Every recipe is finished by sox (rate, gain) before lame encodes it.
#pragma once

#include <string>

#include "manifest.h"

namespace artpack {

// Makes the sound; `workDir` is an existing folder for the resource's temporary files.
void makeSound(const Resource& resource, const std::string& workDir, const std::string& outputPath);

}  // namespace artpack
