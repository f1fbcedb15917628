// The engine's picture store: the picture decoder, the texture cache that hands it work,
// and the particle definitions.
#include "core/picture_store.h"

#include "draw/particles.h"
#include "draw/picture_decoder.h"
#include "draw/texture_cache.h"

namespace kite {

namespace {

class Store final : public PictureStore {
public:
    Store(const std::string& assetsDir, int pictureDecoders, size_t textureBudget)
        : decoder_(PictureDecoderDesc{.workers = pictureDecoders}),
          textures_(assetsDir, &decoder_),
          particleDefs_(assetsDir),
          textureBudget_(textureBudget) {}
    TextureCache& textures() override { return textures_; }
    ParticleDefCache& particleDefs() override { return particleDefs_; }
    void decodeAhead(bool on) override { textures_.decodeAhead(on); }
    void settle() override { textures_.settle(); }
    void trim() override { textures_.trim(textureBudget_); }

private:
    PictureDecoder decoder_;   // outlives the cache, whose pictures it may still decode
    TextureCache textures_;
    ParticleDefCache particleDefs_;
    size_t textureBudget_;
};

} // namespace

std::unique_ptr<PictureStore> createPictureStore(const std::string& assetsDir, int pictureDecoders,
                                                 size_t textureBudget) {
    return std::make_unique<Store>(assetsDir, pictureDecoders, textureBudget);
}

} // namespace kite
