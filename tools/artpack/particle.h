// Particle definitions of the pack: an XML plist with one top-level dict of emitter keys,
// started from a named look and adjusted by the resource's parameters.
#pragma once

#include <string>

#include "manifest.h"

namespace artpack {

// The plist text for a particle resource. Throws std::runtime_error for an unknown look
// or a parameter that is not an emitter key.
std::string particlePlist(const Resource& resource);

void writeParticle(const Resource& resource, const std::string& outputPath);

}  // namespace artpack
