// The texture cache: each picture is read and decoded once; failures are logged once and
// stand in as a loud checkerboard so that a missing file shows on screen.
#include "draw/texture_cache.h"

#include "core/log.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace kite {
namespace {

constexpr int kPlaceholderCell = 8;

std::shared_ptr<Texture> makePlaceholder(const std::string& name) {
    auto tex = std::make_shared<Texture>();
    tex->name = name;
    tex->placeholder = true;
    Image& img = tex->image;
    img.width = img.height = TextureCache::kPlaceholderSize;
    img.pixels.resize(static_cast<size_t>(img.width) * img.height * 4);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const bool loud = ((x / kPlaceholderCell) + (y / kPlaceholderCell)) % 2 == 0;
            std::uint8_t* p = img.at(x, y);
            p[0] = loud ? 255 : 20;
            p[1] = 0;
            p[2] = loud ? 255 : 20;
            p[3] = 255;
        }
    }
    return tex;
}

bool readFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

TextureCache::TextureCache(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

std::shared_ptr<Texture> TextureCache::load(const std::string& file) {
    if (auto found = textures_.find(file); found != textures_.end()) return found->second;

    const std::string path = (file.empty() || file.front() == '/' || assetsDir_.empty())
                                 ? file : assetsDir_ + "/" + file;
    std::shared_ptr<Texture> tex;
    std::vector<unsigned char> bytes;
    Image image;
    if (!readFile(path, bytes)) {
        logTagged("kite", "missing picture \"%s\"", file.c_str());
        tex = makePlaceholder(file);
    } else if (!decodeImage(bytes.data(), bytes.size(), image)) {
        logTagged("kite", "cannot decode picture \"%s\"", file.c_str());
        tex = makePlaceholder(file);
    } else {
        tex = std::make_shared<Texture>();
        tex->name = file;
        tex->image = std::move(image);
    }
    textures_.emplace(file, tex);
    return tex;
}

} // namespace kite
