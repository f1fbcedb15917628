// Pictures of the horse procession compared where the level places them: the standing
// rockets leave the children's faces to be seen, and the money falls as notes, each drawn
// with a banknote's shape and the falls spread over the screen rather than bunched at the top.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "draw/particles.h"
#include "levels/ghodi_view.h"
#include "placed_picture.h"

namespace {

using fit::Placed;
using fit::Point;

constexpr double kTallOffset = SceneFrame::kTallScreenOffset;
constexpr double kTallSqueeze = 0.8;   // the tall-screen profile's squeeze of the layer's height

// The skin of the children's faces: the light end of the shared skin gradient.
bool isSkin(const unsigned char* rgba) {
    const int r = rgba[0], g = rgba[1], b = rgba[2];
    return rgba[3] > 200 && r >= 205 && r > g + 20 && g > b + 15 && r - b >= 45 && r - b <= 110;
}

// The pixels of each face in a picture: skin regions large enough to be a face (hands and
// arms are far smaller), as lists of pixel indices.
std::vector<std::vector<int>> faces(const Placed& picture) {
    constexpr size_t kSmallestFace = 700;
    const int w = picture.width(), h = picture.height();
    std::vector<char> seen(static_cast<size_t>(w) * h, 0);
    std::vector<std::vector<int>> found;
    for (int start = 0; start < w * h; ++start) {
        if (seen[start] || !isSkin(picture.rgbaAt(start % w, start / w))) continue;
        std::vector<int> region{start};
        seen[start] = 1;
        for (size_t i = 0; i < region.size(); ++i) {
            const int x = region[i] % w, y = region[i] / w;
            const int next[][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                const int j = n[1] * w + n[0];
                if (seen[j] || !isSkin(picture.rgbaAt(n[0], n[1]))) continue;
                seen[j] = 1;
                region.push_back(j);
            }
        }
        if (region.size() >= kSmallestFace) found.push_back(std::move(region));
    }
    return found;
}

TEST(ProcessionFit, StandingRocketsLeaveTheChildrensFacesToBeSeen) {
    // Both dance poses of both groups, where the tall screen puts them.
    const struct { const char* file; Point at; } groups[] = {
        {"Ghodi_boys.png", {GhodiView::kBoysPlace.x, GhodiView::kBoysPlace.y - kTallOffset}},
        {"Ghodi_boys1.png", {GhodiView::kBoysPlace.x, GhodiView::kBoysPlace.y - kTallOffset}},
        {"Ghodi_girls.png", {GhodiView::kGirlsPlace.x, GhodiView::kGirlsPlace.y - 1.5 * kTallOffset}},
        {"Ghodi_girls1.png", {GhodiView::kGirlsPlace.x, GhodiView::kGirlsPlace.y - 1.5 * kTallOffset}},
    };
    constexpr double kMostHidden = 0.03;   // of a face's pixels, under a rocket
    const Placed rockets[] = {{"Rocket1.png", GhodiView::kRocketTargets[0]}, {"Rocket2.png", GhodiView::kRocketTargets[1]}};
    for (const Placed& rocket : rockets) ASSERT_TRUE(rocket.loaded());
    for (const auto& group : groups) {
        const Placed children(group.file, group.at);
        ASSERT_TRUE(children.loaded()) << group.file;
        const std::vector<std::vector<int>> found = faces(children);
        EXPECT_GE(found.size(), 3u) << group.file << ": its children's faces are not found";
        for (const std::vector<int>& face : found) {
            long hidden = 0;
            for (const int i : face) {
                const Point p = children.pointOf(i % children.width(), i / children.width());
                for (const Placed& rocket : rockets) hidden += rocket.alphaAt(p) > 128 ? 1 : 0;
            }
            const Point centre = children.pointOf(face[face.size() / 2] % children.width(),
                                                  face[face.size() / 2] / children.width());
            EXPECT_LT(static_cast<double>(hidden) / static_cast<double>(face.size()), kMostHidden)
                << group.file << ": the face near (" << centre.x << ", " << centre.y << ") is behind a rocket";
        }
    }
}

kite::ParticleDef definition(const std::string& file) {
    std::ifstream in(std::string(ARTPACK_ASSETS_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const std::optional<kite::ParticleDef> def = kite::parseParticleDef(text.str(), error);
    EXPECT_TRUE(def.has_value()) << file << ": " << error;
    return def.value_or(kite::ParticleDef{});
}

// Length over width of the drawn pixels' shape (from their second moments) when the picture
// fills a square particle on the tall screen's squeezed layer.
double drawnAspect(const Placed& picture) {
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int py = 0; py < picture.height(); ++py) {
        for (int px = 0; px < picture.width(); ++px) {
            if (picture.alphaAtPixel(px, py) <= 128) continue;
            const double x = (px + 0.5) / picture.width(), y = (py + 0.5) / picture.height() * kTallSqueeze;
            n += 1, sx += x, sy += y, sxx += x * x, syy += y * y, sxy += x * y;
        }
    }
    if (n == 0) return 0;
    const double vx = sxx / n - (sx / n) * (sx / n), vy = syy / n - (sy / n) * (sy / n);
    const double c = sxy / n - (sx / n) * (sy / n);
    const double mid = (vx + vy) / 2, spread = std::sqrt((vx - vy) * (vx - vy) / 4 + c * c);
    return std::sqrt((mid + spread) / (mid - spread));
}

TEST(ProcessionFit, MoneyFallsAsSeparateNotesOverTheScreen) {
    constexpr double kScreenWidth = 768, kScreenHeight = 1024;
    for (const char* file : {"Moeny1.plist", "Moeny2.plist", "Moeny3.plist"}) {
        const kite::ParticleDef def = definition(file);
        // Each particle shows a note of a banknote's shape (about twice as long as wide).
        const Placed note(def.textureFile, {0, 0});
        ASSERT_TRUE(note.loaded()) << file << ": " << def.textureFile;
        const double aspect = drawnAspect(note);
        EXPECT_GT(aspect, 1.8) << file << ": " << def.textureFile << " shows as a block, not a note (" << aspect << ")";
        EXPECT_LT(aspect, 2.8) << file << ": " << def.textureFile << " shows as a strip (" << aspect << ")";
        // The fall hangs upside down above the top: its "up" falls down the screen. A note
        // keeps falling all its life and crosses the screen, and the notes start spread
        // over the width rather than from one point, where they would pile into a block.
        const double down = std::sin(def.angle * 3.14159265358979 / 180);
        EXPECT_GT(def.speed * down - def.speedVariance, 0) << file << ": notes fly up off the top";
        EXPECT_GE(def.gravity.y, 0) << file << ": notes are pulled back up off the top";
        const double life = def.lifespan;
        EXPECT_GT(def.speed * down * life + def.gravity.y * life * life / 2, kScreenHeight / kTallSqueeze)
            << file << ": a note of a mean life does not cross the screen";
        EXPECT_GT(def.sourceVariance.x, kScreenWidth / 3) << file << ": the notes fall from a narrow place";
    }
}

}  // namespace
