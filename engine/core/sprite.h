// Sprites, layers and scenes: the node kinds the game builds its screens from.
//
// A Sprite shows a picture from the texture cache at its content size (the picture's size
// in pixels, one design unit per pixel). Flips mirror the picture, not the box. Its colour
// tints the picture (black makes a dimmer); its blend function decides how it lands.
//
// A Layer is a full-screen node (content size = the design size) placed by its
// bottom-left corner and scaled and rotated about its centre. A Scene is the root of a
// tree the engine runs; its name is the class name the runner's trace prints.
#pragma once

#include "core/node.h"

#include <memory>
#include <string>

namespace kite {

class Sprite : public Node {
public:
    Sprite();
    // Loads `file` through the engine's texture cache (a missing file gives the placeholder).
    static std::unique_ptr<Sprite> create(const std::string& file);
    static std::unique_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture);

    // The picture of `file` from the engine's texture cache, decoded for a frame to come
    // (TextureCache::loadLater): setTexture(file) takes it in when it is shown.
    static std::shared_ptr<Texture> pictureLater(const std::string& file);
    void setTexture(const std::string& file);   // through the texture cache
    void setTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    void draw(DrawContext& ctx, const Affine& nodeToSurface) override;
    const char* kind() const override { return "Sprite"; }
    std::string pictureName() const override;

private:
    std::shared_ptr<Texture> texture_;
};

class Layer : public Node {
public:
    Layer();   // content size from the engine's design size
    static std::unique_ptr<Layer> create() { return std::make_unique<Layer>(); }
    const char* kind() const override { return "Layer"; }
};

class Scene : public Node {
public:
    explicit Scene(std::string name);
    static std::unique_ptr<Scene> create(std::string name) { return std::make_unique<Scene>(std::move(name)); }
    const std::string& name() const { return name_; }
    const char* kind() const override { return "Scene"; }

private:
    std::string name_;
};

} // namespace kite
