// Layers and scenes: full-screen nodes placed by their bottom-left corner and scaled and
// rotated about their centre.
#include "core/engine.h"
#include "core/sprite.h"

namespace kite {

namespace {
void makeFullScreen(Node& node) {
    if (Engine::exists()) node.setContentSize(Engine::current().designSize());
    node.setAnchor({0.5f, 0.5f});
    node.setIgnoresAnchorForPosition(true);
}
} // namespace

Layer::Layer() { makeFullScreen(*this); }

Scene::Scene(std::string name) : name_(std::move(name)) { makeFullScreen(*this); }

} // namespace kite
