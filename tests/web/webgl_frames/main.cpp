// The WebGL renderer against the software one in the browser: a draw list recorded along a
// scene road is played through both, each frame read back and compared. WebGL has no
// antialiased quad edges and rounds its blending its own way, so the frames may differ a
// little everywhere and more along edges, never in what they show. The page's script hands
// in each list as a file and reads the result lines from the console:
//
//     frame N: mean D, far S       (mean difference per channel, share of pixels off by > 64)
#include "draw/draw_list.h"
#include "draw/texture_cache.h"
#include "web/webgl_renderer.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Difference {
    double mean = 0;
    double farShare = 0;
};

Difference compare(const kite::Image& a, const kite::Image& b) {
    double sum = 0;
    size_t far = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c) {
            const int d = std::abs(int{a.pixels[i + c]} - int{b.pixels[i + c]});
            sum += d;
            worst = std::max(worst, d);
        }
        if (worst > 64) ++far;
    }
    const double pixels = static_cast<double>(a.pixels.size() / 4);
    return {sum / static_cast<double>(a.pixels.size()), static_cast<double>(far) / pixels};
}

// Every frame of `list` as one renderer draws it, ops between frames (render targets) too.
template <typename Each>
void playFrames(const kite::DrawList& list, kite::TextureCache& files, kite::Renderer& renderer, Each each) {
    kite::DrawListPlayer player(list, files);
    size_t done = 0;
    for (const kite::DrawList::Range& frame : list.frames) {
        player.play(renderer, done, frame.last);
        done = frame.last;
        renderer.readBack(player.frame());
        each(player.frame().image);
    }
}

kite::Renderer* webGl() {
    static std::unique_ptr<kite::Renderer> renderer = kite::createWebGlRenderer({.canvas = "#frames"});
    return renderer.get();
}

} // namespace

// The number of frames compared, or -1 when the list cannot be read or WebGL is missing.
extern "C" EMSCRIPTEN_KEEPALIVE int compareDrawList(const char* path) {
    std::ifstream in(path);
    kite::DrawList list;
    std::string error;
    if (!in || !kite::readDrawList(in, list, error)) {
        std::printf("cannot read %s: %s\n", path, error.c_str());
        return -1;
    }
    if (!webGl()) {
        std::printf("no WebGL context\n");
        return -1;
    }
    kite::TextureCache files("/assets");
    std::vector<kite::Image> soft;
    const auto software = kite::createSoftwareRenderer();
    playFrames(list, files, *software, [&](const kite::Image& frame) { soft.push_back(frame); });
    int n = 0;
    playFrames(list, files, *webGl(), [&](const kite::Image& frame) {
        const Difference d = compare(soft[static_cast<size_t>(n)], frame);
        std::printf("frame %d: mean %.4f, far %.5f\n", ++n, d.mean, d.farShare);
    });
    return n;
}

int main() {
    std::printf("renderer: webgl%d\n", webGl() ? kite::webGlVersion(*webGl()) : 0);
    return 0;
}
