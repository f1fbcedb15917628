// What the engine keeps of the drawing layer: the caches of pictures and particle
// definitions, and the decoding of pictures behind them, which each frame opens and
// settles. engine/draw makes it; the engine knows it by this interface alone, so that the
// drawing layer sits on the core and not the other way round.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace kite {

class ParticleDefCache;
class TextureCache;

class PictureStore {
public:
    virtual ~PictureStore() = default;
    virtual TextureCache& textures() = 0;
    virtual ParticleDefCache& particleDefs() = 0;
    // Whether pictures loaded from now on are decoded on the workers (see TextureCache).
    virtual void decodeAhead(bool on) = 0;
    // Takes in the pixels of every picture loaded ahead.
    virtual void settle() = 0;
    // Lets go of the pictures no scene uses beyond the budget (TextureCache::trim).
    virtual void trim() = 0;
};

// Pictures and particle definitions from `assetsDir`, with `pictureDecoders` worker
// threads (EngineDesc::pictureDecoders) and `textureBudget` bytes for pictures no scene
// uses (EngineDesc::textureBudget). Defined in engine/draw.
std::unique_ptr<PictureStore> createPictureStore(const std::string& assetsDir, int pictureDecoders,
                                                 size_t textureBudget);

} // namespace kite
