// The texture cache: loads each picture once (PNG or JPEG, whatever the file is named)
// from the assets folder and premultiplies it. A missing, unreadable, undecodable or
// oversized picture (more than kLargestPictureSide pixels on a side) gives one log line
// naming the file and a loud checkerboard placeholder of a fixed size, and the game goes on.
#pragma once

#include "core/render_types.h"

#include <map>
#include <memory>
#include <string>

namespace kite {

class TextureCache {
public:
    static constexpr int kPlaceholderSize = 64;
    // Picture files larger than this are not read at all.
    static constexpr size_t kLargestPictureFile = 64u << 20;

    explicit TextureCache(std::string assetsDir);
    // `file` is relative to the assets folder.
    std::shared_ptr<Texture> load(const std::string& file);
    bool contains(const std::string& file) const { return textures_.count(file) != 0; }
    void clear() { textures_.clear(); }

private:
    std::string assetsDir_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

// Pictures wider or taller than this are refused before they are decoded (a 4096 x 4096
// picture takes 64 MB; the game's largest is 1024 pixels on a side).
inline constexpr int kLargestPictureSide = 4096;

// Decodes PNG or JPEG bytes (recognised by their signature; no other format is tried)
// into a premultiplied image; false when it cannot, with the reason in `why` if given.
bool decodeImage(const unsigned char* data, size_t size, Image& out, std::string* why = nullptr);
// Writes a premultiplied image as a straight-alpha PNG; false when the file cannot be
// written whole (a full disk, a folder in the way).
bool savePng(const Image& image, const std::string& path);

} // namespace kite
