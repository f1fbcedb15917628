// Reading particle definitions: the top-level <dict> of an XML property list, each <key>
// followed by its <real>, <integer> or <string>. Unknown keys are ignored, so a file may
// carry more than the emitter reads. The definition cache reads each file once.
#include "draw/particles.h"

#include "core/file_io.h"
#include "core/log.h"
#include "core/quoted.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

namespace kite {
namespace {

// Turns property-list text into a ParticleDef, or into a reason why it can't. parseParticleDef
// finds the <dict>, walks it as key and value pairs and passes each pair to readValue, which
// checks the value and stores it through the numericKeys table or as a special case. One bad pair
// rejects the whole definition. After the last pair, fitTheBudget cuts the sizes if
// particleFrameCost is over the budget. ParticleDefCache::load sits on top: it reads the file,
// logs trouble and keeps the outcome, good or bad.
constexpr int kMaxParticlesLimit = 100000;
constexpr size_t kLargestDefinitionFile = 1u << 20;

// Numeric keys and where they go.
std::map<std::string, std::function<float*(ParticleDef&)>> numericKeys() {
    using D = ParticleDef;
    // Each entry finds a field in whichever definition it is handed, so one table serves them all.
    // readValue treats a key in this table as known and writes a float through the pointer.
    std::map<std::string, std::function<float*(D&)>> keys = {
        {"duration", [](D& d) { return &d.duration; }},
        {"particleLifespan", [](D& d) { return &d.lifespan; }},
        {"particleLifespanVariance", [](D& d) { return &d.lifespanVariance; }},
        {"angle", [](D& d) { return &d.angle; }},
        {"angleVariance", [](D& d) { return &d.angleVariance; }},
        {"speed", [](D& d) { return &d.speed; }},
        {"speedVariance", [](D& d) { return &d.speedVariance; }},
        {"gravityx", [](D& d) { return &d.gravity.x; }},
        {"gravityy", [](D& d) { return &d.gravity.y; }},
        {"sourcePositionVariancex", [](D& d) { return &d.sourceVariance.x; }},
        {"sourcePositionVariancey", [](D& d) { return &d.sourceVariance.y; }},
        {"startParticleSize", [](D& d) { return &d.startSize; }},
        {"startParticleSizeVariance", [](D& d) { return &d.startSizeVariance; }},
        {"finishParticleSize", [](D& d) { return &d.finishSize; }},
        {"finishParticleSizeVariance", [](D& d) { return &d.finishSizeVariance; }},
        {"emissionRate", [](D& d) { return &d.emissionRate; }},
    };
    const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        const std::string ch = channels[i];
        // Together these four lines add 16 keys, such as "startColorGreen" for startColor[1]. The
        // lambdas capture i by value because the table outlives the loop.
        keys["startColor" + ch] = [i](D& d) { return &d.startColor[i]; };
        keys["startColorVariance" + ch] = [i](D& d) { return &d.startColorVariance[i]; };
        keys["finishColor" + ch] = [i](D& d) { return &d.finishColor[i]; };
        keys["finishColorVariance" + ch] = [i](D& d) { return &d.finishColorVariance[i]; };
    }
    return keys;
}

// Accepts a finite number with nothing but blanks after it: "12 " gives 12, while "12px" leaves
// end on the p and fails. On failure out may already be overwritten, so the caller must not use
// it.
bool parseNumber(const char* text, double& out) {
    if (!text) return false;
    // strtod sets errno on a range error but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    return end != text && end && *end == '\0' && errno == 0 && std::isfinite(out);
}

// A picture name that stays inside the assets folder: relative, and no ".." part.
bool insideThePack(std::string_view name) {
    if (name.empty()) return true;   // none: the soft dot
    if (name.front() == '/') return false;
    // Checks the parts between slashes one at a time: "a/../b" gives "a", then ".." and is
    // refused, while "a..b" is a single part and passes. With no slash left, min turns npos into
    // the end of the name, so start moves past the size and the loop ends.
    for (size_t start = 0; start <= name.size();) {
        const size_t slash = std::min(name.find('/', start), name.size());
        if (name.substr(start, slash - start) == "..") return false;
        start = slash + 1;
    }
    return true;
}

// Wider than what readValue stores, so that an unknown key holding a boolean, an array or a nested
// dict can be stepped over. "key" is not in the list, which is how parseParticleDef notices a key
// followed directly by another key.
bool isValueElement(const char* name) {
    return std::strcmp(name, "real") == 0 || std::strcmp(name, "integer") == 0 ||
           std::strcmp(name, "string") == 0 || std::strcmp(name, "true") == 0 ||
           std::strcmp(name, "false") == 0 || std::strcmp(name, "dict") == 0 ||
           std::strcmp(name, "array") == 0 || std::strcmp(name, "data") == 0;
}

// Reads one key's value into `def`; false with `error` set when it does not fit.
bool readValue(ParticleDef& def, const std::string& key, const tinyxml2::XMLElement& value,
               std::string& error) {
    static const auto numeric = numericKeys();
    const char* kind = value.Name();
    const char* text = value.GetText() ? value.GetText() : "";
    const bool isNumber = std::strcmp(kind, "real") == 0 || std::strcmp(kind, "integer") == 0;

    if (key == "textureFileName") {
        if (std::strcmp(kind, "string") != 0) {
            error = "key \"textureFileName\" needs a <string>";
            return false;
        }
        if (!insideThePack(text)) {
            error = "key \"textureFileName\": " + quotedWord(text, kShownPath) + " is not a picture of the assets folder";
            return false;
        }
        def.textureFile = text;
        return true;
    }
    // Tested before the number check, so that an unknown key may hold text or a nested element
    // without failing the file.
    const bool known = numeric.count(key) || key == "maxParticles" || key == "blendFuncSource" ||
                       key == "blendFuncDestination";
    if (!known) return true;
    double number = 0;
    if (!isNumber || !parseNumber(text, number)) {
        error = "key " + quotedWord(key) + " needs a number, not <" + kind + "> " + quotedWord(text);
        return false;
    }
    // Runs before the casts to int below, so they get a value that fits. The limit itself, 1e6, is
    // accepted.
    if (std::fabs(number) > kLargestParticleValue) {
        error = "key " + quotedWord(key) + ": " + quotedWord(text) + " is out of range -1e6..1e6";
        return false;
    }
    if (key == "maxParticles") {
        if (number < 0 || number > kMaxParticlesLimit) {
            error = "maxParticles " + quotedWord(text) + " is out of range 0.." +
                    std::to_string(kMaxParticlesLimit);
            return false;
        }
        def.maxParticles = static_cast<int>(number);
        return true;
    }
    if (key == "blendFuncSource" || key == "blendFuncDestination") {
        BlendFactor f;
        // The floor test refuses a fraction such as 1.5, which the cast would otherwise quietly
        // turn into 1.
        if (number != std::floor(number) || !blendFactorFromGL(static_cast<int>(number), f)) {
            error = "key " + quotedWord(key) + ": " + quotedWord(text) + " is not a blend factor";
            return false;
        }
        (key == "blendFuncSource" ? def.blend.src : def.blend.dst) = f;
        return true;
    }
    *numeric.at(key)(def) = static_cast<float>(number);
    return true;
}

// The largest side a particle of `def` can have, at birth or at death.
double largestSide(const ParticleDef& def) {
    // The emitter scales a variance by at most one either way, so base plus variance bounds the
    // drawn size, and fabs keeps that true for negative values. Size changes in a straight line
    // over a life, so looking at the two ends is enough.
    const double start = std::fabs(def.startSize) + std::fabs(def.startSizeVariance);
    const double finish = def.finishSize < 0 ? start : std::fabs(def.finishSize) + std::fabs(def.finishSizeVariance);
    return std::max({start, finish, 1.0});   // a particle costs at least a unit however small
}

// Shrinks every size of `def` by one factor so that its cost fits the budget.
void fitTheBudget(ParticleDef& def, std::string* clamped) {
    const double cost = particleFrameCost(def);
    if (cost <= kParticleFrameBudget) return;
    const double side = largestSide(def);
    // Cost grows with the square of the side, so the side must come down to sqrt(budget / count).
    // For 100 particles of side 256 the cost is 6553600 against 1572864; the side becomes about
    // 125.4 and the factor about 0.49. The count can't be zero here, since that costs nothing and
    // has returned above.
    const auto factor = static_cast<float>(std::sqrt(kParticleFrameBudget / def.maxParticles) / side);
    for (float* size : {&def.startSize, &def.startSizeVariance, &def.finishSizeVariance}) *size *= factor;
    // A negative finish size is a marker for "keep the start size", not a length, so it stays as
    // it was read.
    if (def.finishSize >= 0) def.finishSize *= factor;
    if (clamped) {
        char line[160];
        // largestSide is called again after the scaling, to report the new size beside the old one
        // kept in side.
        std::snprintf(line, sizeof line, "%d particles of up to %.6g units cost %.3g a frame, over %.3g: sizes cut to %.3g",
                      def.maxParticles, side, cost, kParticleFrameBudget, largestSide(def));
        *clamped = line;
    }
}

} // namespace

double particleFrameCost(const ParticleDef& def) {
    const double side = largestSide(def);
    return static_cast<double>(def.maxParticles) * side * side;
}

std::optional<ParticleDef> parseParticleDef(const std::string& xml, std::string& error, std::string* clamped) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not well-formed XML (line ") + std::to_string(doc.ErrorLineNum()) + ")";
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    const tinyxml2::XMLElement* dict = nullptr;
    if (root && std::strcmp(root->Name(), "plist") == 0) dict = root->FirstChildElement("dict");
    else if (root && std::strcmp(root->Name(), "dict") == 0) dict = root;
    if (!dict) {
        error = "no top-level <dict>";
        return std::nullopt;
    }

    ParticleDef def;
    // Each turn consumes two elements: e starts on a key and is moved to its value at the end, so
    // the loop's own step lands on the next key. When a key the emitter reads comes twice, the
    // later value wins.
    for (const tinyxml2::XMLElement* e = dict->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::strcmp(e->Name(), "key") != 0) {
            error = std::string("unexpected <") + e->Name() + "> where a <key> belongs (line " +
                    std::to_string(e->GetLineNum()) + ")";
            return std::nullopt;
        }
        const std::string key = e->GetText() ? e->GetText() : "";
        const tinyxml2::XMLElement* value = e->NextSiblingElement();
        if (!value || !isValueElement(value->Name())) {
            error = "key " + quotedWord(key) + " has no value (line " + std::to_string(e->GetLineNum()) + ")";
            return std::nullopt;
        }
        if (!readValue(def, key, *value, error)) return std::nullopt;
        e = value;
    }
    if (def.lifespan < 0) def.lifespan = 0;
    // Has to follow the loop: the cost depends on maxParticles and the size keys together, and
    // they may come in any order.
    fitTheBudget(def, clamped);
    return def;
}

ParticleDefCache::ParticleDefCache(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

// A failure is stored too, as an empty optional, so later calls return it without reading or
// logging again. The returned reference stays good as the cache grows, because std::map does not
// move its entries.
const std::optional<ParticleDef>& ParticleDefCache::load(const std::string& file) {
    // The lookup uses the name as passed, not the path built below, so two spellings of one file
    // are separate entries.
    if (const auto found = defs_.find(file); found != defs_.end()) return found->second;
    const std::string path =
        (file.empty() || file.front() == '/' || assetsDir_.empty()) ? file : assetsDir_ + "/" + file;
    std::string text, error, clamped;
    std::optional<ParticleDef> def;
    if (const FileRead read = readWholeFile(path, kLargestDefinitionFile, text); read == FileRead::Missing)
        error = "missing file";
    else if (read != FileRead::Ok)
        error = describe(read);
    else
        def = parseParticleDef(text, error, &clamped);
    if (!clamped.empty())
        logTagged("kite", "particle definition %s: %s", quotedWord(file, kShownPath).c_str(), clamped.c_str());
    if (!def) logTagged("kite", "particle definition %s: %s", quotedWord(file, kShownPath).c_str(), error.c_str());
    return defs_.emplace(file, std::move(def)).first->second;
}

} // namespace kite
