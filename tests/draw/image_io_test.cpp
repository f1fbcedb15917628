// Picture decoding and PNG writing: premultiplication on the way in, straight alpha on the
// way out, PNG and JPEG recognised by their bytes, junk refused.
#include "draw/texture_cache.h"
#include "fixtures/draw_test_util.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace kite {
namespace {

using testing::Rgba;
using testing::pixelAt;

// Binary mode keeps the bytes as written, and the stream-buffer iterators don't skip whitespace as
// formatted reading would. A file that can't be opened gives an empty vector, which the caller's
// decode assertion then catches.
std::vector<unsigned char> readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Write callback for stb_image_write. The library may hand over one picture in several pieces, so
// each call appends to the vector passed as context and never replaces it. The bytes are copied
// because the buffer belongs to the library.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

// Gives a test its own scratch folder. The process id and test name are both in the path, so test
// processes running side by side don't overwrite or delete each other's files.
class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("kite_image_io_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

// Saving divides colour by alpha and decoding multiplies it back, and both steps round to whole
// bytes. A red of 64 at alpha 128 is stored as about 127.5, so the comparison allows a difference
// of 1.
TEST_F(ImageFiles, PngRoundTripKeepsPremultipliedPixels) {
    // Opaque, half-transparent and fully transparent texels.
    const Image original = testing::makeImage(3, 2, [](int x, int y) {
        if (y == 0) return Rgba{x * 100, 50, 200, 255};
        // These are premultiplied values, so no colour channel may exceed its alpha. The
        // transparent texel has to be all zero, as no colour survives an alpha of 0.
        return x == 0 ? Rgba{64, 32, 0, 128} : Rgba{0, 0, 0, 0};
    });
    const auto path = dir_ / "round.png";
    ASSERT_TRUE(savePng(original, path.string()));
    const auto bytes = readAll(path);
    Image decoded;
    ASSERT_TRUE(decodeImage(bytes.data(), bytes.size(), decoded));
    ASSERT_EQ(decoded.width, 3);
    ASSERT_EQ(decoded.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(pixelAt(decoded, x, y)[c], pixelAt(original, x, y)[c], 1) << x << "," << y;
}

TEST(ImageDecoding, PremultipliesStraightAlpha) {
    // Expected values are channel * 128 / 255, rounded: 200 gives 100.4, 100 gives 50.2 and 50
    // gives 25.1, hence 100, 50, 25. Alpha itself stays 128.
    const unsigned char straight[4] = {200, 100, 50, 128};
    std::vector<unsigned char> png;
    ASSERT_TRUE(stbi_write_png_to_func(appendBytes, &png, 1, 1, 4, straight, 4));
    Image img;
    ASSERT_TRUE(decodeImage(png.data(), png.size(), img));
    EXPECT_EQ(pixelAt(img, 0, 0), (Rgba{100, 50, 25, 128}));
}

// The decoder gets bytes and a length but no file name, so the content alone has to identify the
// format. JPEG is lossy, so colour may be off by 6, while alpha must be exactly 255 because JPEG
// stores none.
TEST(ImageDecoding, ReadsJpegByItsBytes) {
    std::vector<unsigned char> rgb(8 * 8 * 3, 0);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 200;   // red
    std::vector<unsigned char> jpg;
    ASSERT_TRUE(stbi_write_jpg_to_func(appendBytes, &jpg, 8, 8, 3, rgb.data(), 95));
    Image img;
    ASSERT_TRUE(decodeImage(jpg.data(), jpg.size(), img));
    EXPECT_EQ(img.width, 8);
    const Rgba p = pixelAt(img, 4, 4);
    EXPECT_NEAR(p[0], 200, 6);
    EXPECT_NEAR(p[1], 0, 6);
    EXPECT_EQ(p[3], 255);
}

TEST(ImageDecoding, RefusesJunkAndEmptyInput) {
    const unsigned char junk[] = "this is not a picture at all";
    Image img;
    // sizeof counts the terminating zero too, which makes no difference to the refusal.
    EXPECT_FALSE(decodeImage(junk, sizeof junk, img));
    EXPECT_FALSE(decodeImage(nullptr, 0, img));
    EXPECT_TRUE(img.empty());
}

// Corrupt files of the kinds that made the decoders misbehave: a refusal with a reason,
// nothing read or written out of bounds (the sanitizer build sees to that), no huge buffer.
TEST(ImageDecoding, RefusesCorruptFilesWithAReason) {
    std::vector<unsigned char> rgb(16 * 16 * 3, 90);
    std::vector<unsigned char> jpg, png;
    ASSERT_TRUE(stbi_write_jpg_to_func(appendBytes, &jpg, 16, 16, 3, rgb.data(), 90));
    ASSERT_TRUE(stbi_write_png_to_func(appendBytes, &png, 16, 16, 3, rgb.data(), 48));
    // Returns the offset of the first match, which the patches below use as an index.
    const auto find = [](const std::vector<unsigned char>& bytes, std::initializer_list<unsigned char> what) {
        return std::search(bytes.begin(), bytes.end(), what.begin(), what.end()) - bytes.begin();
    };
    // A Huffman table claiming 16 x 255 codes.
    std::vector<unsigned char> bigTable = jpg;
    // After the two marker bytes come two length bytes and one table id byte, so the 16 per-length
    // code counts start at offset 5.
    const auto dht = static_cast<size_t>(find(bigTable, {0xff, 0xc4}));
    for (size_t k = 0; k < 16; ++k) bigTable[dht + 5 + k] = 0xff;
    // A JPEG cut off after its header.
    std::vector<unsigned char> cutJpeg(jpg.begin(), jpg.begin() + static_cast<long>(find(jpg, {0xff, 0xda}) + 6));
    // A PNG whose data chunk claims 2 GB.
    std::vector<unsigned char> hugeChunk = png;
    // A PNG chunk stores its length as four big-endian bytes just before the type name. Setting
    // them to 7f ff ff ff claims 2147483647 bytes.
    const auto idat = static_cast<size_t>(find(hugeChunk, {'I', 'D', 'A', 'T'}));
    hugeChunk[idat - 4] = 0x7f;
    hugeChunk[idat - 3] = hugeChunk[idat - 2] = hugeChunk[idat - 1] = 0xff;

    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        // Matched as a part of the message, so the decoder may add detail around it.
        const char* reason;
    } cases[] = {
        {"big Huffman table", bigTable, "corrupt JPEG"},
        {"cut JPEG", cutJpeg, "corrupt JPEG"},
        {"huge PNG chunk", hugeChunk, "corrupt PNG (a chunk longer than the file)"},
    };
    for (const auto& c : cases) {
        // Fresh for every case, so neither a picture nor a reason can carry over from the one
        // before.
        Image img;
        std::string why;
        EXPECT_FALSE(decodeImage(c.bytes.data(), c.bytes.size(), img, &why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        EXPECT_TRUE(img.empty()) << c.name;
    }
}

TEST_F(ImageFiles, SaveRefusesEmptyImagesAndBadPaths) {
    EXPECT_FALSE(savePng(Image{}, (dir_ / "empty.png").string()));
    // The scratch folder exists but the nested ones don't, so this also pins that saving doesn't
    // create missing folders.
    EXPECT_FALSE(savePng(testing::solidImage(2, 2, {1, 2, 3, 255}), (dir_ / "no/such/dir/x.png").string()));
    // On Linux this device opens normally and fails on writing, so savePng has to notice a failed
    // write and not just a failed open.
    EXPECT_FALSE(savePng(testing::solidImage(2, 2, {1, 2, 3, 255}), "/dev/full")) << "a full disk";
}

} // namespace
} // namespace kite
