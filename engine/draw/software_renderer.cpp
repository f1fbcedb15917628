// The software renderer: draws quads straight into the surface's pixels as they come, so
// end() has nothing left to flush. Surfaces nest (a render target drawn inside a frame).
#include "core/renderer.h"

#include "draw/rasterizer.h"

#include <vector>

namespace kite {
namespace {

class SoftwareRenderer final : public Renderer {
public:
    void begin(Texture& surface) override { surfaces_.push_back(&surface); }

    void clear(Color4B color) override {
        if (surfaces_.empty()) return;
        fillImage(surfaces_.back()->image, color);
    }

    void drawQuad(const Quad& quad) override {
        if (surfaces_.empty()) return;
        rasterizeQuad(surfaces_.back()->image, quad);
    }

    void end() override {
        if (surfaces_.empty()) return;
        ++surfaces_.back()->revision;
        surfaces_.pop_back();
    }

private:
    std::vector<Texture*> surfaces_;
};

} // namespace

std::unique_ptr<Renderer> createSoftwareRenderer(SoftwareRendererDesc) { return std::make_unique<SoftwareRenderer>(); }

} // namespace kite
