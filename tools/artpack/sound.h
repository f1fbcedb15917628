// Sounds of the pack, encoded as MP3 with lame. Recipes:
//   speak  text="..." [festival=voice_cmu_us_slt_arctic_hts]    spoken by festival, else by
//          [voice=en-us+f3] [speed=150] [pitch=50]             espeak-ng with these;
//          [lead="sox effects"] a synthesized sound before the words, [shape="sox effects"]
//   sox    effects="synth 0.5 sine 880 ..." [channels=1]         synthesized by sox
//   music  [seconds=60]                                         the background loop
// Every recipe is finished by sox (rate, trimmed start, faded end, loudness) before lame
// encodes it; [lufs=LUFS] and [peak=DB] change the recipe's loudness (see loudness.h).
#pragma once

#include <string>

#include "manifest.h"

namespace artpack {

// Makes the sound; `workDir` is an existing folder for the resource's temporary files.
void makeSound(const Resource& resource, const std::string& workDir, const std::string& outputPath);

}  // namespace artpack
