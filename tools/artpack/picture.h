// Pictures of the pack: an SVG template filled with the resource's parameters and
// rasterized with librsvg onto a cairo surface, written as PNG (or JPEG for .jpg names).
#pragma once

#include <string>

#include "manifest.h"

namespace artpack {

// Builds the full SVG document for a picture resource from the templates in `templateDir`.
// Throws std::runtime_error naming the resource when a template or parameter is missing.
std::string pictureSvg(const Resource& resource, const std::string& templateDir);

// Renders the picture resource into `outputPath`.
void renderPicture(const Resource& resource, const std::string& templateDir,
                   const std::string& outputPath);

}  // namespace artpack
