// The texture cache: each picture is read and decoded once; failures are logged once and
// stand in as a loud checkerboard so that a missing file shows on screen.
#include "draw/texture_cache.h"

#include "core/file_io.h"
#include "core/log.h"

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

} // namespace

TextureCache::TextureCache(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

std::shared_ptr<Texture> TextureCache::load(const std::string& file) {
    if (auto found = textures_.find(file); found != textures_.end()) return found->second;

    const std::string path = (file.empty() || file.front() == '/' || assetsDir_.empty())
                                 ? file : assetsDir_ + "/" + file;
    std::shared_ptr<Texture> tex;
    std::string bytes;
    std::string why;
    Image image;
    if (const FileRead read = readWholeFile(path, kLargestPictureFile, bytes); read == FileRead::Missing) {
        logTagged("kite", "missing picture \"%s\"", file.c_str());
        tex = makePlaceholder(file);
    } else if (read != FileRead::Ok) {
        logTagged("kite", "cannot read picture \"%s\": %s", file.c_str(), describe(read));
        tex = makePlaceholder(file);
    } else if (!decodeImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image, &why)) {
        logTagged("kite", "cannot decode picture \"%s\": %s", file.c_str(), why.c_str());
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
