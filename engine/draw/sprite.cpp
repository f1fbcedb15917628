// Sprites: a picture drawn as one quad over the node's content rectangle.
#include "core/sprite.h"

#include "core/engine.h"
#include "core/renderer.h"
#include "draw/texture_cache.h"

namespace kite {

Sprite::Sprite() = default;

std::unique_ptr<Sprite> Sprite::create(const std::string& file) {
    auto sprite = std::make_unique<Sprite>();
    sprite->setTexture(file);
    return sprite;
}

std::unique_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    auto sprite = std::make_unique<Sprite>();
    sprite->setTexture(std::move(texture));
    return sprite;
}

std::shared_ptr<Texture> Sprite::pictureLater(const std::string& file) {
    return Engine::current().textures().loadLater(file);
}

// Sprites of one file share the cache's single Texture. A file that cannot be read comes back as
// the placeholder, and the sprite then takes the placeholder's size.
void Sprite::setTexture(const std::string& file) { setTexture(Engine::current().textures().load(file)); }

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    // The image's size comes from the file's header even while its pixels are still being decoded,
    // so the sprite can be laid out without waiting. Without a texture the size is zero.
    if (texture_)
        setContentSize({static_cast<float>(texture_->image.width), static_cast<float>(texture_->image.height)});
    else
        setContentSize({});
}

void Sprite::draw(DrawContext& ctx, const Affine& nodeToSurface) {
    // awaitPixels must come before the empty() test, because it moves the decoded pixels into the
    // image. When decoding failed it returns false and nothing is drawn.
    if (!texture_ || !awaitPixels(*texture_) || texture_->image.empty()) return;
    const Size size = contentSize();
    Quad quad;
    quad.texture = texture_.get();
    quad.corners[0] = nodeToSurface.apply({0, 0});
    quad.corners[1] = nodeToSurface.apply({size.width, 0});
    quad.corners[2] = nodeToSurface.apply({size.width, size.height});
    quad.corners[3] = nodeToSurface.apply({0, size.height});
    // A flip swaps texture coordinates and leaves the corners where they are.
    if (flippedX()) {
        std::swap(quad.uv[0].x, quad.uv[1].x);
        std::swap(quad.uv[3].x, quad.uv[2].x);
    }
    if (flippedY()) {
        std::swap(quad.uv[0].y, quad.uv[3].y);
        std::swap(quad.uv[1].y, quad.uv[2].y);
    }
    // The quad's colour is premultiplied: a tint of 200 at opacity 128 gives 200 * 128 / 255 =
    // 100.
    const int op = opacity();
    const Color3B tint = color();
    quad.color = {static_cast<std::uint8_t>(tint.r * op / 255), static_cast<std::uint8_t>(tint.g * op / 255),
                  static_cast<std::uint8_t>(tint.b * op / 255), static_cast<std::uint8_t>(op)};
    quad.blend = blend();
    ctx.renderer().drawQuad(quad);
}

std::string Sprite::pictureName() const { return texture_ ? texture_->name : std::string(); }

} // namespace kite
