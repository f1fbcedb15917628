// Picture files in and out: PNG (stb_image) or JPEG (draw/jpeg/) decoded by content (not by
// name) and premultiplied on the way in; PNG written with straight alpha on the way out.
#include "draw/texture_cache.h"

#include "core/file_io.h"
#include "draw/jpeg/jpeg_decode.h"
#include "draw/pixel_math.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kite {
namespace {

bool isPng(const unsigned char* data, size_t size) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

bool isJpeg(const unsigned char* data, size_t size) {
    return size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
}

// The PNG decoder sets aside as much memory as a data chunk says it holds before reading
// it, so a 100-byte file claiming a 2 GB chunk costs 2 GB: every chunk must fit in the file.
bool pngChunksFit(const unsigned char* data, size_t size) {
    size_t at = 8;   // after the signature
    while (at + 8 <= size) {
        const size_t length = (static_cast<size_t>(data[at]) << 24) | (static_cast<size_t>(data[at + 1]) << 16) |
                              (static_cast<size_t>(data[at + 2]) << 8) | data[at + 3];
        if (length > size - at - 8) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += 12 + length;   // length, type, data, check sum
    }
    return true;
}

bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}


// stb's reason for its last failure, or a plain one when it has none.
std::string stbReason() {
    const char* reason = stbi_failure_reason();
    return reason && *reason ? std::string(reason) : std::string("unreadable picture data");
}

void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

} // namespace

std::string pictureTooLarge(long w, long h) {
    return std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
           std::to_string(kLargestPictureSide) + " on a side";
}

bool readPictureSize(const unsigned char* data, size_t size, int& width, int& height, std::string* why) {
    if (!data || size == 0) return fail(why, "empty file");
    if (size > static_cast<size_t>(INT_MAX)) return fail(why, "file too large");
    if (!isPng(data, size) && !isJpeg(data, size)) return fail(why, "neither PNG nor JPEG");
    if (isPng(data, size) && !pngChunksFit(data, size)) return fail(why, "corrupt PNG (a chunk longer than the file)");
    int w = 0, h = 0, channels = 0;
    if (isJpeg(data, size)) {
        std::string reason;
        if (!readJpegSize(data, size, w, h, reason)) return fail(why, reason);
    } else if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels)) {
        return fail(why, stbReason());
    }
    if (w > kLargestPictureSide || h > kLargestPictureSide) return fail(why, pictureTooLarge(w, h));
    width = w;
    height = h;
    return true;
}

bool decodeImage(const unsigned char* data, size_t size, Image& out, std::string* why) {
    int w = 0, h = 0, channels = 0;
    if (!readPictureSize(data, size, w, h, why)) return false;
    if (isJpeg(data, size)) {
        std::string reason;
        if (decodeJpeg(data, size, out, reason)) return true;
        return fail(why, reason);
    }
    unsigned char* decoded = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!decoded) return fail(why, stbReason());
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
    // Encoded in memory first: the file writer of stb reports success whatever the disk did.
    std::string png;
    if (!stbi_write_png_to_func(appendBytes, &png, image.width, image.height, 4, straight.data(),
                                image.width * 4))
        return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = writeAll(fd, png);
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

} // namespace kite
