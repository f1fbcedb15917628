// Emitter looks. Angles are degrees counter-clockwise from +x; colours 0..1; blend
// factors are GL numbers (770 SRC_ALPHA, 1 ONE, 771 ONE_MINUS_SRC_ALPHA).
#include "particle.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace artpack {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Every key the loader reads, with a neutral value; each look overrides some.
Entries baseEntries() {
    // A parameter can set only the keys listed here, and their order here is their order in the
    // finished plist, because particlePlist replaces values in place and adds no entries. Values
    // are kept as text and copied out as written, so "0.2" stays "0.2" with no rounding through a
    // float.
    return {
        {"maxParticles", "100"}, {"duration", "-1"},
        {"particleLifespan", "1"}, {"particleLifespanVariance", "0.2"},
        {"angle", "90"}, {"angleVariance", "20"},
        {"speed", "100"}, {"speedVariance", "20"},
        {"gravityx", "0"}, {"gravityy", "0"},
        {"sourcePositionVariancex", "0"}, {"sourcePositionVariancey", "0"},
        {"startParticleSize", "20"}, {"startParticleSizeVariance", "5"},
        {"finishParticleSize", "10"}, {"finishParticleSizeVariance", "2"},
        {"startColorRed", "1"}, {"startColorGreen", "1"}, {"startColorBlue", "1"}, {"startColorAlpha", "1"},
        {"startColorVarianceRed", "0"}, {"startColorVarianceGreen", "0"},
        {"startColorVarianceBlue", "0"}, {"startColorVarianceAlpha", "0"},
        {"finishColorRed", "1"}, {"finishColorGreen", "1"}, {"finishColorBlue", "1"}, {"finishColorAlpha", "0"},
        {"finishColorVarianceRed", "0"}, {"finishColorVarianceGreen", "0"},
        {"finishColorVarianceBlue", "0"}, {"finishColorVarianceAlpha", "0"},
        {"emissionRate", "50"},
        {"textureFileName", "particle_star.png"},
        {"blendFuncSource", "770"}, {"blendFuncDestination", "1"},
    };
}

// Returns only what differs from baseEntries, so a key left out of a look keeps its neutral value
// there. Changing a neutral value therefore changes each look that does not name that key. The
// name must match exactly.
Entries look(const std::string& name) {
    // The angle stays at the base 90, and a variance of 180 to either side covers the full circle.
    // Emitting 100 a second for 0.6 seconds gives 60 particles, just what maxParticles allows. The
    // blend factors stay at the base 770 and 1, so overlapping stars add up and brighten.
    if (name == "sparkle")  // a small twinkle at a point
        return {{"maxParticles", "60"}, {"duration", "0.6"}, {"particleLifespan", "0.7"},
                {"angleVariance", "180"}, {"speed", "160"}, {"speedVariance", "60"},
                {"startParticleSize", "34"}, {"startParticleSizeVariance", "14"}, {"finishParticleSize", "6"},
                {"startColorRed", "1"}, {"startColorGreen", "0.9"}, {"startColorBlue", "0.5"},
                {"startColorVarianceGreen", "0.1"}, {"startColorVarianceBlue", "0.4"},
                {"emissionRate", "100"}, {"textureFileName", "particle_star.png"}};
    // Confetti raining over the screen. The levels hang it upside down above the top right
    // corner, where the next button appears: "down-left" here throws it left and a little up,
    // small at first, so that it flies over the corner at once, then a push to the right
    // brakes it and it falls across the screen, never crossing the next button.
    if (name == "burst")
        return {{"maxParticles", "260"}, {"duration", "1.5"}, {"particleLifespan", "2.4"},
                {"particleLifespanVariance", "0.6"}, {"angle", "200"}, {"angleVariance", "5"},
                {"speed", "900"}, {"speedVariance", "180"}, {"gravityx", "700"}, {"gravityy", "900"},
                {"sourcePositionVariancex", "20"}, {"sourcePositionVariancey", "8"},
                {"startParticleSize", "10"}, {"startParticleSizeVariance", "4"},
                {"finishParticleSize", "40"}, {"finishParticleSizeVariance", "16"},
                {"startColorRed", "0.9"}, {"startColorGreen", "0.6"}, {"startColorBlue", "0.5"},
                {"startColorVarianceRed", "0.1"}, {"startColorVarianceGreen", "0.4"},
                {"startColorVarianceBlue", "0.5"}, {"finishColorAlpha", "0.2"},
                {"emissionRate", "170"}, {"textureFileName", "particle_confetti.png"},
                {"blendFuncDestination", "771"}};
    // Flowers drifting down from a line across the top. The levels hang the shower upside
    // down above the top edge, so "up" in this definition falls down the screen.
    if (name == "petals")
        return {{"maxParticles", "120"}, {"duration", "-1"}, {"particleLifespan", "6"},
                {"particleLifespanVariance", "1"}, {"angle", "90"}, {"angleVariance", "15"},
                {"speed", "160"}, {"speedVariance", "40"}, {"gravityx", "10"}, {"gravityy", "20"},
                {"sourcePositionVariancex", "400"}, {"sourcePositionVariancey", "10"},
                {"startParticleSize", "36"}, {"startParticleSizeVariance", "10"},
                {"finishParticleSize", "30"}, {"finishParticleSizeVariance", "8"},
                {"startColorRed", "1"}, {"startColorGreen", "0.55"}, {"startColorBlue", "0.35"},
                {"startColorVarianceGreen", "0.3"}, {"startColorVarianceBlue", "0.3"},
                {"finishColorRed", "1"}, {"finishColorGreen", "0.5"}, {"finishColorBlue", "0.4"},
                {"finishColorAlpha", "0.6"}, {"emissionRate", "60"},
                {"textureFileName", "particle_petal.png"}, {"blendFuncDestination", "771"}};
    // Notes fluttering down over the whole width, hung upside down above the top edge as
    // the petals are; each fall has its own note picture.
    if (name == "money")
        return {{"maxParticles", "80"}, {"duration", "1.5"}, {"particleLifespan", "3.4"},
                {"particleLifespanVariance", "0.3"}, {"angle", "90"}, {"angleVariance", "20"},
                {"speed", "170"}, {"speedVariance", "60"}, {"gravityx", "8"}, {"gravityy", "130"},
                {"sourcePositionVariancex", "380"}, {"sourcePositionVariancey", "20"},
                {"startParticleSize", "56"}, {"startParticleSizeVariance", "8"},
                {"finishParticleSize", "50"}, {"finishParticleSizeVariance", "6"},
                {"startColorRed", "1"}, {"startColorGreen", "1"}, {"startColorBlue", "1"},
                {"finishColorAlpha", "0.7"}, {"emissionRate", "45"},
                {"textureFileName", "particle_note1.png"}, {"blendFuncDestination", "771"}};
    // Angles run from 180 to 320, that is from straight left through down to the lower right, and
    // the negative gravity on both axes bends the drops further left and down. At 300 a second
    // living about 0.6 seconds, some 180 are alive at once, under the limit of 200.
    // finishColorAlpha stays at the base 0, so drops fade out.
    if (name == "spray")  // water from a shower head
        return {{"maxParticles", "200"}, {"duration", "-1"}, {"particleLifespan", "0.6"},
                {"angle", "250"}, {"angleVariance", "70"}, {"speed", "300"}, {"speedVariance", "100"},
                {"gravityx", "-500"}, {"gravityy", "-500"},
                {"sourcePositionVariancex", "20"}, {"sourcePositionVariancey", "20"},
                {"startParticleSize", "10"}, {"startParticleSizeVariance", "4"}, {"finishParticleSize", "6"},
                {"startColorRed", "0.7"}, {"startColorGreen", "0.88"}, {"startColorBlue", "1"},
                {"startColorAlpha", "0.9"}, {"finishColorRed", "0.8"}, {"finishColorGreen", "0.92"},
                {"finishColorBlue", "1"}, {"emissionRate", "300"}, {"textureFileName", "particle_drop.png"},
                {"blendFuncDestination", "771"}};
    // Each puff grows from about 30 to 90 while its alpha falls from 0.55 to 0, so it thins as it
    // spreads. The colours stay at the base white. About 72 are alive at once (40 a second for 1.8
    // seconds), under the limit of 80; raising the rate or lifespan needs a higher maxParticles
    // too.
    if (name == "steam")  // soft white puffs rising
        return {{"maxParticles", "80"}, {"duration", "-1"}, {"particleLifespan", "1.8"},
                {"particleLifespanVariance", "0.4"}, {"angle", "90"}, {"angleVariance", "18"},
                {"speed", "70"}, {"speedVariance", "25"}, {"gravityy", "10"},
                {"sourcePositionVariancex", "25"}, {"sourcePositionVariancey", "5"},
                {"startParticleSize", "30"}, {"startParticleSizeVariance", "10"},
                {"finishParticleSize", "90"}, {"finishParticleSizeVariance", "20"},
                {"startColorAlpha", "0.55"}, {"finishColorAlpha", "0"}, {"emissionRate", "40"},
                {"textureFileName", "particle_soft.png"}, {"blendFuncDestination", "771"}};
    // Red, green and blue are left at the base white for the resource to tint. A tint has to set
    // the finish colours as well as the start ones, or the haze drifts back towards white as it
    // fades. Destination factor 1 adds each puff to what lies behind it, which makes the glow.
    if (name == "light")  // a glowing haze, coloured by the parameters
        return {{"maxParticles", "90"}, {"duration", "-1"}, {"particleLifespan", "1.0"},
                {"particleLifespanVariance", "0.3"}, {"angle", "270"}, {"angleVariance", "25"},
                {"speed", "120"}, {"speedVariance", "40"},
                {"sourcePositionVariancex", "20"}, {"sourcePositionVariancey", "10"},
                {"startParticleSize", "40"}, {"startParticleSizeVariance", "14"},
                {"finishParticleSize", "70"}, {"finishParticleSizeVariance", "20"},
                {"startColorAlpha", "0.8"}, {"finishColorAlpha", "0"}, {"emissionRate", "70"},
                {"textureFileName", "particle_soft.png"}, {"blendFuncDestination", "1"}};
    // Reached by an empty name too, as there is no default look.
    throw std::runtime_error("unknown particle look " + name);
}

// The plist type is chosen by key and not by how the value looks: maxParticles "100" becomes an
// integer, while duration "-1" becomes a real. A new whole-number key has to be named here, or it
// is written as a real.
bool isInteger(const std::string& key) {
    return key == "maxParticles" || key == "blendFuncSource" || key == "blendFuncDestination";
}

}  // namespace

// Builds the values in three layers, each overriding the one before: neutral values, the look, the
// resource's parameters. For a sparkle with a speed parameter of 200, speed goes from 100 to 160
// to 200.
std::string particlePlist(const Resource& resource) {
    Entries entries = baseEntries();
    // Replaces the value of a key that is already listed and tells whether it was found. It never
    // appends, which keeps the key order fixed and lets the caller detect unknown keys.
    auto set = [&](const std::string& key, const std::string& value) {
        for (auto& entry : entries) {
            if (entry.first == key) {
                entry.second = value;
                // Stopping at the first match is enough because baseEntries lists each key once.
                return true;
            }
        }
        return false;
    };
    // The result is not checked: the keys used by the looks are all in baseEntries. A new key in a
    // look must be added there first, or it is dropped without an error.
    for (const auto& [key, value] : look(resource.recipe)) set(key, value);
    // Applied after the look so that the resource has the last word.
    for (const auto& [key, value] : resource.params) {
        // A misspelt parameter stops the build of this resource, and the message names both file
        // and key.
        if (!set(key, value)) throw std::runtime_error(resource.file + ": unknown emitter key " + key);
    }
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries) {
        out << "  <key>" << key << "</key>\n";
        // The texture name is the one string value, and what is neither that nor an integer key is
        // written as a real.
        if (key == "textureFileName") out << "  <string>" << value << "</string>\n";
        else if (isInteger(key)) out << "  <integer>" << value << "</integer>\n";
        else out << "  <real>" << value << "</real>\n";
    }
    out << "</dict>\n</plist>\n";
    return out.str();
}

// Errors from particlePlist pass through to the caller unchanged.
void writeParticle(const Resource& resource, const std::string& outputPath) {
    std::ofstream out(outputPath);
    out << particlePlist(resource);
    // A stream that failed to open stays failed and ignores what is written to it, so this one
    // test after the write covers the opening as well.
    if (!out) throw std::runtime_error("cannot write " + outputPath);
}

}  // namespace artpack
