// JPEG decoding behind one function. The build picks libjpeg-turbo (jpeg_libjpeg.cpp) where
// the target has it; the cross builds, which lack it, take stb_image's decoder with its
// Huffman tables measured first (jpeg_stb.cpp).
#pragma once

#include "core/render_types.h"

#include <cstddef>
#include <string>

namespace kite {

// Decodes JPEG bytes into an opaque RGBA image (so premultiplied as it is); false with the
// reason in `why`. Pictures above kLargestPictureSide on a side are refused.
bool decodeJpeg(const unsigned char* data, size_t size, Image& out, std::string& why);

// Reads a JPEG's size from its header without decoding it; false with the reason in `why`.
bool readJpegSize(const unsigned char* data, size_t size, int& width, int& height, std::string& why);

// "16000 x 16000 pixels, more than 4096 on a side" (image_io.cpp).
std::string pictureTooLarge(long width, long height);

} // namespace kite
