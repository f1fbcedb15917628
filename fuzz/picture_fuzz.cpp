// Picture decoding on any bytes: no crash, and a picture that decodes is within the size
// the game takes, whole, and premultiplied (no colour above its alpha).
#include "draw/texture_cache.h"
#include "fuzz_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    kite::Image image;
    std::string why;
    if (!kite::decodeImage(data, size, image, &why)) {
        fuzz::require(!why.empty(), "a refusal without a reason");
        return 0;
    }
    fuzz::require(image.width >= 1 && image.height >= 1, "an empty picture");
    fuzz::require(image.width <= kite::kLargestPictureSide && image.height <= kite::kLargestPictureSide,
                  "a picture above the size limit");
    fuzz::require(image.pixels.size() == static_cast<size_t>(image.width) * image.height * 4, "pixels missing");
    for (size_t i = 0; i < image.pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c) fuzz::require(image.pixels[i + c] <= image.pixels[i + 3], "not premultiplied");
    return 0;
}
