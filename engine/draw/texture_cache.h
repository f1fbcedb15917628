// The texture cache: loads each picture once (PNG or JPEG, whatever the file is named)
// from the assets folder and premultiplies it. A missing or undecodable picture gives one
// log line naming the file and a loud checkerboard placeholder of a fixed size, and the
// game goes on.
#pragma once

#include "core/render_types.h"

#include <map>
#include <memory>
#include <string>

namespace kite {

class TextureCache {
public:
    static constexpr int kPlaceholderSize = 64;

    explicit TextureCache(std::string assetsDir);
    // `file` is relative to the assets folder.
    std::shared_ptr<Texture> load(const std::string& file);
    bool contains(const std::string& file) const { return textures_.count(file) != 0; }
    void clear() { textures_.clear(); }

private:
    std::string assetsDir_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

// Decodes PNG or JPEG bytes into a premultiplied image; false when it cannot.
bool decodeImage(const unsigned char* data, size_t size, Image& out);
// Writes a premultiplied image as a straight-alpha PNG; false on failure.
bool savePng(const Image& image, const std::string& path);

} // namespace kite
