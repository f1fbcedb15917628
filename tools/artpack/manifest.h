// The art pack's manifest: which resource files the game uses and what makes each one.
// Load it with loadManifest(); every row expands to one Resource per number of its ranges.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace artpack {

enum class Kind { Picture, Jpeg, Sound, Particle };

// A range of numbers a %d in a file name takes, e.g. "1-10" or "1,4" or "0-10".
using NumberList = std::vector<int>;

// One concrete file of the pack.
struct Resource {
    std::string file;                           // as the game names it, e.g. "HM_Mehandi3.png"
    Kind kind = Kind::Picture;
    std::string recipe;                         // template, sound recipe or particle look
    std::map<std::string, std::string> params;  // after number substitution
    std::string sheet;                          // the "## sheet NAME" section it is listed in
    int line = 0;                               // manifest line, for messages
};

struct Manifest {
    std::vector<Resource> resources;
    // Every %d pattern the manifest knows (from its rows and its "pattern" lines),
    // with the numbers each %d takes in the game.
    std::map<std::string, std::vector<NumberList>> patterns;
};

// Parses "1-10", "0-10", "1,4,7" or "2-4,9" into the numbers in order.
NumberList parseNumbers(const std::string& text);

// Substitutes the numbers into a printf-style pattern with only %d conversions.
std::string formatName(const std::string& pattern, const std::vector<int>& numbers);

// Expands a pattern over the cartesian product of its number lists.
std::vector<std::string> expandPattern(const std::string& pattern,
                                       const std::vector<NumberList>& ranges);

// Reads the manifest; throws std::runtime_error with the line number on malformed input.
Manifest parseManifest(const std::string& text);
Manifest loadManifest(const std::string& path);

}  // namespace artpack
