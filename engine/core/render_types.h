// Value types shared by the node tree and the renderers: blend functions and pixel images.
// Pictures are held premultiplied by their alpha, as GPU engines hold them.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kite {

// Blend factors, numbered as the GL constants that particle definitions use.
enum class BlendFactor : int {
    Zero = 0,
    One = 1,
    SrcColor = 0x0300,
    OneMinusSrcColor = 0x0301,
    SrcAlpha = 0x0302,
    OneMinusSrcAlpha = 0x0303,
    DstAlpha = 0x0304,
    OneMinusDstAlpha = 0x0305,
    DstColor = 0x0306,
    OneMinusDstColor = 0x0307,
};

// result = src * srcFactor + dst * dstFactor, per channel, on premultiplied colour.
struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;

    static constexpr BlendFunc normal() { return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
    constexpr bool operator==(const BlendFunc&) const = default;
};

// Returns false (and leaves `out` alone) for a number that is not one of the factors above.
bool blendFactorFromGL(int glValue, BlendFactor& out);

// RGBA8 pixels, premultiplied, row 0 at the top of the picture.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;   // width * height * 4

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* at(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const std::uint8_t* at(int x, int y) const {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    }
};

// Pixels [x0, x1) x [y0, y1) of an image.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Who a picture is for as long as it lives: an id no other picture ever gets (an address
// can be reused once a picture is freed), and a token a renderer may watch weakly to learn
// that the picture is gone and free what it holds for it. A copy is another picture.
class PictureIdentity {
public:
    PictureIdentity() : life_(fresh()) {}
    PictureIdentity(const PictureIdentity&) : life_(fresh()) {}
    PictureIdentity& operator=(const PictureIdentity&) {
        life_ = fresh();
        return *this;
    }
    std::uint64_t id() const { return *life_; }
    std::weak_ptr<const void> life() const { return life_; }

private:
    static std::shared_ptr<const std::uint64_t> fresh() {
        static std::atomic<std::uint64_t> last{0};
        return std::make_shared<const std::uint64_t>(++last);
    }
    std::shared_ptr<const std::uint64_t> life_;
};

class PictureDecoding;   // draw/picture_decoder.h

// A picture the renderers can sample. Render targets own one and write into it.
struct Texture {
    PictureIdentity identity;
    std::string name;   // the file it came from, or a made-up name for targets
    Image image;
    bool placeholder = false;   // true when the file was missing or undecodable
    // Set while the pixels are still being decoded away from the main thread: the width and
    // height above are already the picture's, its pixels come in by awaitPixels().
    std::shared_ptr<PictureDecoding> decoding;
    unsigned revision = 0;      // bumped on every change, so a GPU renderer can re-upload
    // What the change to this revision touched, when the renderer knows (empty: all of it),
    // so that a copy one revision behind can be brought up to date by these rectangles.
    std::vector<PixelRect> changed;
    // The area each of the last few revisions changed, oldest first, where the renderer
    // knows it: a frame showing the picture redraws only what lies over those areas.
    struct ChangeNote { unsigned revision; PixelRect area; };
    std::vector<ChangeNote> notes;
};

} // namespace kite
