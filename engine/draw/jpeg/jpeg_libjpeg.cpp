// JPEG through libjpeg-turbo, which holds up to broken files: the build's choice wherever
// the target has the library.
#include "draw/jpeg/jpeg_decode.h"

#include "draw/texture_cache.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <memory>

namespace kite {
namespace {

// libjpeg reports a fatal error through this, which jumps back out of the decoding.
struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void leaveJpeg(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

void ignoreJpegWarning(j_common_ptr, int) {}

// Reads the header, and with `out` the pixels too. Everything that changes after the jump
// is set lives behind `decoded` (a pointer set before it), so the jump leaves no local in
// doubt.
bool readJpeg(const unsigned char* data, size_t size, int& width, int& height, Image* out, std::string& why) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = leaveJpeg;
    error.base.emit_message = ignoreJpegWarning;
    const std::unique_ptr<Image> decoded = std::make_unique<Image>();
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        why = std::string("corrupt JPEG: ") + error.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    width = static_cast<int>(std::min<JDIMENSION>(info.image_width, INT_MAX));
    height = static_cast<int>(std::min<JDIMENSION>(info.image_height, INT_MAX));
    if (!out) {
        jpeg_destroy_decompress(&info);
        return true;
    }
    if (info.image_width > kLargestPictureSide || info.image_height > kLargestPictureSide) {
        why = pictureTooLarge(info.image_width, info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    decoded->width = static_cast<int>(info.output_width);
    decoded->height = static_cast<int>(info.output_height);
    decoded->pixels.assign(static_cast<size_t>(decoded->width) * decoded->height * 4, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &decoded->pixels[static_cast<size_t>(info.output_scanline) * decoded->width * 4];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    *out = std::move(*decoded);   // opaque: premultiplied as it is
    return true;
}

} // namespace

bool readJpegSize(const unsigned char* data, size_t size, int& width, int& height, std::string& why) {
    return readJpeg(data, size, width, height, nullptr, why);
}

bool decodeJpeg(const unsigned char* data, size_t size, Image& out, std::string& why) {
    int width = 0, height = 0;
    return readJpeg(data, size, width, height, &out, why);
}

} // namespace kite
