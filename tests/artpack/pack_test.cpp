// The generated pack: every name the game's code uses is in the manifest and was written,
// sounds are real MP3, pictures decode, particle definitions carry every emitter key.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "manifest.h"
#include "resource_names.h"

namespace fs = std::filesystem;
using namespace artpack;

namespace {

// Checks the generated pack from both sides: names quoted in the game's sources must be in the
// manifest, and what the manifest lists must exist on disk in the right form. The manifest is
// loaded on first use and then shared by all the tests. They read the written files themselves, so
// the pack has to be generated before they run.
const Manifest& manifest() {
    static const Manifest m = loadManifest(ARTPACK_MANIFEST);
    return m;
}

// Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string and
// no error, so callers have to notice that themselves.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path asset(const std::string& file) { return fs::path(ARTPACK_ASSETS_DIR) / file; }

}  // namespace

TEST(Pack, GameCodeNamesOnlyFilesTheManifestProvides) {
    std::vector<std::string> names;
    for (const char* folder : {"app", "common", "screens", "levels"}) {
        const fs::path root = fs::path(ARTPACK_SOURCE_DIR) / folder;
        // A folder that does not exist is skipped, because the directory iterator would throw on
        // it.
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            for (const std::string& name : quotedResourceNames(readAll(entry.path()))) names.push_back(name);
        }
    }
    // Without this, a wrong source directory would yield no names and the test would pass having
    // checked nothing.
    EXPECT_FALSE(names.empty());
    // These failures are not fatal, so one run reports every missing name.
    for (const std::string& missing : missingFromManifest(manifest(), names))
        ADD_FAILURE() << "the game uses " << missing << " but the art manifest does not list it";
}

TEST(Pack, EveryManifestFileWasWritten) {
    for (const Resource& r : manifest().resources)
        EXPECT_TRUE(fs::is_regular_file(asset(r.file))) << r.file << " (manifest line " << r.line << ")";
}

TEST(Pack, SoundsAreMpegAudio) {
    for (const Resource& r : manifest().resources) {
        if (r.kind != Kind::Sound) continue;
        const std::string bytes = readAll(asset(r.file)).substr(0, 4);
        // Two bytes are indexed and three compared below, so a missing or shorter file has to stop
        // the test here.
        ASSERT_GE(bytes.size(), 3u) << r.file;
        const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
        const bool id3 = bytes.compare(0, 3, "ID3") == 0;
        // An MPEG frame starts with eleven set bits: the whole first byte and the top three bits
        // of the second. For example FF FB passes, since FB & E0 is E0. A file may instead open
        // with an ID3 tag, which precedes the audio.
        const bool frameSync = b0 == 0xFF && (b1 & 0xE0) == 0xE0;
        EXPECT_TRUE(id3 || frameSync) << r.file;
    }
}

TEST(Pack, PicturesDecodeAtTheirManifestSize) {
    for (const Resource& r : manifest().resources) {
        if (r.kind != Kind::Picture && r.kind != Kind::Jpeg) continue;
        int w = 0, h = 0, channels = 0;
        // The last argument asks for RGBA output whatever the file holds; w and h still give the
        // picture's own size.
        unsigned char* pixels = stbi_load(asset(r.file).c_str(), &w, &h, &channels, 4);
        EXPECT_NE(pixels, nullptr) << r.file;
        stbi_image_free(pixels);
        // The size is compared as text, so a 10 by 20 picture must be listed as exactly "10x20". A
        // picture row without a size makes at() throw.
        EXPECT_EQ(std::to_string(w) + "x" + std::to_string(h), r.params.at("size")) << r.file;
    }
}

TEST(Pack, ParticleDefinitionsHaveEveryKeyAndAPackedTexture) {
    const char* keys[] = {
        "maxParticles", "duration", "particleLifespan", "particleLifespanVariance", "angle", "angleVariance",
        "speed", "speedVariance", "gravityx", "gravityy", "sourcePositionVariancex", "sourcePositionVariancey",
        "startParticleSize", "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance",
        "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
        "startColorVarianceRed", "startColorVarianceGreen", "startColorVarianceBlue", "startColorVarianceAlpha",
        "finishColorRed", "finishColorGreen", "finishColorBlue", "finishColorAlpha",
        "finishColorVarianceRed", "finishColorVarianceGreen", "finishColorVarianceBlue", "finishColorVarianceAlpha",
        "emissionRate", "textureFileName", "blendFuncSource", "blendFuncDestination"};
    // All file names are gathered first, because a texture may be listed after the particle
    // definition that uses it.
    std::set<std::string> files;
    for (const Resource& r : manifest().resources) files.insert(r.file);
    for (const Resource& r : manifest().resources) {
        if (r.kind != Kind::Particle) continue;
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile(asset(r.file).c_str()), tinyxml2::XML_SUCCESS) << r.file;
        const tinyxml2::XMLElement* dict = doc.FirstChildElement("plist")->FirstChildElement("dict");
        ASSERT_NE(dict, nullptr) << r.file;
        std::map<std::string, std::string> values;
        // A plist dict holds keys and values as alternating siblings, so the element right after a
        // key is its value, and the loop steps from key to key.
        for (const auto* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
            const auto* value = key->NextSiblingElement();
            // A value element without text is stored as an empty string, so its key still counts
            // as present.
            values[key->GetText()] = value && value->GetText() ? value->GetText() : "";
        }
        // count() leaves the map as it is, whereas operator[] would insert the key being looked
        // for.
        for (const char* key : keys) EXPECT_TRUE(values.count(key)) << r.file << " lacks " << key;
        EXPECT_TRUE(files.count(values["textureFileName"])) << r.file << ": texture " << values["textureFileName"];
    }
}
