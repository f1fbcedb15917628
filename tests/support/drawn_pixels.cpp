/*
 * Measures what sprites really show, going by the alpha of their pictures and not by their boxes.
 * drawnAt() turns a scene point into one picture pixel; crowding() and coversDrawn() lay a grid of
 * one-unit cells over a scene rectangle and put the cell centres to it. shownSprites() works on
 * the node tree instead and lists the sprites that are visible under a root. All places are scene
 * coordinates, so sprites that are compared must belong to the same scene. No state is kept
 * between calls, and problems are reported as failures of the running test.
 */
#include "drawn_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace testing_support {
namespace {

const kite::Scene* sceneOf(const kite::Node& node) {
    const kite::Node* n = &node;
    while (n->parent() != nullptr) n = n->parent();
    // Gives null when the topmost node is not a scene, as for a node that was never added to one.
    return dynamic_cast<const kite::Scene*>(n);
}

bool shownWithAncestors(const kite::Node& node) {
    // collect() only looks downwards from its root, so hidden nodes above the root have to be
    // found here.
    for (const kite::Node* n = &node; n != nullptr; n = n->parent())
        if (!n->visible() || n->unlisted()) return false;
    return true;
}

void collect(const kite::Node& node, std::vector<const kite::Sprite*>& out) {
    // A hidden or unlisted node takes its whole subtree with it. An opacity or scale of 0, tested
    // below, leaves out only the sprite itself, and its children are still visited.
    if (!node.visible() || node.unlisted()) return;
    // Children with negative depth come before their parent and the others after it, so with
    // depths -1 and 2 the list is child, parent, child.
    for (const auto& child : node.children())
        if (child->depth() < 0) collect(*child, out);
    const auto* sprite = dynamic_cast<const kite::Sprite*>(&node);
    if (sprite != nullptr && sprite->opacity() > 0 && sprite->scaleX() != 0.0f && sprite->scaleY() != 0.0f)
        out.push_back(sprite);
    for (const auto& child : node.children())
        if (child->depth() >= 0) collect(*child, out);
}

// A grid of cells of one design unit over `area`, cell (i, j) centred at
// (area.minX() + i + 0.5, area.minY() + j + 0.5).
struct Grid {
    kite::Rect area;
    int width = 0, height = 0;
    // Sizes are rounded up, so an area 10.2 wide gets 11 columns, and the last centre, at 10.5,
    // lies slightly outside it.
    explicit Grid(kite::Rect a)
        : area(a), width(static_cast<int>(std::ceil(a.size.width))), height(static_cast<int>(std::ceil(a.size.height))) {}
    kite::Vec2 centre(int i, int j) const {
        return {area.minX() + static_cast<float>(i) + 0.5f, area.minY() + static_cast<float>(j) + 0.5f};
    }
    size_t index(int i, int j) const { return static_cast<size_t>(j) * width + i; }
};

kite::Rect grown(kite::Rect r, float by) {
    return {r.minX() - by, r.minY() - by, r.size.width + 2 * by, r.size.height + 2 * by};
}

}  // namespace

bool drawnAt(const kite::Sprite& sprite, kite::Vec2 scenePoint) {
    const kite::Texture* texture = sprite.texture().get();
    if (texture == nullptr) return false;
    const kite::Image& image = texture->image;
    // Four bytes are expected for each pixel. Otherwise the pixels cannot be looked up, and the
    // test fails instead of quietly taking the sprite as empty.
    if (image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        ADD_FAILURE() << sprite.pictureName() << ": its pixels are not at hand";
        return false;
    }
    const kite::Vec2 local = sprite.toNodeSpace(scenePoint);
    const kite::Size size = sprite.contentSize();
    if (local.x < 0 || local.y < 0 || local.x >= size.width || local.y >= size.height) return false;
    int px = static_cast<int>(local.x * static_cast<float>(image.width) / size.width);
    // Node y runs upwards while picture rows run downwards, hence the subtraction. At local.y = 0
    // it gives exactly image.height, one past the last row, which the clamp below brings back.
    int py = static_cast<int>((size.height - local.y) * static_cast<float>(image.height) / size.height);
    px = std::clamp(px, 0, image.width - 1);
    py = std::clamp(py, 0, image.height - 1);
    // Flipping mirrors the column: in a picture 10 wide, column 2 becomes 7.
    if (sprite.flippedX()) px = image.width - 1 - px;
    if (sprite.flippedY()) py = image.height - 1 - py;
    // Faint edge pixels, with an alpha of 128 or less, do not count as drawn.
    return image.at(px, py)[3] > 128;
}

kite::Rect sceneBox(const kite::Node& node) {
    const kite::Affine toScene = node.nodeToWorld();
    const kite::Size s = node.contentSize();
    // All four corners are needed because a rotated node can have its extremes at any of them.
    const kite::Vec2 corners[] = {toScene.apply({0, 0}), toScene.apply({s.width, 0}), toScene.apply({0, s.height}),
                                  toScene.apply({s.width, s.height})};
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const kite::Vec2 c : corners) {
        x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<const kite::Sprite*> shownSprites(const kite::Node& root) {
    std::vector<const kite::Sprite*> out;
    if (shownWithAncestors(root)) collect(root, out);
    return out;
}

Crowding crowding(const kite::Sprite& sprite, const kite::Sprite& other, float reach) {
    EXPECT_EQ(sceneOf(sprite), sceneOf(other)) << "two scenes";
    // The margin of `reach` makes room for cells of `other` that lie beside the sprite but are
    // still near enough to matter.
    const Grid grid(grown(sceneBox(sprite), reach));
    // Distance of every cell to the nearest drawn cell of `sprite`: two chamfer passes with
    // steps of 1 and sqrt(2), close enough to the true distance for a gap in whole units.
    constexpr float kFar = 1e9f, kDiagonal = 1.41421356f;
    // If the sprite draws nothing, every distance stays huge and the gap remains `reach`.
    std::vector<float> distance(static_cast<size_t>(grid.width) * grid.height, kFar);
    for (int j = 0; j < grid.height; ++j)
        for (int i = 0; i < grid.width; ++i)
            if (drawnAt(sprite, grid.centre(i, j))) distance[grid.index(i, j)] = 0.0f;
    auto relax = [&](int i, int j, int di, int dj, float step) {
        const int ni = i + di, nj = j + dj;
        if (ni < 0 || nj < 0 || ni >= grid.width || nj >= grid.height) return;
        float& d = distance[grid.index(i, j)];
        d = std::min(d, distance[grid.index(ni, nj)] + step);
    };
    // This pass carries distances from cells it has already visited, on the left and in the row
    // before; the second pass does the same from the opposite end. A cell 3 across and 1 up from a
    // drawn one gets 1.41 + 2 = 3.41, where the true distance is 3.16.
    for (int j = 0; j < grid.height; ++j)
        for (int i = 0; i < grid.width; ++i) {
            relax(i, j, -1, 0, 1), relax(i, j, 0, -1, 1), relax(i, j, -1, -1, kDiagonal), relax(i, j, 1, -1, kDiagonal);
        }
    for (int j = grid.height - 1; j >= 0; --j)
        for (int i = grid.width - 1; i >= 0; --i) {
            relax(i, j, 1, 0, 1), relax(i, j, 0, 1, 1), relax(i, j, 1, 1, kDiagonal), relax(i, j, -1, 1, kDiagonal);
        }
    Crowding result{.gap = reach};
    if (!sceneBox(other).intersects(grid.area)) return result;
    for (int j = 0; j < grid.height; ++j)
        for (int i = 0; i < grid.width; ++i) {
            if (!drawnAt(other, grid.centre(i, j))) continue;
            const float d = distance[grid.index(i, j)];
            // Only cells drawn by `sprite` hold exactly 0; any other cell is at least 1 away, so
            // pictures that touch without overlapping have a gap of 1.
            if (d == 0.0f) ++result.sharedArea;
            result.gap = std::min(result.gap, d);
        }
    return result;
}

bool coversDrawn(const kite::Sprite& sprite, const kite::Affine& toScene, kite::Rect square) {
    // Two opposite corners describe the square only while `toScene` does not rotate; min and abs
    // below put them in order if it mirrors an axis.
    const kite::Vec2 a = toScene.apply(square.origin), b = toScene.apply({square.maxX(), square.maxY()});
    const kite::Rect inScene{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    if (!inScene.intersects(sceneBox(sprite))) return false;
    const Grid grid(inScene);
    for (int j = 0; j < grid.height; ++j)
        for (int i = 0; i < grid.width; ++i)
            if (drawnAt(sprite, grid.centre(i, j))) return true;
    return false;
}

}  // namespace testing_support
