// The texture cache: each picture is read and decoded once; failures are logged once and
// stand in as a loud checkerboard so that a missing file shows on screen.
#include "draw/texture_cache.h"

#include "core/file_io.h"
#include "core/log.h"
#include "core/quoted.h"
#include "draw/picture_decoder.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kite {
namespace {

// Reads picture files into shared textures kept by file name, decoding them inside load() or
// through the decoder. A texture loaded ahead sits in both the map and a waiting list until
// settle() empties that list. Textures are completed in place, so whoever holds the pointer gets
// the pixels, or the placeholder, without loading again.
constexpr int kPlaceholderCell = 8;

Image placeholderImage() {
    Image img;
    img.width = img.height = TextureCache::kPlaceholderSize;
    img.pixels.resize(static_cast<size_t>(img.width) * img.height * 4);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            // Cells alternate by the parity of their column plus row: (0, 0) sums to 0 and is
            // magenta, (8, 0) sums to 1 and is nearly black.
            const bool loud = ((x / kPlaceholderCell) + (y / kPlaceholderCell)) % 2 == 0;
            std::uint8_t* p = img.at(x, y);
            p[0] = loud ? 255 : 20;
            p[1] = 0;
            p[2] = loud ? 255 : 20;
            p[3] = 255;
        }
    }
    return img;
}

std::shared_ptr<Texture> makePlaceholder(const std::string& name) {
    auto tex = std::make_shared<Texture>();
    tex->name = name;
    tex->placeholder = true;
    tex->image = placeholderImage();
    return tex;
}

void logUndecodable(const std::string& file, const std::string& why) {
    logTagged("kite", "cannot decode picture %s: %s", quotedWord(file, kShownPath).c_str(), why.c_str());
}

std::shared_ptr<Texture> undecodable(const std::string& file, const std::string& why) {
    logUndecodable(file, why);
    return makePlaceholder(file);
}

} // namespace

TextureCache::TextureCache(std::string assetsDir, PictureDecoder* decoder)
    : assetsDir_(std::move(assetsDir)), decoder_(decoder) {
#if defined(__GLIBC__)
    // Pictures are large and come and go with scenes. glibc maps large blocks apart from its
    // heaps only until the first is freed, then raises that threshold and keeps later
    // pictures in heaps (the decoders' among them) that it seldom gives back; held fixed, a
    // dropped picture's memory goes back at once.
    static const bool pictureBlocksApart = mallopt(M_MMAP_THRESHOLD, 256 * 1024) != 0;
    (void)pictureBlocksApart;
#endif
}

namespace {

// The pixels of a picture loaded ahead, or the placeholder if they could not be decoded.
void takeIn(Texture& tex) {
    if (awaitPixels(tex)) return;
    logUndecodable(tex.name, tex.decoding->wait().why);
    tex.decoding.reset();
    tex.image = placeholderImage();
    tex.placeholder = true;
    ++tex.revision;
}

} // namespace

std::shared_ptr<Texture> TextureCache::load(const std::string& file) {
    if (auto found = textures_.find(file); found != textures_.end()) {
        const std::shared_ptr<Texture>& tex = found->second.texture;
        // Loaded for later and still on its way: taken in as a picture loaded now would be.
        if (tex->decoding) {
            if (ahead_) waiting_.push_back(tex);
            else takeIn(*tex);
        }
        return tex;
    }
    std::shared_ptr<Texture> tex = readPicture(file, ahead_ ? Decode::Settled : Decode::Now);
    textures_.emplace(file, Entry{tex, trims_});
    return tex;
}

std::shared_ptr<Texture> TextureCache::loadLater(const std::string& file) {
    if (auto found = textures_.find(file); found != textures_.end()) return found->second.texture;
    std::shared_ptr<Texture> tex = readPicture(file, Decode::Later);
    textures_.emplace(file, Entry{tex, trims_});
    return tex;
}

std::shared_ptr<Texture> TextureCache::readPicture(const std::string& file, Decode when) {
    const std::string path = (file.empty() || file.front() == '/' || assetsDir_.empty())
                                 ? file : assetsDir_ + "/" + file;
    std::string bytes;
    if (const FileRead read = readWholeFile(path, kLargestPictureFile, bytes); read != FileRead::Ok) {
        if (read == FileRead::Missing)
            logTagged("kite", "missing picture %s", quotedWord(file, kShownPath).c_str());
        else
            logTagged("kite", "cannot read picture %s: %s", quotedWord(file, kShownPath).c_str(), describe(read));
        return makePlaceholder(file);
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::string why;
    int width = 0, height = 0;
    if (!readPictureSize(data, bytes.size(), width, height, &why)) return undecodable(file, why);

    auto tex = std::make_shared<Texture>();
    tex->name = file;
    if (when != Decode::Now && decoder_ && decoder_->workers() > 0) {
        tex->image.width = width;
        tex->image.height = height;
        tex->decoding = decoder_->decode(std::move(bytes));
        if (when == Decode::Settled) waiting_.push_back(tex);
    } else if (!decodeImage(data, bytes.size(), tex->image, &why)) {
        return undecodable(file, why);
    }
    return tex;
}

void TextureCache::clear() {
    // Settling first gives textures still held elsewhere their pixels and leaves nothing waiting.
    settle();
    textures_.clear();
}

size_t TextureCache::bytes() const {
    size_t total = 0;
    for (const auto& [file, entry] : textures_) total += entry.texture->image.pixels.size();
    return total;
}

void TextureCache::trim(size_t budgetBytes) {
    ++trims_;
    size_t total = 0;
    std::vector<std::map<std::string, Entry>::iterator> unused;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        Entry& entry = it->second;
        total += entry.texture->image.pixels.size();
        if (entry.texture.use_count() > 1) entry.lastUsed = trims_;
        else if (!entry.texture->placeholder) unused.push_back(it);
    }
    if (total <= budgetBytes) return;
    std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
    for (const auto& it : unused) {
        if (total <= budgetBytes) break;
        total -= it->second.texture->image.pixels.size();
        textures_.erase(it);
    }
}

void TextureCache::settle() {
    std::vector<std::shared_ptr<Texture>> waiting;
    waiting.swap(waiting_);
    for (const std::shared_ptr<Texture>& tex : waiting) takeIn(*tex);
}

bool awaitPixels(Texture& texture) {
    // Null once the pixels are in, so repeated calls return at once and never read the moved-out
    // image.
    if (!texture.decoding) return true;
    DecodedPicture& done = texture.decoding->wait();
    if (!done.why.empty()) return false;
    texture.image = std::move(done.image);   // its size is the header's, read by the same decoder
    texture.decoding.reset();
    return true;
}

} // namespace kite
