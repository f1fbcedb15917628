// The texture cache: loads each picture once (PNG or JPEG, whatever the file is named)
// from the assets folder and premultiplies it. A missing, unreadable, undecodable or
// oversized picture (more than kLargestPictureSide pixels on a side) gives one log line
// naming the file and a loud checkerboard placeholder of a fixed size, and the game goes on.
//
// Decoding ahead: between decodeAhead(true) and settle(), load() reads the file and its
// header (its size, and every fault a header shows, at once) and hands the decoding to a
// PictureDecoder; the texture comes back with its size and its pixels still on the way.
// The engine opens that window for each frame's game work and settles at the frame's end,
// or, while a fade shows the outgoing scene, once it turns to the incoming one, which so
// gets its pictures decoded during the fade. Drawing a picture waits for its own pixels
// (awaitPixels). A picture whose pixels fail to decode after a good header is logged and
// becomes the placeholder when it is settled; sprites of it keep the header's size.
//
//     cache.decodeAhead(true);
//     auto tex = cache.load("bg.png");   // tex->image.width known, pixels coming
//     cache.settle();                    // every picture loaded ahead now has its pixels
#pragma once

#include "core/render_types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kite {

class PictureDecoder;

class TextureCache {
public:
    static constexpr int kPlaceholderSize = 64;
    // Picture files larger than this are not read at all.
    static constexpr size_t kLargestPictureFile = 64u << 20;

    // Without a decoder (or one with no workers) every picture is decoded in load().
    explicit TextureCache(std::string assetsDir, PictureDecoder* decoder = nullptr);
    // `file` is relative to the assets folder.
    std::shared_ptr<Texture> load(const std::string& file);
    // Starts decoding `file` for a frame to come (an animation's later pictures): no
    // settle() waits for it until load() asks for it. Without workers it is decoded now.
    std::shared_ptr<Texture> loadLater(const std::string& file);
    bool contains(const std::string& file) const { return textures_.count(file) != 0; }
    void clear();

    // Drops the pictures nobody but the cache holds (no sprite of the running scene, the
    // scene being built or a fade's outgoing scene), the longest unused first, while the
    // pictures kept take more than `budgetBytes`. Pictures in use stay whatever they take;
    // a dropped one that comes back is read and decoded again (ahead, in a frame's window).
    // Placeholders stay, so that a broken file is logged once.
    void trim(size_t budgetBytes);
    // The bytes of pixels the cache holds, in use or not.
    size_t bytes() const;

    // Whether load() hands decoding to the decoder from now on.
    void decodeAhead(bool on) { ahead_ = on; }
    // Takes in the pixels of every picture loaded ahead, waiting for those not decoded yet.
    void settle();
    bool settled() const { return waiting_.empty(); }

private:
    enum class Decode { Now, Settled, Later };   // here, by the next settle(), when loaded
    std::shared_ptr<Texture> readPicture(const std::string& file, Decode when);

    std::string assetsDir_;
    PictureDecoder* decoder_;
    bool ahead_ = false;
    struct Entry {
        std::shared_ptr<Texture> texture;
        std::uint64_t lastUsed = 0;   // the trim that last found it in use
    };
    std::map<std::string, Entry> textures_;
    std::uint64_t trims_ = 0;
    std::vector<std::shared_ptr<Texture>> waiting_;   // loaded ahead, not settled yet
};

// Brings in the pixels of a picture still being decoded, waiting for them if need be.
// False while it has none to draw (its decoding failed: settle() turns it into the
// placeholder).
bool awaitPixels(Texture& texture);

// Pictures wider or taller than this are refused before they are decoded (a 4096 x 4096
// picture takes 64 MB; the game's largest is 1024 pixels on a side).
inline constexpr int kLargestPictureSide = 4096;

// Reads the size of PNG or JPEG bytes from their header and checks what can be checked
// without decoding (the format, the size limit, PNG chunks within the file).
bool readPictureSize(const unsigned char* data, size_t size, int& width, int& height, std::string* why = nullptr);
// Decodes PNG or JPEG bytes (recognised by their signature; no other format is tried)
// into a premultiplied image; false when it cannot, with the reason in `why` if given.
bool decodeImage(const unsigned char* data, size_t size, Image& out, std::string* why = nullptr);
// Writes a premultiplied image as a straight-alpha PNG; false when the file cannot be
// written whole (a full disk, a folder in the way).
bool savePng(const Image& image, const std::string& path);

} // namespace kite
