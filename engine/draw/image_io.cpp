// Picture files in and out: PNG or JPEG decoded by content (not by name) and premultiplied
// on the way in; PNG written with straight alpha on the way out.
#include "draw/texture_cache.h"

#include "draw/pixel_math.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstring>

namespace kite {

bool decodeImage(const unsigned char* data, size_t size, Image& out) {
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
    int w = 0, h = 0, channels = 0;
    unsigned char* decoded = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!decoded) return false;
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(decoded, decoded + static_cast<size_t>(w) * h * 4);
    stbi_image_free(decoded);
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        std::uint8_t* p = &img.pixels[i];
        if (p[3] == 255) continue;
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(pixel::mul255(p[c], p[3]));
    }
    out = std::move(img);
    return true;
}

bool savePng(const Image& image, const std::string& path) {
    if (image.empty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4)
        return false;
    std::vector<std::uint8_t> straight(image.pixels);
    for (size_t i = 0; i < straight.size(); i += 4) {
        std::uint8_t* p = &straight[i];
        const int a = p[3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) p[c] = a == 0 ? 0 : pixel::clampByte((p[c] * 255 + a / 2) / a);
    }
    return stbi_write_png(path.c_str(), image.width, image.height, 4, straight.data(), image.width * 4) != 0;
}

} // namespace kite
