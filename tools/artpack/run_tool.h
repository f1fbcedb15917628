// Runs a helper program (espeak-ng, sox, lame) with a fixed argument vector, no shell.
#pragma once

#include <string>
#include <vector>

namespace artpack {

// Starts argv[0] from PATH and waits; throws std::runtime_error when it cannot start or
// exits with a failure status. Its output goes to /dev/null.
void runTool(const std::vector<std::string>& argv);

}  // namespace artpack
