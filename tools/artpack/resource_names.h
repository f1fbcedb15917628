// Finds the resource file names a text mentions (double-quoted, ending in .png, .jpg,
// .mp3 or .plist) and checks them against the manifest. Used by the resource test and
// by `artpack --check-names`.
#pragma once

#include <string>
#include <vector>

#include "manifest.h"

namespace artpack {

// Every quoted resource name in the text, in order of appearance (duplicates kept).
std::vector<std::string> quotedResourceNames(const std::string& text);

// The names among `names` that the manifest does not provide. A name with %d must be a
// pattern the manifest declares, and every expansion of it must be a manifest file.
std::vector<std::string> missingFromManifest(const Manifest& manifest,
                                             const std::vector<std::string>& names);

}  // namespace artpack
