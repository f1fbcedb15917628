// Runs a helper program (espeak-ng, sox, lame, pocketsphinx) with a fixed argument vector,
// no shell.
#pragma once

#include <string>
#include <vector>

namespace artpack {

// Starts argv[0] from PATH and waits; throws std::runtime_error when it cannot start or
// exits with a failure status. Its standard output goes to `outputPath`, its errors to
// /dev/null.
void runTool(const std::vector<std::string>& argv, const std::string& outputPath = "/dev/null");

}  // namespace artpack
