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
    Store(const std::string& assetsDir, int pictureDecoders)
        : decoder_(PictureDecoderDesc{.workers = pictureDecoders}),
          textures_(assetsDir, &decoder_),
          particleDefs_(assetsDir) {}
    TextureCache& textures() override { return textures_; }
    ParticleDefCache& particleDefs() override { return particleDefs_; }
    void decodeAhead(bool on) override { textures_.decodeAhead(on); }
    void settle() override { textures_.settle(); }

private:
    PictureDecoder decoder_;   // outlives the cache, whose pictures it may still decode
    TextureCache textures_;
    ParticleDefCache particleDefs_;
};

} // namespace

std::unique_ptr<PictureStore> createPictureStore(const std::string& assetsDir, int pictureDecoders) {
    return std::make_unique<Store>(assetsDir, pictureDecoders);
}

} // namespace kite
