// JPEG through stb_image, for targets without libjpeg-turbo. This Debian release's decoder
// writes past its tables when a Huffman table holds more than 256 codes, so those files are
// refused first. (It may still misread other broken files: targets that have libjpeg-turbo
// use it instead.)
#include "draw/jpeg/jpeg_decode.h"

#include "draw/texture_cache.h"

#include <climits>
#include <stb_image.h>

namespace kite {
namespace {

// Where the decoder takes a marker depends on how far its entropy decoding got, so every
// place that reads as a Huffman table marker (0xFF 0xC4) is measured, table after table as
// the decoder would read them.
bool huffmanTablesFit(const unsigned char* data, size_t size) {
    constexpr size_t kLongestTable = 256;
    const auto byteAt = [data, size](size_t i) -> size_t { return i < size ? data[i] : 0; };   // zeros past the end
    for (size_t i = 0; i + 1 < size; ++i) {
        if (data[i] != 0xff || data[i + 1] != 0xc4) continue;
        size_t at = i + 4;
        for (long left = static_cast<long>((byteAt(i + 2) << 8) | byteAt(i + 3)) - 2; left > 0;) {
            size_t codes = 0;
            for (size_t k = 1; k <= 16; ++k) codes += byteAt(at + k);
            if (codes > kLongestTable) return false;
            at += 17 + codes;
            left -= static_cast<long>(17 + codes);
        }
    }
    return true;
}

} // namespace

bool readJpegSize(const unsigned char* data, size_t size, int& width, int& height, std::string& why) {
    if (size > static_cast<size_t>(INT_MAX)) {
        why = "file too large";
        return false;
    }
    if (!huffmanTablesFit(data, size)) {
        why = "corrupt JPEG: a Huffman table of more than 256 codes";
        return false;
    }
    int channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels)) {
        why = "corrupt JPEG";
        return false;
    }
    return true;
}

bool decodeJpeg(const unsigned char* data, size_t size, Image& out, std::string& why) {
    int w = 0, h = 0, channels = 0;
    if (!readJpegSize(data, size, w, h, why)) return false;
    if (w > kLargestPictureSide || h > kLargestPictureSide) {
        why = pictureTooLarge(w, h);
        return false;
    }
    unsigned char* decoded = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!decoded) {
        why = "corrupt JPEG";
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(decoded, decoded + static_cast<size_t>(w) * h * 4);
    stbi_image_free(decoded);
    return true;
}

} // namespace kite
