// Contact sheets: every picture of one manifest sheet on a single PNG with its file name,
// so a person can review a scene's art at a glance.
#pragma once

#include <string>

#include "manifest.h"

namespace artpack {

// Draws the pictures of `sheet` (read from `assetsDir`) into `outputPath`; returns how
// many pictures it placed.
int writeContactSheet(const Manifest& manifest, const std::string& sheet,
                      const std::string& assetsDir, const std::string& outputPath);

}  // namespace artpack
